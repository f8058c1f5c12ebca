// No GL error through the viewer's start-up and one frame of every combination of the
// frame's controls, reached through the key callback as a user reaches them. The test
// context's debug output reports every error synchronously, inside the call that made it.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/callbacks.h"
#include "app/control_state.h"
#include "gl/gl_test_env.h"
#include "lighting/viewer_resources.h"
#include "scene/camera.h"
#include "scene/clock.h"

namespace {

int lineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void press(int key)
{
    keyCallback(testWindow(), key, 0, GLFW_PRESS, 0);
    keyCallback(testWindow(), key, 0, GLFW_RELEASE, 0);
}

double frameClock = 0;
double readFrameClock() { return frameClock; }

class GlErrorsTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        controls = startControls();
        camera = startCamera();
        readClock = readFrameClock;
    }

    void TearDown() override
    {
        resetFrameState();
        GlTest::TearDown();
    }

    SavedProgramState saved;
};

TEST_F(GlErrorsTest, NoneThroughStartUpAndEveryCombinationOfTheFrameControls)
{
    // Start-up as main runs it, from the viewer's own files.
    ConsoleCapture console;
    ViewerResources built{};
    {
        ScopedCwd inAssets(QUORVALIGHT_ASSETS_DIR);
        built = buildViewerResources(lessonShaderPair);
    }
    FrameResources& scene = built.scene;
    const std::string startUpErrors = takeGlErrors();
    EXPECT_EQ(lineCount(startUpErrors), 0) << startUpErrors;
    ASSERT_EQ(console.text(), "") << "the viewer's files did not build cleanly";

    // Errors are found at the calls, not in the pixels: a small scissor box keeps the
    // driver from shading the whole 800 x 600 of every frame and changes no call.
    glEnable(GL_SCISSOR_TEST);
    glScissor(384, 284, 32, 32);
    int frames = 0;
    std::string firstErrors;
    int errorCount = 0;
    // Every key steps its value round its whole cycle and back to the start, so the nested
    // loops visit each combination once: 12 x 2 x 2 x 5 x 6 states, each drawn with P
    // held and after its release.
    for (int type = 1; type <= 12; ++type, press(GLFW_KEY_R)) {
        for (int mesh = 0; mesh < 2; ++mesh, press(GLFW_KEY_S)) {
            for (int material = 0; material < 2; ++material, press(GLFW_KEY_M)) {
                for (int theme = 0; theme < 5; ++theme, press(GLFW_KEY_E)) {
                    for (int light = 0; light < 6; ++light, press(GLFW_KEY_C)) {
                        const int lightType = (5 + light) % 6;  // starts at 5
                        ASSERT_EQ(controls.renderingType, type);
                        ASSERT_EQ(controls.meshToggle, mesh);
                        ASSERT_EQ(controls.materialToggle, material);
                        ASSERT_EQ(controls.backgroundIndex, theme);
                        ASSERT_EQ(controls.selectedLightType, lightType);
                        for (int held : {GLFW_PRESS, GLFW_RELEASE}) {
                            keyCallback(testWindow(), GLFW_KEY_P, 0, held, 0);
                            ASSERT_EQ(controls.wireframeHeld, held == GLFW_PRESS);
                            frameClock += 1.0 / 60.0;
                            processInput(testWindow());
                            renderFrame(scene, frameSettings(controls));
                            ++frames;
                        }
                    }
                    // Gathered once per 12 frames: few enough waits, and an error names
                    // the state it came from.
                    const std::string errors = takeGlErrors();
                    if (!errors.empty() && firstErrors.empty())
                        firstErrors = "type " + std::to_string(type) + ", mesh " +
                                      std::to_string(mesh) + ", material " +
                                      std::to_string(material) + ", theme " +
                                      std::to_string(theme) + ":\n" + errors;
                    errorCount += lineCount(errors);
                }
            }
        }
    }
    EXPECT_EQ(frames, 2880);
    EXPECT_EQ(controls.renderingType, 1) << "the cycles did not close";
    EXPECT_EQ(errorCount, 0) << "first seen at " << firstErrors;

    // The sphere, which the panel or the address chooses and no key reaches: made in its first
    // frame, then drawn at every type.
    controls.meshToggle = 2;
    for (int type = 1; type <= 12; ++type) {
        controls.renderingType = type;
        const FrameSettings settings = frameSettings(controls);
        readyChosenMesh(built.meshes, scene, settings);
        renderFrame(scene, settings);
    }
    const std::string sphereErrors = takeGlErrors();
    EXPECT_EQ(lineCount(sphereErrors), 0) << sphereErrors;

    deleteMeshes(built.meshes);
    deleteTextureSet(built.textures);
    glUseProgram(0);
    glDeleteProgram(scene.programId);
}

}  // namespace
