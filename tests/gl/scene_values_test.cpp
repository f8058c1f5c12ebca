// The table's values on the real driver, a test a group: what a changed value makes the pass
// send (read back with glGetUniform*) and draw (read back from a framebuffer); lights off
// and solo; keys and the table agreeing; "Reset values", which leaves the learner's place.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "app/scene_values.h"

namespace {

// Ties three views of one value together: the table's text, the uniform the pass sent, and the
// pixels it drew. Setting a value touches neither GL nor the picture until frame() runs the pass,
// so a uniform has to be read after a frame.
class SceneValuesTest : public OffscreenSceneTest {
protected:
    ValueTargets targetsNow() { return {controls, scene}; }

    // The ASSERT macros leave just this helper when they fail; the calling test is marked failed
    // but runs on with the old value.
    void set(const char* name, const char* text)
    {
        const AdjustableValue* e = findAdjustableValue(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_TRUE(setValueText(*e, targetsNow(), text)) << name << "=" << text;
    }

    // The name has to be one the table holds, since the lookup's result is dereferenced directly.
    std::string text(const char* name)
    {
        return valueText(*findAdjustableValue(name), targetsNow());
    }

    // The frame as the viewer would draw it now, its pixels read back.
    std::vector<unsigned char> frame()
    {
        renderFrame(scene, frameSettings(controls));
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3), 0);
        // The buffer has no gaps between rows. Under the default alignment of 4, a row whose
        // length is not a multiple of 4 bytes would be padded, and the read would run past the
        // end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return pixels;
    }

    // GL writes as many floats as the uniform has components, so count must be no smaller than
    // that. For an unknown name the location is -1, GL raises an error and writes nothing, and the
    // -7 fill shows up in the failed comparison.
    std::vector<float> uniform(const char* name, int count)
    {
        std::vector<float> v(static_cast<size_t>(count), -7.0f);
        glGetUniformfv(program, glGetUniformLocation(program, name), v.data());
        return v;
    }

    // Like uniform(), with -7 left standing when the name has no location.
    int uniformInt(const char* name)
    {
        int v = -7;
        glGetUniformiv(program, glGetUniformLocation(program, name), &v);
        return v;
    }
};

// Joins the numbers at the stream's default six significant digits, so that tiny float differences
// don't fail a comparison and a failure prints readable values: 0.8f becomes "0.8".
std::string shown(const std::vector<float>& v)
{
    std::ostringstream s;
    for (size_t i = 0; i < v.size(); ++i)
        s << (i ? "," : "") << v[i];
    return s.str();
}

// Pixels that are neither the clear colour nor black.
int litPixels(const std::vector<unsigned char>& pixels, const float* clear)
{
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        bool black = pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
        // Each channel may be one step off the rounded clear colour: a clear value of 0.2 is byte
        // 51, so 50 to 52 pass. One channel outside its range is enough to make the pixel count as
        // drawn.
        bool background = true;
        for (int c = 0; c < 3; ++c)
            background &= std::abs(pixels[i + c] - std::lround(clear[c] * 255)) <= 1;
        lit += !black && !background;
    }
    return lit;
}

// The table takes a cone angle in degrees while the uniform holds its cosine: 20 becomes about
// 0.9397 and 30 about 0.8660. The conversion to radians is done in float and the cosine in double,
// then narrowed.
float coneCosine(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(degrees * 0.017453292f)));
}

TEST_F(SceneValuesTest, LightValuesReachTheirUniformsAndThePicture)
{
    controls.renderingType = 7;
    const std::vector<unsigned char> before = frame();
    struct Case {
        const char* name;
        const char* text;
        const char* uniformName;
        std::vector<float> sent;
    } cases[] = {
        {"light0.diffuse", "0.25,0.5,0", "light[0].diffuse", {0.25f, 0.5f, 0}},
        {"light0.atn_quad", "0.5", "light[0].atn_quad", {0.5f}},
        {"light1.direction", "0.5,-1,0", "light[1].direction", {0.5f, -1, 0}},
        {"light2.diffuse", "0,0,1", "light[2].diffuse", {0, 0, 1}},
        {"light3.position", "0,0,1", "light[3].position", {0, 0, 1}},
        {"light5.ambient", "1,0,0", "light[5].ambient", {1, 0, 0}},
        {"light6.cutOff", "20", "light[6].cutOff", {coneCosine(20)}},
        {"light6.outerCutOff", "30", "light[6].outerCutOff", {coneCosine(30)}},
        {"light4.atn_cnst", "2", "light[4].atn_cnst", {2}},
    };
    for (const Case& c : cases) {
        resetSceneValues(scene);
        set(c.name, c.text);
        std::vector<unsigned char> after = frame();
        EXPECT_EQ(shown(uniform(c.uniformName, static_cast<int>(c.sent.size()))), shown(c.sent))
            << c.name;
        EXPECT_NE(after, before) << c.name << " changed nothing on screen";
    }
    // The types of lights 1 to 6 are their records'; light 0's is key C's.
    set("light2.type", "point");
    set("light0", "hard spot");
    frame();
    EXPECT_EQ(uniformInt("light[2].type"), 2);
    EXPECT_EQ(uniformInt("light[0].type"), 3);
    EXPECT_EQ(controls.selectedLightType, 3);
}

TEST_F(SceneValuesTest, NoValueInRangeDrawsTheNaNOfADivisionByZero)
{
    // Each attempt is a set of values each within its range; where the shader would divide
    // by zero with them, the one that completes the fault is refused. A NaN or an infinity
    // from a division would show as pure black on lit objects.
    const char* const attempts[][2] = {
        {"light2.atn_cnst", "0"},       {"light2.atn_lin", "0"},
        {"light2.atn_quad", "0"},       {"light1.type", "attenuated point"},
        {"light2.type", "directional"}, {"light3.type", "soft spot"},
        {"light1.direction", "0,0,0"},  {"light0.cutOff", "17.5"},
        {"light6.outerCutOff", "12.5"},
    };
    for (int type : {5, 7, 12}) {
        SCOPED_TRACE(type);
        startValues(controls, scene, 0);
        controls.renderingType = type;
        for (const auto& a : attempts)
            setValueText(*findAdjustableValue(a[0]), targetsNow(), a[1]);
        for (int n = 0; n < lightCount; ++n)
            EXPECT_EQ(lightDivisionFault(targetsNow(), n), nullptr) << n;
        std::vector<unsigned char> pixels = frame();
        int black = 0;
        for (size_t i = 0; i < pixels.size(); i += 3)
            black += pixels[i] == 0 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
        EXPECT_EQ(black, 0);
    }
}

TEST_F(SceneValuesTest, ALightSwitchedOffAddsNothingInAnyLitType)
{
    char name[24];
    for (int type = 4; type <= 12; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        controls.renderingType = type;
        // The previous type left the lights off, so each type has to begin from the start switches
        // again.
        scene.lightControls = startLightControls();
        // Proves that this type draws something with the lights on; without it, the zero below
        // could come from an empty frame.
        EXPECT_GT(litPixels(frame(), backgroundColors[0]), 1000);
        for (int n = 0; n < lightCount; ++n) {
            std::snprintf(name, sizeof name, "light%d.on", n);
            set(name, "off");
        }
        EXPECT_EQ(litPixels(frame(), backgroundColors[0]), 0);
    }
    // Off sends black and keeps the record, which comes back when the light does.
    EXPECT_EQ(shown(uniform("light[3].diffuse", 3)), "0,0,0");
    // Still the uniforms of the loop's last frame, type 12 with the lights off.
    EXPECT_EQ(shown(uniform("light[0].specular", 3)), "0,0,0");
    EXPECT_EQ(text("light3.diffuse"), "0.8,0.8,0.8");
    set("light3.on", "on");
    frame();
    EXPECT_EQ(shown(uniform("light[3].diffuse", 3)), "0.8,0.8,0.8");
}

TEST_F(SceneValuesTest, SoloIsTheSameFrameAsEveryOtherLightOff)
{
    controls.renderingType = 7;
    const std::vector<unsigned char> allOn = frame();
    char name[24];
    for (int n : {0, 1, 6}) {
        SCOPED_TRACE("light " + std::to_string(n));
        scene.lightControls = startLightControls();
        // Builds the reference picture with the plain on and off switches, so that solo is checked
        // against a frame made without it.
        for (int other = 0; other < lightCount; ++other) {
            std::snprintf(name, sizeof name, "light%d.on", other);
            set(name, other == n ? "on" : "off");
        }
        const std::vector<unsigned char> alone = frame();
        // Back to the start switches, so that solo alone has to silence the others.
        scene.lightControls = startLightControls();
        std::snprintf(name, sizeof name, "light%d.solo", n);
        set(name, "on");
        // A switch turned off meanwhile stays off under the solo of another light.
        EXPECT_EQ(frame(), alone);
        EXPECT_NE(alone, allOn);
        set(name, "off");
        // Ending the solo must bring the other lights back without their switches being touched.
        EXPECT_EQ(frame(), allOn);
    }
}

TEST_F(SceneValuesTest, MaterialValuesReachTheirUniformsAndThePicture)
{
    controls.renderingType = 7;
    struct Case {
        int materialToggle;
        const char* name;
        const char* text;
        const char* uniformName;
        std::vector<float> sent;  // as object 9, the last drawn, received it
    } cases[] = {
        {0, "material.diffuse", "0,1,0", "material.diffuse", {0, 1, 0}},
        {0, "material.ambient", "0.5,0.5,0.5", "material.ambient", {0.5f, 0.5f, 0.5f}},
        {0, "material.shinyNess", "256", "material.shinyNess", {256, 256, 256}},
        {1, "table9.specular", "1,0,0", "material.specular", {1, 0, 0}},
        {1, "table9.shinyNess", "2", "material.shinyNess", {2, 2, 2}},
        {1, "table9.diffuse", "0,0,1", "material.diffuse", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        startValues(controls, scene, 0);
        controls.renderingType = 7;
        controls.materialToggle = c.materialToggle;
        // Object 9 is half a turn round at the pinned clock: the quad would show its back.
        controls.meshToggle = 1;
        const std::vector<unsigned char> before = frame();
        set(c.name, c.text);
        EXPECT_NE(frame(), before) << c.name;
        EXPECT_EQ(shown(uniform(c.uniformName, 3)), shown(c.sent)) << c.name;
    }
}

TEST_F(SceneValuesTest, SceneChoicesReachThePass)
{
    struct Case {
        const char* name;
        const char* text;
        const char* uniformName;
        int sent;
    } cases[] = {
        {"type", "12", "renderingType", 12},    {"type", "3", "renderingType", 3},
        {"theme", "1", "light[3].diffuse", -1},  // (1, 0, 0), read below
        {"mesh", "cube", nullptr, 0},           {"material", "table", nullptr, 0},
    };
    for (const Case& c : cases) {
        startValues(controls, scene, 0);
        controls.renderingType = 7;
        const std::vector<unsigned char> before = frame();
        set(c.name, c.text);
        EXPECT_NE(frame(), before) << c.name;
        if (c.uniformName && c.sent >= 0) {
            EXPECT_EQ(uniformInt(c.uniformName), c.sent) << c.name;
        }
    }
    startValues(controls, scene, 0);
    set("theme", "1");
    frame();
    EXPECT_EQ(shown(uniform("light[3].diffuse", 3)), "1,0,0");
}

TEST_F(SceneValuesTest, KeysAndTheTableAgreeTheLastOneWins)
{
    struct Step {
        int key;  // a key press, or none
        const char* name;
        const char* text;
    };
    struct Case {
        std::vector<Step> steps;
        const char* uniformName;
        const char* sent;
    } cases[] = {
        {{{0, "light3.diffuse", "0,1,0"}}, "light[3].diffuse", "0,1,0"},
        {{{0, "light3.diffuse", "0,1,0"}, {GLFW_KEY_E, nullptr, nullptr}},
         "light[3].diffuse",
         "1,0,0"},
        {{{GLFW_KEY_E, nullptr, nullptr}, {0, "light3.diffuse", "0,1,0"}},
         "light[3].diffuse",
         "0,1,0"},
        {{{GLFW_KEY_C, nullptr, nullptr}, {0, "light0", "point"}}, "light[0].type", "2"},
        {{{0, "light0", "point"}, {GLFW_KEY_C, nullptr, nullptr}}, "light[0].type", "3"},
        {{{0, "type", "11"}, {GLFW_KEY_R, nullptr, nullptr}}, "renderingType", "12"},
    };
    for (const Case& c : cases) {
        startValues(controls, scene, 0);
        frame();  // the start theme is written before anything is changed
        for (const Step& s : c.steps) {
            if (s.key) {
                handleKey(controls, s.key, GLFW_PRESS);
                handleKey(controls, s.key, GLFW_RELEASE);
            } else {
                set(s.name, s.text);
            }
            frame();
        }
        std::string sent = std::string(c.uniformName).find("ype") != std::string::npos
                               ? std::to_string(uniformInt(c.uniformName))
                               : shown(uniform(c.uniformName, 3));
        EXPECT_EQ(sent, c.sent) << c.uniformName << " after " << c.steps.size() << " steps";
    }
    // The table shows what a key did.
    startValues(controls, scene, 0);
    handleKey(controls, GLFW_KEY_C, GLFW_PRESS);
    EXPECT_EQ(text("light0"), "off");
}

TEST_F(SceneValuesTest, ResetValuesGivesBackTheStartFrameWhereTheLearnerIs)
{
    // The learner's place, as the keys would leave it, and the frame of the start there.
    const char* const place[][2] = {
        {"type", "12"}, {"mesh", "cube"}, {"theme", "2"}, {"light0", "point"}};
    for (const auto& p : place)
        set(p[0], p[1]);
    const std::vector<unsigned char> start = frame();
    set("light1.on", "off");
    set("light4.solo", "on");
    set("light2.position", "1,1,1");
    set("light3.diffuse", "0,1,0");
    set("table0.diffuse", "1,1,0");
    set("material.specular", "0,0,0");
    set("material.shinyNess", "2");
    frame();
    ASSERT_NE(frame(), start);
    resetValues(controls, scene);
    EXPECT_EQ(frame(), start);
    for (const auto& p : place)
        EXPECT_EQ(text(p[0]), p[1]);
    // Light 3 has theme 2's colour again, sent as the pass sends it.
    EXPECT_EQ(
        shown(uniform("light[3].diffuse", 3)),
        shown({lightColorThemes[2][1].x, lightColorThemes[2][1].y, lightColorThemes[2][1].z}));
}

}  // namespace
