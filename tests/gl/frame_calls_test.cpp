// One whole frame as the driver's entry points see it: the order of every call the pass
// and the upload make, and the arguments that matter. Resolving locations back to
// uniform names relies on every uniform being active in the real pair.
#include <gtest/gtest.h>

#include <cmath>

#include "gl/gl_recorder.h"
#include "gl/scene_fixture.h"
#include "gpu/sphere.h"

namespace {

using Calls = std::vector<GlCall>;

// The order is the one in which the locations are looked up. The index also decides the setter in
// expectedFrame: 0 is an int, 1 to 5 are vectors and 6 to 10 are single floats.
const char* const lightSuffixes[11] = {".type",     ".direction", ".position",   ".ambient",
                                       ".diffuse",  ".specular",  ".atn_cnst",   ".atn_lin",
                                       ".atn_quad", ".cutOff",    ".outerCutOff"};
// Both the look-ups and the values sent before each instance follow this order.
const char* const materialFields[4] = {"material.ambient", "material.diffuse", "material.specular",
                                       "material.shinyNess"};

std::string lightField(int n, const char* suffix)
{
    return "light[" + std::to_string(n) + "]" + suffix;
}

// Matches the setters by their first nine characters. glGetUniformLocation starts with glGet and
// is not caught.
bool setsUniform(const GlCall& call) { return call.name.compare(0, 9, "glUniform") == 0; }

// One line per call: its name, and the uniform it looks up or sets.
std::vector<std::string> transcript(const Calls& calls)
{
    // Turns locations back into names from the look-ups in the same recording. A value sent to a
    // location that was not looked up there shows as "?" and fails the comparison.
    const std::map<long long, std::string> names = lookedUpNames(calls);
    std::vector<std::string> lines;
    for (const GlCall& call : calls) {
        std::string line = call.name;
        if (call.name == "glGetUniformLocation")
            line += " " + call.uniform;
        else if (setsUniform(call))
            line += " " + (names.count(call.ints[0]) ? names.at(call.ints[0]) : "?");
        lines.push_back(line);
    }
    return lines;
}

// The transcript of one frame as the pass and the upload must make it.
std::vector<std::string> expectedFrame(int renderingType)
{
    // These four calls take places 0 to 3 and the ten texture pairs places 4 to 23. Other tests
    // index the recording by these places, so a change in the order here moves them too.
    std::vector<std::string> f = {"glPolygonMode", "glClearColor", "glClear", "glUseProgram"};
    for (int u = 0; u < 10; ++u)
        f.insert(f.end(), {"glActiveTexture", "glBindTexture"});
    auto look = [&f](const std::string& name) { f.push_back("glGetUniformLocation " + name); };
    auto set = [&f](const char* call, const std::string& name) {
        f.push_back(std::string(call) + " " + name);
    };
    // Takes the order as an argument because light 0 sends its position before its direction,
    // while lights 1 to 6 follow lightSuffixes.
    auto sendLight = [&](int n, const std::vector<int>& fieldOrder) {
        for (int i : fieldOrder)
            set(i == 0   ? "glUniform1i"
                : i <= 5 ? "glUniform3f"
                         : "glUniform1f",
                lightField(n, lightSuffixes[i]));
    };

    // Light 0 is looked up together with the matrices, the material and viewPos before any value
    // is sent. Lights 1 to 6 are each looked up and sent in turn.
    for (const char* name : {"model", "view", "projection"})
        look(name);
    for (const char* suffix : lightSuffixes)
        look(lightField(0, suffix));
    for (const char* name : materialFields)
        look(name);
    look("viewPos");
    set("glUniformMatrix4fv", "view");
    set("glUniformMatrix4fv", "projection");
    sendLight(0, {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10});  // position before direction
    set("glUniform3f", "viewPos");
    for (int n = 1; n <= 6; ++n) {
        for (const char* suffix : lightSuffixes)
            look(lightField(n, suffix));
        sendLight(n, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }
    for (const char* name : {"light_count", "renderingType", "objectType"}) {
        look(name);
        set("glUniform1i", name);
    }

    f.push_back("glBindVertexArray");
    // One vertex array serves all ten instances. Each sends its four material vectors and its
    // model matrix before its draw, since a draw uses the uniform values in force at that moment.
    for (int i = 0; i < 10; ++i) {
        for (const char* name : materialFields)
            set("glUniform3f", name);
        set("glUniformMatrix4fv", "model");
        f.push_back("glDrawElements");
    }
    // The markers reuse the objectType and model locations found earlier, so no look-up is
    // expected for them here.
    if (renderingType > 3) {
        set("glUniform1i", "objectType");
        f.push_back("glBindVertexArray");
        // Types 4 to 11 draw one marker and type 12 draws six. Only type 12 looks up light_count
        // again and sends it before each marker.
        for (int k = 0; k < (renderingType < 12 ? 1 : 6); ++k) {
            if (renderingType == 12) {
                look("light_count");
                set("glUniform1i", "light_count");
            }
            set("glUniformMatrix4fv", "model");
            f.push_back("glDrawElements");
        }
    }
    return f;
}

// Keeps the recorded order, so the index in the result tells which call of that name it was.
Calls callsNamed(const Calls& calls, const std::string& name)
{
    Calls found;
    for (const GlCall& call : calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

// The values sent to one uniform, in order: first argument after the location.
std::vector<long long> intsSentTo(const Calls& calls, const std::string& uniform)
{
    const std::map<long long, std::string> names = lookedUpNames(calls);
    std::vector<long long> values;
    for (const GlCall& call : calls)
        if (call.name == "glUniform1i" && names.at(call.ints[0]) == uniform)
            values.push_back(call.ints[1]);
    return values;
}

// Joins everything sent to the uniform into one flat list: a vector sent twice gives six floats.
// Comparing with three floats therefore also proves that it was sent once.
std::vector<float> floatsSentTo(const Calls& calls, const std::string& uniform)
{
    const std::map<long long, std::string> names = lookedUpNames(calls);
    std::vector<float> values;
    for (const GlCall& call : calls)
        if (setsUniform(call) && names.at(call.ints[0]) == uniform)
            values.insert(values.end(), call.floats.begin(), call.floats.end());
    return values;
}

// Gives one matrix per draw, in draw order: the ten instances at 0 to 9, then the markers from 10
// on.
std::vector<std::vector<float>> modelsSent(const Calls& calls)
{
    const std::map<long long, std::string> names = lookedUpNames(calls);
    std::vector<std::vector<float>> models;
    for (const GlCall& call : callsNamed(calls, "glUniformMatrix4fv"))
        if (names.at(call.ints[0]) == "model")
            models.push_back(call.floats);
    return models;
}

// Written row by row, with the offset at indices 3, 7 and 11. This matches matrices sent with the
// transpose flag set, which the frame test checks.
std::vector<float> translation(Vec3 p)
{
    return {1, 0, 0, p.x, 0, 1, 0, p.y, 0, 0, 1, p.z, 0, 0, 0, 1};
}

class FrameCallsTest : public SceneTest {
protected:
    // The recorder lives only while the frames are drawn, so the GL calls a test makes itself,
    // before or after, are not in the list.
    Calls recordFrames(int frames)
    {
        GlRecorder recorder;
        for (int f = 0; f < frames; ++f)
            renderFrame(scene, frameSettings(controls));
        return recorder.calls();
    }
};

TEST_F(FrameCallsTest, CallOrderAndDrawsPerRenderingType)
{
    struct Case {
        int renderingType, meshToggle;
    } cases[] = {{1, 0}, {3, 1}, {4, 0}, {11, 1}, {12, 0}, {12, 1}, {6, 2}, {12, 2}};
    const Vec3 movingLightAtZero = {0, 0.95955354f, static_cast<float>(1.9571513 * 3.0 - 3.0)};
    const Vec3 lightStarts[6] = {
        {0, 0, 0},           {0.7f, 0.2f, 2.0f}, {2.3f, -3.3f, -4.0f}, {-4.0f, 2.0f, -12.0f},
        {0.0f, 0.0f, -3.0f}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("renderingType " + std::to_string(c.renderingType) + ", meshToggle " +
                     std::to_string(c.meshToggle));
        controls.renderingType = c.renderingType;
        controls.meshToggle = c.meshToggle;
        readyChosenMesh(meshes, scene, frameSettings(controls));
        const GLuint objectVaos[3] = {meshes.quadVao, meshes.cubeVao, meshes.sphereVao};
        const long long objectIndices[3] = {6, 36, sphereIndexCount};
        // Light 6 goes with the camera; its marker stays at its start all the same.
        camera.position = {3, 1, 9};
        const Calls calls = recordFrames(1);
        EXPECT_EQ(transcript(calls), expectedFrame(c.renderingType));
        EXPECT_EQ(floatsSentTo(calls, "light[6].position"),
                  (std::vector<float>{camera.position.x, camera.position.y, camera.position.z}));
        EXPECT_EQ(floatsSentTo(calls, "light[6].direction"),
                  (std::vector<float>{camera.front.x, camera.front.y, camera.front.z}));

        const int markers = c.renderingType <= 3 ? 0 : c.renderingType < 12 ? 1 : 6;
        const Calls draws = callsNamed(calls, "glDrawElements");
        ASSERT_EQ(draws.size(), 10u + markers);
        for (size_t d = 0; d < draws.size(); ++d) {
            const long long n = d >= 10 ? 36 : objectIndices[c.meshToggle];
            EXPECT_EQ(draws[d].ints, (std::vector<long long>{GL_TRIANGLES, n, GL_UNSIGNED_INT, 0}))
                << "draw " << d;
        }
        for (const GlCall& call : callsNamed(calls, "glUniformMatrix4fv"))
            EXPECT_EQ((std::vector<long long>{call.ints[1], call.ints[2]}),
                      (std::vector<long long>{1, GL_TRUE}));

        std::vector<long long> arrays;
        for (const GlCall& call : callsNamed(calls, "glBindVertexArray"))
            arrays.push_back(call.ints[0]);
        std::vector<long long> expectedArrays = {objectVaos[c.meshToggle]};
        if (markers)
            expectedArrays.push_back(meshes.cubeVao);
        EXPECT_EQ(arrays, expectedArrays);

        std::vector<long long> objectTypes = {1};
        if (markers)
            objectTypes.push_back(0);
        EXPECT_EQ(intsSentTo(calls, "objectType"), objectTypes);
        std::vector<long long> lightCounts = {6};
        if (markers == 6)
            lightCounts.insert(lightCounts.end(), {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(intsSentTo(calls, "light_count"), lightCounts);

        const std::vector<std::vector<float>> models = modelsSent(calls);
        ASSERT_EQ(models.size(), 10u + markers);
        if (markers == 1) {
            EXPECT_EQ(models[10], translation(movingLightAtZero));
        }
        for (int k = 0; markers == 6 && k < 6; ++k)
            EXPECT_EQ(models[10 + k], translation(lightStarts[k])) << "marker of light " << k + 1;

        // Nothing is unbound or reset after the last draw.
        EXPECT_EQ(calls.back().name, "glDrawElements");
    }
}

// The quad and the cube leave the sphere unmade; the first frame that chooses it makes it
// once, in this context, and hands it to the scene.
TEST_F(FrameCallsTest, TheSphereIsMadeOnlyOnceAFrameChoosesIt)
{
    Meshes own = meshes;
    own.sphereVao = own.sphereVertexBuffer = own.sphereIndexBuffer = 0;
    scene.sphereVao = 0;
    for (int mesh : {0, 1, 0}) {
        controls.meshToggle = mesh;
        readyChosenMesh(own, scene, frameSettings(controls));
        EXPECT_EQ(own.sphereVao, 0u) << "mesh " << mesh;
        EXPECT_EQ(own.sphereVertexBuffer, 0u) << "mesh " << mesh;
        EXPECT_EQ(scene.sphereVao, 0u) << "mesh " << mesh;
    }
    controls.meshToggle = 2;
    readyChosenMesh(own, scene, frameSettings(controls));
    ASSERT_TRUE(glIsVertexArray(own.sphereVao));
    EXPECT_EQ(scene.sphereVao, own.sphereVao);
    const Meshes made = own;
    for (int mesh : {2, 1, 2}) {
        controls.meshToggle = mesh;
        readyChosenMesh(own, scene, frameSettings(controls));
        EXPECT_EQ(own.sphereVao, made.sphereVao);
        EXPECT_EQ(own.sphereVertexBuffer, made.sphereVertexBuffer);
        EXPECT_EQ(own.sphereIndexBuffer, made.sphereIndexBuffer);
    }
    deleteSphere(own);
}

// Records two frames and expects the full list of names twice. If locations were kept from the
// first frame, the second half would be missing.
TEST_F(FrameCallsTest, EveryLocationIsLookedUpAgainEachFrame)
{
    const Calls calls = recordFrames(2);
    std::vector<std::string> names;
    for (const GlCall& call : callsNamed(calls, "glGetUniformLocation")) {
        EXPECT_EQ(call.ints[0], program);
        names.push_back(call.uniform);
    }
    std::vector<std::string> oneFrame;
    // The prefix is 21 characters long with its space, so substr(21) leaves the bare uniform name.
    for (const std::string& line : expectedFrame(1))
        if (line.compare(0, 21, "glGetUniformLocation ") == 0)
            oneFrame.push_back(line.substr(21));
    // Three matrices, 11 names for light 0, 4 material fields and viewPos make 19. Lights 1 to 6
    // add 66 and the last three integers bring it to 88. Type 1 draws no markers, so nothing is
    // added for them.
    ASSERT_EQ(oneFrame.size(), 88u);
    int lightNames = 0;
    for (const std::string& name : oneFrame)
        lightNames += name.compare(0, 6, "light[") == 0;
    EXPECT_EQ(lightNames, 66 + 11);  // light 0's eleven and the 66 of lights 1 to 6

    std::vector<std::string> twoFrames = oneFrame;
    twoFrames.insert(twoFrames.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(names, twoFrames);
}

TEST_F(FrameCallsTest, PolygonModeAndClearFollowTheControls)
{
    const float rows[5][3] = {
        {0.2f, 0.3f, 0.3f}, {0.75f, 0.52f, 0.3f}, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, {0.9f, 0.9f, 0.9f},
    };
    // Visits all five background rows and switches the wireframe at each step, so a mode left over
    // from the frame before would show.
    struct Case {
        bool wireframeHeld;
        int backgroundIndex;
    } cases[] = {{false, 0}, {true, 1}, {false, 2}, {true, 3}, {false, 4}, {true, 0}};
    for (const Case& c : cases) {
        controls.wireframeHeld = c.wireframeHeld;
        controls.backgroundIndex = c.backgroundIndex;
        controls.renderingType = 12;  // the markers too
        const Calls calls = recordFrames(1);
        SCOPED_TRACE("backgroundIndex " + std::to_string(c.backgroundIndex));
        const Calls modes = callsNamed(calls, "glPolygonMode");
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(calls[0].name, "glPolygonMode");
        EXPECT_EQ(modes[0].ints,
                  (std::vector<long long>{GL_FRONT_AND_BACK, c.wireframeHeld ? GL_LINE : GL_FILL}));
        const float* row = rows[c.backgroundIndex];
        EXPECT_EQ(calls[1].floats, (std::vector<float>{row[0], row[1], row[2], 1.0f}));
        EXPECT_EQ(calls[2].ints,
                  (std::vector<long long>{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}));
        EXPECT_EQ(calls[3].ints, (std::vector<long long>{program}));

        // Asks the driver itself, as the recording shows only what was requested. The frame does
        // not put the mode back at its end.
        GLint mode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], c.wireframeHeld ? GL_LINE : GL_FILL) << "left after the frame";
    }
}

TEST_F(FrameCallsTest, TenTextureUnitsInOrderWithUnitNineLeftActive)
{
    const TextureSet& t = textures;
    // Units 0 to 4 belong to the first icon and 5 to 9 to the second. Units 2 and 7 repeat the
    // plain texture of units 0 and 5.
    const GLuint perUnit[10] = {t.icon1Texture,         t.icon1AmbientTexture,
                                t.icon1Texture,         t.icon1SpecularTexture,
                                t.icon1NormalTexture,   t.icon2Texture,
                                t.icon2AmbientTexture,  t.icon2Texture,
                                t.icon2SpecularTexture, t.icon2NormalTexture};
    glActiveTexture(GL_TEXTURE3);  // whatever the unit before, the pass ends on unit 9
    const Calls calls = recordFrames(1);
    for (int u = 0; u < 10; ++u) {
        // Unit u has its pair at places 4 + 2u and 5 + 2u, after the four opening calls; unit 9 is
        // at 22 and 23.
        EXPECT_EQ(calls[4 + 2 * u].ints, (std::vector<long long>{GL_TEXTURE0 + u})) << u;
        EXPECT_EQ(calls[5 + 2 * u].ints, (std::vector<long long>{GL_TEXTURE_2D, perUnit[u]})) << u;
    }
    EXPECT_EQ(callsNamed(calls, "glActiveTexture").size(), 10u);

    // Has to be read before the loop below, which selects each unit in turn to ask for its
    // binding.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE9);
    for (int u = 0; u < 10; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), perUnit[u]) << "unit " << u;
    }
}

TEST_F(FrameCallsTest, ModelMatricesAtClockZero)
{
    const std::vector<std::vector<float>> models = modelsSent(recordFrames(1));
    ASSERT_EQ(models.size(), 10u);
    EXPECT_EQ(models[0], translation({0, 0, 0}));

    // Instance 9: half a turn about its axis as it stands (not normalised), then placed.
    const double angle = static_cast<double>(180.0f * 0.017453292f);
    // The squares of this axis add up to 0.999977, not 1. The expected matrix uses it unscaled, as
    // the code under test is expected to.
    const double a[3] = {-0.461, 0.384, 0.8};
    const double c = std::cos(angle), s = std::sin(angle);
    const double cross[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
    const double place[3] = {-1.3, 1, -1.5};
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col) {
            // The usual axis-angle formula, with the position in the last column and 0, 0, 0, 1 as
            // the bottom row. At half a turn c is -1 and s nearly 0, so the entry at row 2, column
            // 2 is about -1 + 2 * 0.64 = 0.28.
            double expected =
                r == 3     ? (col == 3 ? 1 : 0)
                : col == 3 ? place[r]
                           : (r == col ? c : 0) + (1 - c) * a[r] * a[col] + s * cross[r][col];
            // The expected value is worked out in double and the sent one is a float, hence a
            // tolerance instead of equality.
            EXPECT_NEAR(models[9][4 * r + col], expected, 2e-6) << r << "," << col;
        }
}

double clockNow = 0;
// Steps before it returns, so the first reading after a reset is 0.25. Quarters are exact in
// binary, which lets the test compare matrices for equality.
double readSteppingClock() { return clockNow += 0.25; }

// Each instance must get its own reading: instance 0 the third, 0.75, and instance 9 the twelfth,
// 3.0. One reading shared by the frame, or an extra one before the instances, would change the
// matrices.
TEST_F(FrameCallsTest, ClockIsReadAgainForEachInstance)
{
    readClock = readSteppingClock;
    clockNow = 0;
    const std::vector<std::vector<float>> models = modelsSent(recordFrames(1));
    ASSERT_EQ(models.size(), 10u);
    // The moving light takes readings 1 and 2; instance i takes reading i + 3.
    for (int i = 0; i < 10; ++i) {
        const Mat4 expected = instanceModel(i, static_cast<float>(0.25 * (i + 3)));
        EXPECT_EQ(models[i], std::vector<float>(expected.m.begin(), expected.m.end()))
            << "instance " << i;
    }
}

}  // namespace
