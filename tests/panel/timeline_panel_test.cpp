// The panel's timeline driven through Dear ImGui's input: two built edits listed in order
// with their changed lines and values, one opened again as the running pair with its values,
// one's link copied, two wiped against each other, and the list cleared.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "panel/imgui_input.h"

#include <iostream>
#include <string>

#include "app/control_state.h"
#include "app/pair_wipe.h"
#include "app/snapshots.h"
#include "app/timeline_panel.h"
#include "gl/gl_test_env.h"
#include "gpu/pair_build.h"

namespace {

constexpr float displayWidth = 800, displayHeight = 600;

class PanelTimelineTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startTestImGui(ImVec2(displayWidth, displayHeight));
        timelinePanel = {{0, 0}};
    }

    void TearDown() override
    {
        releaseChosenPairs(viewer);
        releaseSnapshots(viewer);
        glDeleteProgram(viewer.resources.scene.programId);
        ImGui::DestroyContext();
        SceneTest::TearDown();
    }

    // One frame of the section; true when the pointer is over `label` under the ID `row` (a
    // snapshot's number, or 0 for none). The text drawn goes to `text`.
    bool frame(int row, const char* label, std::string* text = nullptr)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(displayWidth / 2, displayHeight));
        ImGui::Begin("panel");
        if (row)
            ImGui::PushID(row);
        const ImGuiID id = ImGui::GetID(label);
        if (row)
            ImGui::PopID();
        if (text)
            ImGui::LogToBuffer();
        drawTimelineSection(viewer);
        if (text) {
            *text = GImGui->LogBuffer.c_str();
            ImGui::LogFinish();
        }
        const bool over = ImGui::GetHoveredID() == id;
        ImGui::End();
        ImGui::Render();
        return over;
    }

    // The pointer moved over the window until it is over the item, then a press and a
    // release there; false when no place holds it.
    bool click(int row, const char* label)
    {
        for (float y = 2; y < displayHeight; y += 3)
            for (float x = 10; x < displayWidth / 2; x += 20) {
                const ImVec2 p(x, y);
                movePointer(p, false);
                if (!frame(row, label))
                    continue;
                movePointer(p, true);
                frame(row, label);
                movePointer(p, false);
                frame(row, label);
                return true;
            }
        return false;
    }

    std::string textShown()
    {
        std::string text;
        frame(0, "", &text);
        return text;
    }

    // The window's rebuild of an edit: the program and its text, then the snapshot.
    void built(const ShaderSources& sources)
    {
        ShaderLogs logs;
        const GLuint program = buildPair(sources, logs);
        ASSERT_NE(program, 0u);
        glDeleteProgram(viewer.resources.scene.programId);
        viewer.resources.scene.programId = program;
        viewer.resources.shaderSources = sources;
        takeSnapshot(viewer);
    }

    Viewer viewer{};
};

ShaderSources edited(const ShaderSources& lesson, const char* from, const char* to)
{
    ShaderSources sources = lesson;
    const size_t at = sources.fragment.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    sources.fragment.replace(at, std::string(from).size(), to);
    return sources;
}

TEST_F(PanelTimelineTest, ListsTheBuiltEditsInOrderAndOpensOneAgain)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const ShaderSources lesson = {readFile(assets + "/Quorvalight_Multiple_Lights_Shader.vs"),
                                  readFile(assets + "/Quorvalight_Multiple_Lights_Shader.fs"),
                                  true};
    viewer.resources.scene = scene;
    viewer.resources.meshes = meshes;
    viewer.goodSources = lesson;
    ShaderLogs logs;
    viewer.resources.scene.programId = buildPair(lesson, logs);
    controls.renderingType = 7;
    controls.meshToggle = 1;
    pinClock(1.3);

    ASSERT_TRUE(click(0, "Timeline"));
    EXPECT_EQ(textShown(), "### Timeline ###\nNo snapshots yet: each save that builds adds one.");

    const ShaderSources halved =
        edited(lesson, "return max(dot(n, l), 0.0);", "return 0.5 * max(dot(n, l), 0.0);");
    built(halved);
    controls.renderingType = 5;
    viewer.resources.scene.lightControls.on[2] = false;
    built(edited(lesson, "return max(dot(n, l), 0.0);", "return max(dot(n, l), 0.0) * 0.2;"));
    const Timeline& timeline = viewer.timeline;
    ASSERT_EQ(timeline.snapshots.size(), 2u);
    EXPECT_EQ(timeline.snapshots[0].number, 1);
    EXPECT_EQ(timeline.snapshots[1].number, 2);
    EXPECT_NE(timeline.snapshots[0].pictureTexture, 0u);
    ASSERT_EQ(timeline.snapshots[0].picture.size(),
              3u * snapshotPictureWidth * snapshotPictureHeight);
    EXPECT_NE(timeline.snapshots[0].picture, timeline.snapshots[1].picture);

    // In order, each with its changed lines and the values that differ from the start.
    const std::string text = textShown();
    const std::string first = "Snapshot 1: 1 line out, 1 in; type=7&mesh=cube";
    const std::string second = "Snapshot 2: 1 line out, 1 in; type=5&mesh=cube&light2.on=off";
    EXPECT_NE(text.find(first), std::string::npos) << text;
    EXPECT_NE(text.find(second), std::string::npos) << text;
    EXPECT_LT(text.find(first), text.find(second)) << text;

    // Opened again: its pair draws with its values, and a snapshot of it is the first's.
    {
        ConsoleCapture console;
        ASSERT_TRUE(click(1, "Open"));
        EXPECT_EQ(console.text(), "Snapshot 1 opened: its pair draws until the next save\n");
    }
    EXPECT_EQ(viewer.resources.shaderSources.fragment, halved.fragment);
    EXPECT_EQ(controls.renderingType, 7);
    EXPECT_TRUE(viewer.resources.scene.lightControls.on[2]);
    takeSnapshot(viewer);
    ASSERT_EQ(timeline.snapshots.size(), 3u);
    EXPECT_EQ(timeline.snapshots[2].picture, timeline.snapshots[0].picture);
    EXPECT_EQ(timeline.snapshots[2].values, timeline.snapshots[0].values);

    // Its link for the page, on the clipboard.
    {
        ConsoleCapture console;
        ASSERT_TRUE(click(2, "Copy link"));
        EXPECT_EQ(console.text(), "Snapshot 2's link copied: it follows the page's address\n");
    }
    EXPECT_EQ(ImGui::GetClipboardText(), snapshotLink(timeline.snapshots[1], lesson));
    EXPECT_EQ(
        std::string(ImGui::GetClipboardText()).rfind("?type=5&mesh=cube&light2.on=off#lines=", 0),
        0u);

    // Two chosen and wiped against each other, each under its number, the earlier left.
    ASSERT_TRUE(click(2, "Wipe"));
    ASSERT_TRUE(click(1, "Wipe"));
    ASSERT_TRUE(click(0, "Wipe the two chosen"));
    EXPECT_EQ(controls.wipeToggle, wipeOfPairs);
    EXPECT_NE(viewer.chosenPrograms[0], 0u);
    EXPECT_NE(viewer.chosenPrograms[1], 0u);
    EXPECT_STREQ(viewer.chosenLabels[0], "SNAPSHOT 1");
    EXPECT_STREQ(viewer.chosenLabels[1], "SNAPSHOT 2");

    ASSERT_TRUE(click(0, "Clear the timeline"));
    EXPECT_TRUE(timeline.snapshots.empty());
    EXPECT_EQ(textShown(), "### Timeline ###\nNo snapshots yet: each save that builds adds one.");
    // The numbers go on after a clear.
    built(halved);
    EXPECT_EQ(timeline.snapshots.back().number, 4);
}

}  // namespace
