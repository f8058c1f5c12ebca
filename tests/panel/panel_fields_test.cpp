// The desktop panel's own fields driven as a learner drives them, through Dear ImGui's input:
// a Ctrl+click on a field, a number typed a character a frame (each one applied on the way, as
// the library does), Enter; then the value read back and a frame drawn with it on the driver,
// so that a value past a table's end shows under the sanitizers.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/panel_fields.h"
#include "panel/imgui_input.h"

namespace {

class PanelFieldsTest : public OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        controls = startControls();
        // Every event of a frame taken in that frame, as the older input took them: the
        // Ctrl and the click of a Ctrl+click land together.
        startTestImGui(ImVec2(width, height));
#if IMGUI_VERSION_NUM < 18700
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = enterKey;
#endif
    }

    void TearDown() override
    {
        ImGui::DestroyContext();
        OffscreenSceneTest::TearDown();
    }

    // One frame of a window holding the fields `draw` makes; `at` is where they begin.
    void frame(const std::function<void()>& draw)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, height));
        ImGui::Begin("fields");
        at = ImGui::GetCursorScreenPos();
        row = ImGui::GetFrameHeightWithSpacing();
        draw();
        ImGui::End();
        ImGui::Render();
    }

    void pointer(ImVec2 p, bool down, bool ctrl)
    {
        ImGuiIO& io = ImGui::GetIO();
#if IMGUI_VERSION_NUM < 18700
        io.MousePos = p;
        io.MouseDown[0] = down;
        io.KeyCtrl = ctrl;
#else
        io.AddMousePosEvent(p.x, p.y);
        io.AddMouseButtonEvent(0, down);
        io.AddKeyEvent(ImGuiMod_Ctrl, ctrl);
#endif
    }

    void enter(bool down)
    {
#if IMGUI_VERSION_NUM < 18700
        ImGui::GetIO().KeysDown[enterKey] = down;
#else
        ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, down);
#endif
    }

    // The pointer moved to p, pressed (with Ctrl when asked) and let go, a frame each.
    void click(const std::function<void()>& draw, ImVec2 p, bool ctrl)
    {
        pointer(p, false, false);
        frame(draw);
        pointer(p, true, ctrl);
        frame(draw);
        pointer(p, false, false);
        frame(draw);
    }

    // Ctrl+click on the field `rows` rows below the first, 20 pixels into it, then the text
    // a character a frame, then Enter.
    void typeInto(const std::function<void()>& draw, int rows, const std::string& text)
    {
        frame(draw);
        click(draw, ImVec2(at.x + 20, at.y + row * static_cast<float>(rows) + row / 2 - 2), true);
        for (char c : text) {
            ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
            frame(draw);
        }
        enter(true);
        frame(draw);
        enter(false);
        frame(draw);
        frame(draw);
    }

    ValueTargets targets() { return {controls, scene}; }

    // The top right corner of a frame drawn now, where the background shows.
    std::vector<int> corner()
    {
        renderFrame(scene, frameSettings(controls));
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(width - 3, height - 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

#if IMGUI_VERSION_NUM < 18700
    static constexpr int enterKey = 257;
#endif
    ImVec2 at{0, 0};
    float row = 0;
};

// Whether the bytes are the colour's, x.5 rounding either way.
bool near(const std::vector<int>& bytes, const float (&c)[3])
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<float>(bytes[static_cast<size_t>(i)]) - c[i] * 255) > 0.6f)
            return false;
    return true;
}

TEST_F(PanelFieldsTest, TypedValuesStayInTheirRangeOnTheWayAndAtTheEnd)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* after;  // the value's text once Enter is pressed
    } cases[] = {
        {"theme", "5", "4"},
        {"theme", "9", "4"},
        {"theme", "100000000", "4"},
        {"type", "0", "1"},
        {"type", "99", "12"},
        {"material.shinyNess", "40", "256"},
        {"table2.shinyNess", "1000", "256"},
        {"light2.atn_cnst", "-2", "0.01"},
        {"light4.atn_lin", "7", "1"},
        // 1e39 arrives as infinity, and red stops at 1.
        {"light3.diffuse", "1e39", "1,0.8,0.8"},
        {"light2.position", "-300", "-20,0.2,2"},
        {"light6.cutOff", "95", "90"},
        // On the way to 17.5 the cone is 1, 17 and 17 degrees; at 17.5 its two angles would
        // be equal, with which the soft edge divides by zero: refused, 17 stays.
        {"light6.cutOff", "17.5", "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " typed " + c.typed);
        startValues(controls, scene, 0);
        const AdjustableValue* e = findAdjustableValue(c.name);
        ASSERT_NE(e, nullptr);
        typeInto([&] { drawValueField(*e, targets()); }, 0, c.typed);
        EXPECT_EQ(valueText(*e, targets()), c.after);
        // The frame drawn with it clears with the theme's own colour.
        std::vector<int> seen = corner();
        EXPECT_TRUE(near(seen, backgroundColors[controls.backgroundIndex]))
            << seen[0] << "," << seen[1] << "," << seen[2];
    }
}

TEST_F(PanelFieldsTest, TheWipesFieldsStayInTheirRange)
{
    struct Case {
        int row;  // under the switch: left, right, line
        const char* typed;
        int ControlState::*field;
        int after;
    } cases[] = {
        {3, "500", &ControlState::wipeLinePercent, 95},
        {3, "-300", &ControlState::wipeLinePercent, 5},
        {1, "0", &ControlState::wipeLeftType, 1},
        {2, "40", &ControlState::wipeRightType, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        controls = startControls();
        typeInto([&] { drawWipeFields(controls); }, c.row, c.typed);
        EXPECT_EQ(controls.*c.field, c.after);
    }
}

// The mesh picker opened by a click and its third entry clicked: the sphere is chosen, and the
// frame drawn with it is another picture than the cube's.
TEST_F(PanelFieldsTest, TheMeshPickersSphereIsChosenByClicksAndDrawn)
{
    auto pictureOf = [this] {
        const FrameSettings settings = frameSettings(controls);
        readyChosenMesh(meshes, scene, settings);
        renderFrame(scene, settings);
        std::vector<unsigned char> rgb(size_t(width) * height * 3);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    };
    controls.meshToggle = 1;
    const std::vector<unsigned char> cube = pictureOf();

    const AdjustableValue* mesh = findAdjustableValue("mesh");
    ASSERT_NE(mesh, nullptr);
    auto draw = [&] { drawValueField(*mesh, targets()); };
    frame(draw);
    const float frameHeight = ImGui::GetFrameHeight();
    click(draw, ImVec2(at.x + 20, at.y + frameHeight / 2), false);
    frame(draw);
    // The list opens under the field, one line of text and the spacing an entry.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float entry = ImGui::GetFontSize() + style.ItemSpacing.y;
    click(draw, ImVec2(at.x + 20, at.y + frameHeight + style.WindowPadding.y + 2.5f * entry),
          false);
    frame(draw);
    EXPECT_EQ(controls.meshToggle, 2);
    EXPECT_EQ(valueText(*mesh, targets()), "sphere");

    const std::vector<unsigned char> sphere = pictureOf();
    int differing = 0;
    for (size_t p = 0; p < sphere.size(); p += 3)
        differing +=
            sphere[p] != cube[p] || sphere[p + 1] != cube[p + 1] || sphere[p + 2] != cube[p + 2];
    EXPECT_GT(differing, width * height / 50);
}

// The text a frame of the fields puts on screen, as Dear ImGui's own log captures it.
std::string textDrawn(const std::function<void()>& draw)
{
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(800, 600));
    ImGui::Begin("fields");
    ImGui::LogToBuffer();
    draw();
    std::string text = GImGui->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    return text;
}

TEST_F(PanelFieldsTest, FieldsShowTheLessonsWordsTheUniformAndTheSlidersNumbers)
{
    // Light 6 along a camera turned a hair off -z.
    scene.sceneLights[5].direction = {-0.0003890872f, 0, -0.99999994f};
    struct Case {
        const char* name;
        std::vector<const char*> seen;  // each on screen, in this order; a field's in braces
    } cases[] = {
        {"light4.atn_lin", {"{ 0.090 }", "linear attenuation", "light[4].atn_lin"}},
        {"light4.atn_cnst", {"{ 1.00 }", "constant attenuation", "light[4].atn_cnst"}},
        {"light6.direction", {"0.00, 0.00, -1.00", "direction", "light[6].direction"}},
        {"light6.cutOff", {"{ 12.5 deg (cos 0.9763) }", "inner half-angle", "light[6].cutOff"}},
        {"light3.diffuse",
         {"{ 0.80 }", "{ 0.80 }", "{ 0.80 }", "diffuse colour", "light[3].diffuse"}},
        {"table3.shinyNess", {"{ 11.3 }", "shininess", "material.shinyNess"}},
        // Under the cone's angles its curve and the caption with the sliders' angles; under
        // the attenuation terms the values at the distances a reader places.
        {"light6.outerCutOff",
         {"17.5 deg", "outer half-angle",
          "Light across the cone, 0 to 45 degrees off its axis: full to 12.5, dark from 17.5 "
          "degrees"}},
        {"light4.atn_quad",
         {"{ 0.032 }", "quadratic attenuation",
          "Attenuation over 0 to 50 units: 1 at 0, 0.444 at 5, 0.196 at 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdjustableValue* e = findAdjustableValue(c.name);
        ASSERT_NE(e, nullptr);
        const std::string text = textDrawn([&] { drawValueField(*e, targets()); });
        std::string::size_type at = 0;
        for (const char* words : c.seen) {
            std::string::size_type found = text.find(words, at);
            EXPECT_NE(found, std::string::npos) << "\"" << words << "\" after " << at << " in:\n"
                                                << text;
            if (found != std::string::npos)
                at = found + std::strlen(words);
        }
    }
}

// A side picked in the panel is the one R steps next while the wipe shows, not the hidden
// rendering type.
TEST_F(PanelFieldsTest, RStepsTheWipesSideLastPicked)
{
    struct Case {
        int row;  // under the switch: left, right
        const char* typed;
        int ControlState::*field;
        int afterR;
    } cases[] = {
        {2, "11", &ControlState::wipeRightType, 12},
        {1, "3", &ControlState::wipeLeftType, 4},
    };
    controls = startControls();
    controls.wipeToggle = wipeOfTypes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto([&] { drawWipeFields(controls); }, c.row, c.typed);
        handleKey(controls, GLFW_KEY_R, GLFW_PRESS);
        handleKey(controls, GLFW_KEY_R, GLFW_RELEASE);
        EXPECT_EQ(controls.*c.field, c.afterR);
        EXPECT_EQ(controls.renderingType, 1);
    }
    EXPECT_EQ(controls.wipeRightType, 12);
}

TEST_F(PanelFieldsTest, FieldsALightsKindDoesNotUseAreDisabledWithTheReason)
{
    // Light 1 is directional: typing into its position does nothing.
    const AdjustableValue* position = findAdjustableValue("light1.position");
    typeInto([&] { drawValueField(*position, targets()); }, 0, "5");
    EXPECT_EQ(valueText(*position, targets()), "0,0,0");
    // Its direction counts and takes the number.
    const AdjustableValue* direction = findAdjustableValue("light1.direction");
    typeInto([&] { drawValueField(*direction, targets()); }, 0, "0.5");
    EXPECT_EQ(valueText(*direction, targets()), "0.5,-1,0");
}

}  // namespace
