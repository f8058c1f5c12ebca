// The panel's exercises driven through Dear ImGui's input: the section opened, an exercise
// opened in its state, the untouched lesson checked and refused, the solution saved into the
// run folder and its rebuild passing and kept, and the learner's state given back on closing.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "panel/panel_input.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <functional>
#include <regex>
#include <string>

#include "app/exercise_panel.h"
#include "app/panel.h"
#include "app/viewer.h"
#include "gl/gl_test_env.h"
#include "gpu/lesson_files.h"
#include "gpu/pair_build.h"
#include "gpu/shader_watch.h"

namespace {

constexpr float displayWidth = 800, displayHeight = 600;

class PanelExercisesTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        makePanelTestContext(displayWidth, displayHeight);
        scenePause = {false, 0, 0};
    }

    void TearDown() override
    {
        releaseExercisePanel();
        ImGui::DestroyContext();
        scenePause = {false, 0, 0};
        SceneTest::TearDown();
    }

    // One frame of the section in a window; true when the pointer is over the item `label`.
    bool frame(Viewer& viewer, const char* label)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(displayWidth / 2, displayHeight));
        ImGui::Begin("panel");
        const ImGuiID id = ImGui::GetID(label);
        drawExerciseSection(viewer);
        const bool over = ImGui::GetHoveredID() == id;
        ImGui::End();
        ImGui::Render();
        return over;
    }

    static void pointer(ImVec2 p, bool down) { movePointer(p, down); }

    // The pointer moved along the window's rows until it is over `label`, then a press and a
    // release there, a frame each; false when no place holds it.
    bool click(Viewer& viewer, const char* label)
    {
        for (float y = 2; y < displayHeight; y += 3)
            for (float x = 20; x < displayWidth / 2; x += 40) {
                const ImVec2 p(x, y);
                pointer(p, false);
                if (!frame(viewer, label))
                    continue;
                pointer(p, true);
                frame(viewer, label);
                pointer(p, false);
                frame(viewer, label);
                return true;
            }
        return false;
    }
};

// "Check passed: 0.00% of the pixels differ (0.10% may), mean error 0.00%", its share read.
double checkedShare(const std::string& console, const char* verdict, double bound)
{
    char may[32];
    std::snprintf(may, sizeof may, "%.2f", bound * 100);
    const std::regex line(std::string("Check ") + verdict +
                          R"(: (\d+\.\d\d)% of the pixels differ \()" + may +
                          R"(% may\), mean error \d+\.\d\d%\n)");
    std::smatch found;
    if (!std::regex_match(console, found, line)) {
        ADD_FAILURE() << "not the check's line: " << console;
        return -1;
    }
    return std::stod(found[1]) / 100;
}

TEST_F(PanelExercisesTest, TheLessonIsRefusedAndTheSavedSolutionPassesAndIsKept)
{
    ScratchDir run;
    const ShaderSources lesson = readShaderSources(
        QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.vs",
        QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs", std::cout);
    ASSERT_TRUE(lesson.read);
    run.write(lessonShaderPair.vertex, lesson.vertex);
    run.write(lessonShaderPair.fragment, lesson.fragment);
    ScopedCwd inRun(run.path());

    Viewer viewer{};
    viewer.resources.scene = scene;
    viewer.resources.meshes = meshes;
    ShaderLogs logs;
    viewer.resources.scene.programId = buildPair(lesson, logs);
    ASSERT_NE(viewer.resources.scene.programId, 0u);
    viewer.goodSources = lesson;
    exercisePanel.folder = QUORVALIGHT_ASSETS_DIR "/exercises";
    const std::string progress = run.file("state/quorvalight/progress");
    exercisePanel.progressPath = progress;

    // The learner's own state, which opening the exercise must not lose.
    controls.renderingType = 12;
    controls.backgroundIndex = 3;
    viewer.resources.scene.lightControls.on[2] = false;

    ASSERT_TRUE(click(viewer, "Exercises"));
    ASSERT_FALSE(exercisePanel.list.empty());
    const Exercise e = exercisePanel.list[0];
    ASSERT_NE(e.state.renderingType, 12);
    ASSERT_TRUE(click(viewer, ("###" + e.name).c_str()));
    ASSERT_EQ(exercisePanel.opened, 0);
    EXPECT_EQ(controls.renderingType, e.state.renderingType);
    EXPECT_EQ(controls.meshToggle, e.state.meshToggle);
    EXPECT_EQ(controls.backgroundIndex, 0);
    EXPECT_TRUE(viewer.resources.scene.lightControls.on[2]);
    EXPECT_TRUE(scenePause.paused);
    EXPECT_DOUBLE_EQ(sceneTime(scenePause, readClock()), e.state.clock);

    // The hints one at a time, none before they are asked for.
    EXPECT_EQ(exercisePanel.hintsShown, 0);
    ASSERT_TRUE(click(viewer, "Hint"));
    EXPECT_EQ(exercisePanel.hintsShown, 1);

    {
        ConsoleCapture console;
        ASSERT_TRUE(click(viewer, "Check"));
        EXPECT_GE(checkedShare(console.text(), "not passed", e.bound), 10 * e.bound);
        // The panel shows the line the console has.
        EXPECT_EQ(exercisePanel.line + "\n", console.text());
    }
    EXPECT_EQ(exercisePanel.passed.count(e.name), 0u);
    EXPECT_NE(access(progress.c_str(), F_OK), 0) << "nothing passed, nothing written";

    // The learner saves the solution's lines: the rebuild checks it and it passes.
    std::string solved;
    ASSERT_TRUE(solutionFragment(e, lesson.fragment, solved));
    run.write(lessonShaderPair.fragment, solved);
    ShaderWatch watch = watchShaderPair(lessonShaderPair.vertex, lessonShaderPair.fragment, 0);
    {
        ConsoleCapture console;
        ASSERT_EQ(rebuildPair(watch, viewer.resources.scene.programId, logs),
                  ReloadOutcome::rebuilt);
        const std::string built = console.text();
        panelFollowBuild(viewer);
        const std::string checked = console.text().substr(built.size());
        EXPECT_LE(checkedShare(checked, "passed", e.bound), e.bound);
    }
    unwatchShaderPair(watch);
    EXPECT_EQ(readFile(progress), "quorvalight progress 1\n" + e.name + "\n");

    ASSERT_TRUE(click(viewer, "Close exercise"));
    EXPECT_EQ(exercisePanel.opened, -1);
    EXPECT_EQ(controls.renderingType, 12);
    EXPECT_EQ(controls.backgroundIndex, 3);
    EXPECT_FALSE(viewer.resources.scene.lightControls.on[2]);
    EXPECT_FALSE(scenePause.paused);
    glDeleteProgram(viewer.resources.scene.programId);
}

}  // namespace
