// The panel's exercises driven through Dear ImGui's input: the section opened, an exercise
// opened in its state, the untouched lesson checked and refused, the solution saved into the
// run folder and its rebuild passing and kept, and the learner's state given back on closing.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/exercise_panel.h"
#include "app/panel.h"
#include "app/viewer.h"
#include "gl/gl_test_env.h"
#include "gpu/lesson_files.h"
#include "gpu/pair_build.h"
#include "gpu/shader_watch.h"
#include "panel/imgui_input.h"

namespace {

constexpr float displayWidth = 800, displayHeight = 600;

class PanelExercisesTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startTestImGui(ImVec2(displayWidth, displayHeight));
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

    // The images in the frame's background list: the map, when it is laid over the picture.
    int mapImages()
    {
        int images = 0;
        for (const ImDrawCmd& cmd : ImGui::GetBackgroundDrawList()->CmdBuffer)
            images += cmd.ElemCount &&
                      cmd.TextureId == reinterpret_cast<ImTextureID>(static_cast<intptr_t>(
                                           exercisePanel.findings.mapTexture));
        return images;
    }

    // The pointer moved along the window's rows until it is over `label`, then a press and a
    // release there, a frame each; false when no place holds it.
    bool click(Viewer& viewer, const char* label)
    {
        for (float y = 2; y < displayHeight; y += 3)
            for (float x = 20; x < displayWidth / 2; x += 40) {
                const ImVec2 p(x, y);
                movePointer(p, false);
                if (!frame(viewer, label))
                    continue;
                clickAt(p, [&] { frame(viewer, label); });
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

    // The hints one at a time, none before they are asked for; no map before a check.
    EXPECT_EQ(exercisePanel.hintsShown, 0);
    ASSERT_TRUE(click(viewer, "Hint"));
    EXPECT_EQ(exercisePanel.hintsShown, 1);
    EXPECT_FALSE(click(viewer, "Map of differences"));
    EXPECT_EQ(exercisePanel.findings.mapTexture, 0u);

    {
        ConsoleCapture console;
        ASSERT_TRUE(click(viewer, "Check"));
        // The check's line, then the term most off: the lesson's terms are the solution's,
        // it is their sum in type 7 that the exercise changes.
        const std::string text = console.text();
        const size_t firstEnd = text.find('\n') + 1;
        EXPECT_GE(checkedShare(text.substr(0, firstEnd), "not passed", e.bound), 10 * e.bound);
        const FrameComparison& c = exercisePanel.target.comparison;
        const std::string term = "Most off at pixel (" + std::to_string(c.worstX) + ", " +
                                 std::to_string(c.worstY) +
                                 "): your ambient, diffuse and specular here are the target's; "
                                 "they are put together otherwise\n";
        EXPECT_EQ(text.substr(firstEnd), term);
        // The panel shows the lines the console has.
        EXPECT_EQ(exercisePanel.line + "\n" + exercisePanel.findings.termLine + "\n", text);
    }
    // The map's texture holds the check's map: a pixel shown for each pixel off.
    {
        const CheckFindings& f = exercisePanel.findings;
        ASSERT_EQ(f.mapWidth, exercisePanel.target.width);
        ASSERT_EQ(f.mapHeight, exercisePanel.target.height);
        std::vector<unsigned char> texels(4 * static_cast<size_t>(f.mapWidth) * f.mapHeight);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, f.mapTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        size_t shown = 0;
        for (size_t i = 3; i < texels.size(); i += 4)
            shown += texels[i] > 0;
        const size_t texelCount = texels.size() / 4;
        EXPECT_EQ(static_cast<double>(shown) / static_cast<double>(texelCount),
                  exercisePanel.target.comparison.shareOff);
    }
    // The map is off until switched on, and then laid over the whole picture.
    EXPECT_EQ(mapImages(), 0);
    ASSERT_TRUE(click(viewer, "Map of differences"));
    EXPECT_TRUE(exercisePanel.findings.mapShown);
    EXPECT_EQ(mapImages(), 1);
    ASSERT_TRUE(click(viewer, "Map of differences"));
    EXPECT_EQ(mapImages(), 0);

    // The solution only when asked for, as the lesson's lines against the solution's.
    EXPECT_EQ(exercisePanel.findings.solutionText, "");
    EXPECT_FALSE(click(viewer, "Hide the solution"));
    ASSERT_TRUE(click(viewer, "Show the solution"));
    EXPECT_EQ(exercisePanel.findings.solutionText,
              "At line 329:\n"
              "-            color = rollOff(lit.ambient + lit.diffuse + lit.specular);\n"
              "+            color = rollOff(lit.ambient);\n");
    ASSERT_TRUE(click(viewer, "Hide the solution"));
    EXPECT_TRUE(click(viewer, "Show the solution"));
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
    EXPECT_EQ(exercisePanel.findings.termLine, "") << "a pass names no term";

    ASSERT_TRUE(click(viewer, "Close exercise"));
    EXPECT_EQ(exercisePanel.opened, -1);
    // Opened again, it shows neither the solution nor a map until asked once more.
    ASSERT_TRUE(click(viewer, ("###" + e.name).c_str()));
    EXPECT_FALSE(click(viewer, "Hide the solution"));
    EXPECT_FALSE(click(viewer, "Map of differences"));
    ASSERT_TRUE(click(viewer, "Close exercise"));
    EXPECT_EQ(controls.renderingType, 12);
    EXPECT_EQ(controls.backgroundIndex, 3);
    EXPECT_FALSE(viewer.resources.scene.lightControls.on[2]);
    EXPECT_FALSE(scenePause.paused);
    glDeleteProgram(viewer.resources.scene.programId);
}

}  // namespace
