// The desktop panel's lesson parts and its place, drawn through Dear ImGui: at the panel's
// width every field's label, the type's text and the keys' help end inside the window (the
// code scrolls in a box of its own), the type's code is its whole block with the lines it
// shares, and the pause field pauses the scene's clock as Space does.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "panel/panel_input.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/panel_fields.h"
#include "app/panel_lesson.h"
#include "lighting/wipe.h"
#include "scene/clock.h"

namespace {

constexpr float displayWidth = 800, displayHeight = 600;

double clockReading = 5.0;
double readTestClock() { return clockReading; }

std::string lessonFragment()
{
    std::ifstream file(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class PanelLessonTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        controls = startControls();
        makePanelTestContext(displayWidth, displayHeight);
        savedClock = readClock;
        readClock = readTestClock;
        scenePause = {false, 0, 0};
    }

    void TearDown() override
    {
        ImGui::DestroyContext();
        readClock = savedClock;
        scenePause = {false, 0, 0};
        SceneTest::TearDown();
    }

    // One frame of the panel's window at its place; returns how far its content reached
    // past the window's inner right edge (0 or less when nothing is cut).
    float frame(const std::function<void()>& draw)
    {
        ImGui::NewFrame();
        const PanelPlace place = panelPlace(displayWidth, displayHeight);
        ImGui::SetNextWindowPos(ImVec2(place.x, place.y));
        ImGui::SetNextWindowSize(ImVec2(place.width, place.height));
        ImGui::Begin("panel");
        ImGui::PushItemWidth(-fieldLabelRoom());
        draw();
        ImGui::PopItemWidth();
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        const float over = window->DC.CursorMaxPos.x - window->WorkRect.Max.x;
        ImGui::End();
        ImGui::Render();
        return over;
    }

    static void pointer(ImVec2 p, bool down) { movePointer(p, down); }

    ClockSource savedClock = nullptr;
};

TEST_F(PanelLessonTest, EveryLabelAndTextEndsInsideThePanelBelowTheWipesLabels)
{
    // The labels are measured in the frame's font.
    ImGui::NewFrame();
    const PanelPlace place = panelPlace(displayWidth, displayHeight);
    ImGui::EndFrame();
    // Below both rows the wipe's labels may take, at every line position, and inside the
    // frame.
    for (int percent = wipeLineFirst; percent <= wipeLineLast; percent += wipeLineStep) {
        const WipeLayout labels = wipeLayout({7, 8, percent}, 800, 600);
        for (const PixelRect& r : {labels.leftLabel, labels.rightLabel})
            EXPECT_GE(place.y, static_cast<float>(600 - r.y)) << "line at " << percent << " %";
    }
    EXPECT_LE(place.x + place.width, displayWidth);
    EXPECT_LE(place.y + place.height, displayHeight);

    PanelCode code;
    code.text = lessonFragment();
    ValueTargets targets{controls, scene};
    for (int type = 1; type <= 12; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const float over = frame([&] {
            drawPauseField();
            drawTypeText(type);
            drawTypeCode(code, type);
            drawWipeFields(controls);
            const AdjustableValue* table = adjustableValues();
            for (int i = 0; i < adjustableValueCount; ++i)
                drawValueField(table[i], targets);
            drawKeyHelp();
        });
        EXPECT_LE(over, 0.5f) << "content past the panel's right edge by " << over << " px";
        EXPECT_EQ(code.type, type);
        EXPECT_FALSE(code.lines.empty());
    }
}

TEST_F(PanelLessonTest, TheTypesCodeIsItsWholeBlockWithTheLinesItShares)
{
    const std::string lesson = lessonFragment();
    std::vector<std::string> fileLines;
    std::stringstream in(lesson);
    for (std::string line; std::getline(in, line);)
        fileLines.push_back(line);

    struct Case {
        int type;
        const char* own;     // a line of its own block
        const char* shared;  // a line it shares with the other types of its case
        const char* absent;  // a line of another type's block
    } cases[] = {
        {7, "// Type 7: Phong", "int highlight = renderingType == 8", "// Type 8:"},
        {8, "// Type 8: Blinn-Phong", "int highlight = renderingType == 8", "// Type 7:"},
        {9, "s.specular *= specularMap1;", "Lighting lit = lightSurface(s, v, BLINN_PHONG);",
         "discard;"},
        {1, "color = vertexColor;", nullptr, "picture1.rgb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const std::vector<CodeLine> lines = typeCodeLines(lesson, c.type);
        ASSERT_FALSE(lines.empty());
        bool ownSeen = false, sharedSeen = false;
        int last = 0;
        for (const CodeLine& line : lines) {
            EXPECT_GT(line.number, last) << "out of the file's order";
            last = line.number;
            EXPECT_EQ(line.text, fileLines[static_cast<size_t>(line.number - 1)]);
            ownSeen = ownSeen || (!line.shared && line.text.find(c.own) != std::string::npos);
            sharedSeen = sharedSeen ||
                         (c.shared && line.shared && line.text.find(c.shared) != std::string::npos);
            EXPECT_EQ(line.text.find(c.absent), std::string::npos) << line.number;
        }
        EXPECT_TRUE(ownSeen) << c.own;
        EXPECT_EQ(sharedSeen, c.shared != nullptr) << (c.shared ? c.shared : "");
    }
    EXPECT_TRUE(typeCodeLines("void main() {}", 7).empty());
}

TEST_F(PanelLessonTest, ThePauseFieldStopsAndRestartsTheScenesClock)
{
    ImVec2 box;
    auto draw = [&] {
        drawPauseField();
        box = ImGui::GetItemRectMin();
    };
    frame(draw);
    const ImVec2 p(box.x + 5, box.y + 5);
    auto click = [&] {
        pointer(p, false);
        frame(draw);
        pointer(p, true);
        frame(draw);
        pointer(p, false);
        frame(draw);
    };
    click();
    EXPECT_TRUE(scenePause.paused);
    clockReading = 9.0;
    EXPECT_EQ(sceneTime(scenePause, clockReading), 5.0) << "the scene's clock ran on";
    click();
    EXPECT_FALSE(scenePause.paused);
    clockReading = 10.0;
    EXPECT_EQ(sceneTime(scenePause, clockReading), 6.0) << "the paused 4 s were not left out";
}

}  // namespace
