// Builds the real program, meshes and textures once per test suite.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include "gpu/shader.h"
#include "gpu/texture.h"

GLuint SceneTest::program = 0;
Meshes SceneTest::meshes{};
TextureSet SceneTest::textures{};
std::string SceneTest::buildConsole;
FrameResources SceneTest::builtScene{};

namespace {

// The clock function takes no argument, so pinClock hands it the time through this variable.
double pinnedSeconds = 0;
double readPinnedClock() { return pinnedSeconds; }

const char* const lightSuffixes[] = {".type",     ".direction", ".position",   ".ambient",
                                     ".diffuse",  ".specular",  ".atn_cnst",   ".atn_lin",
                                     ".atn_quad", ".cutOff",    ".outerCutOff"};

}  // namespace

// Gives 98 names: 11 listed singly, 7 lights times 11 suffixes, and 2 texture sets times 5
// samplers.
std::vector<std::string> sceneUniformNames()
{
    std::vector<std::string> names = {"model",
                                      "view",
                                      "projection",
                                      "viewPos",
                                      "light_count",
                                      "renderingType",
                                      "objectType",
                                      "material.ambient",
                                      "material.diffuse",
                                      "material.specular",
                                      "material.shinyNess"};
    for (int n = 0; n <= 6; ++n)
        for (const char* suffix : lightSuffixes)
            names.push_back("light[" + std::to_string(n) + "]" + suffix);
    for (const char* set : {"mtrlTex1", "mtrlTex2"})
        for (const char* field : {".texture", ".ambient", ".diffuse", ".specular", ".normalMap"})
            names.push_back(std::string(set) + field);
    return names;
}

void SceneTest::SetUpTestSuite()
{
    ConsoleCapture console;
    ViewerResources built{};
    {
        // The pair's file names are relative, so the build has to run inside the assets folder;
        // the working directory matters just for this block.
        ScopedCwd inAssets(QUORVALIGHT_ASSETS_DIR);
        built = buildViewerResources(lessonShaderPair);
    }
    program = built.scene.programId;
    meshes = built.meshes;
    textures = built.textures;
    builtScene = built.scene;
    buildConsole = console.text();
}

void SceneTest::TearDownTestSuite()
{
    deleteMeshes(meshes);
    deleteTextureSet(textures);
    // GL puts off deleting a program that is current, so it is unbound first.
    glUseProgram(0);
    glDeleteProgram(program);
}

void SceneTest::SetUp()
{
    GlTest::SetUp();
    controls = startControls();
    camera = startCamera();
    pinClock(0);

    // A fatal failure in SetUp makes GoogleTest skip the test body, so a broken build is reported
    // by each test instead of being drawn with.
    ASSERT_EQ(buildConsole, "") << "the real shader pair or the sample textures did not load";
    for (const std::string& name : sceneUniformNames())
        ASSERT_NE(glGetUniformLocation(program, name.c_str()), -1) << name << " is not active";
    // A copy, so that switches, records or a program id changed by one test don't reach the next.
    scene = builtScene;
}

void SceneTest::TearDown()
{
    resetFrameState();
    GlTest::TearDown();
}

void SceneTest::pinClock(double seconds)
{
    pinnedSeconds = seconds;
    readClock = readPinnedClock;
}

GLuint buildEditedPair(const std::string& fragmentText)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    ScratchDir dir;
    dir.write("lesson.vs", readFile(assets + "/Quorvalight_Multiple_Lights_Shader.vs"));
    dir.write("lesson.fs", fragmentText);
    ConsoleCapture console;
    const GLuint program =
        Shader(dir.file("lesson.vs").c_str(), dir.file("lesson.fs").c_str()).programId;
    EXPECT_EQ(console.text(), "");
    setSamplerUniforms(program);
    return program;
}
