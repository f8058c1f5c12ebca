#include "app/exercise_panel.h"

// The loader's header before any other that declares GL.
#include "gpu/gl.h"

#include <imgui.h>

#include <cstdlib>
#include <iostream>

#include "app/exercise_controls.h"
#include "app/viewer.h"
#include "exercises/exercise_progress.h"

ExercisePanel exercisePanel;

namespace {

void readExercises()
{
    ExercisePanel& p = exercisePanel;
    p.read = true;
    std::vector<std::string> refusals;
    p.list = readExerciseFolder(p.folder, refusals);
    for (const std::string& line : refusals)
        std::cout << line << std::endl;
    if (p.progressPath.empty()) {
        const StateVariables names = stateVariables(thisStatePlatform);
        p.progressPath =
            progressPath(thisStatePlatform, std::getenv(names.folder), std::getenv(names.fallback));
    }
    const std::string line = readProgressFile(p.progressPath, p.passed);
    if (!line.empty())
        std::cout << line << std::endl;
}

void keepPass(const std::string& name)
{
    ExercisePanel& p = exercisePanel;
    if (!p.passed.insert(name).second)
        return;
    const std::string line = writeProgressFile(p.progressPath, p.passed);
    if (!line.empty())
        std::cout << line << std::endl;
}

void drawList(Viewer& viewer)
{
    ExercisePanel& p = exercisePanel;
    if (p.list.empty())
        ImGui::TextWrapped("No exercises in %s/", p.folder.c_str());
    for (int i = 0; i < static_cast<int>(p.list.size()); ++i) {
        const Exercise& e = p.list[i];
        const std::string label =
            (p.passed.count(e.name) ? "[passed] " : "") + e.title + "###" + e.name;
        if (ImGui::Selectable(label.c_str()))
            openExercise(viewer, i);
    }
}

void drawOpened(Viewer& viewer)
{
    ExercisePanel& p = exercisePanel;
    const Exercise& e = p.list[p.opened];
    ImGui::TextWrapped("%s", e.title.c_str());
    ImGui::TextWrapped("%s", e.goal.c_str());
    for (int i = 0; i < p.hintsShown; ++i)
        ImGui::TextWrapped("Hint %d: %s", i + 1, e.hints[i].c_str());
    if (p.hintsShown < static_cast<int>(e.hints.size()) && ImGui::Button("Hint"))
        ++p.hintsShown;
    if (ImGui::Button("Check"))
        checkOpenExercise(viewer);
    ImGui::SameLine();
    if (ImGui::Button("Close exercise")) {
        closeExercise(viewer);
        return;
    }
    if (!p.line.empty())
        ImGui::TextWrapped("%s", p.line.c_str());
    drawCheckFindings(p.findings, e, viewer.goodSources.fragment);
}

}  // namespace

void drawExerciseSection(Viewer& viewer)
{
    if (!ImGui::CollapsingHeader("Exercises"))
        return;
    if (!exercisePanel.read)
        readExercises();
    if (exercisePanel.opened >= 0)
        drawOpened(viewer);
    else
        drawList(viewer);
}

void openExercise(Viewer& viewer, int index)
{
    ExercisePanel& p = exercisePanel;
    if (p.opened >= 0)
        closeExercise(viewer);
    FrameResources& scene = viewer.resources.scene;
    const Exercise& e = p.list[index];
    p.learnerControls = controls;
    p.learnerLights = scene.sceneLights;
    p.learnerLightControls = scene.lightControls;
    p.learnerMaterials = scene.materials;
    p.learnerPause = scenePause;

    // As the check draws it: the state's settings, the lesson's lights.
    controls = exerciseControls(controls, e.state);
    setExerciseScene(scene, e.state);
    const double now = readClock();
    scenePause = {true, now, now - e.state.clock};

    p.opened = index;
    p.hintsShown = 0;
    p.line.clear();
    forgetCheckFindings(p.findings);
    p.solutionDrawn = false;
    // The frame's size, as the pass draws it.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (p.target.width != viewport[2] || p.target.height != viewport[3]) {
        releaseCheckTarget(p.target);
        p.target = makeCheckTarget(viewport[2], viewport[3]);
    }
    p.solutionProgram = buildSolutionProgram(e, viewer.goodSources);
    viewer.solutionProgram = p.solutionProgram;
}

void closeExercise(Viewer& viewer)
{
    ExercisePanel& p = exercisePanel;
    if (p.opened < 0)
        return;
    FrameResources& scene = viewer.resources.scene;
    controls = controlsGivenBack(p.learnerControls, controls);
    scene.sceneLights = p.learnerLights;
    scene.lightControls = p.learnerLightControls;
    scene.materials = p.learnerMaterials;
    scenePause = p.learnerPause;
    if (p.solutionProgram)
        glDeleteProgram(p.solutionProgram);
    p.solutionProgram = 0;
    viewer.solutionProgram = 0;
    p.opened = -1;
    p.line.clear();
    forgetCheckFindings(p.findings);
}

void checkOpenExercise(Viewer& viewer)
{
    ExercisePanel& p = exercisePanel;
    if (p.opened < 0)
        return;
    const Exercise& e = p.list[p.opened];
    if (!p.solutionProgram) {
        p.line = "Exercise " + e.name + " cannot be checked: its solution does not build";
        std::cout << p.line << std::endl;
        return;
    }
    FrameResources& scene = viewer.resources.scene;
    if (!p.solutionDrawn) {
        drawSolutionFrame(p.target, scene, viewer.resources.meshes, p.solutionProgram, e);
        p.solutionDrawn = true;
    }
    const bool passes =
        checkAgainstSolution(p.target, scene, viewer.resources.meshes, scene.programId, e);
    p.line = checkLine(p.target.comparison, e.bound);
    std::cout << p.line << std::endl;
    followCheck(p.findings, p.target, viewer, p.solutionProgram, e, passes);
    if (passes)
        keepPass(e.name);
}

void releaseExercisePanel()
{
    if (exercisePanel.solutionProgram)
        glDeleteProgram(exercisePanel.solutionProgram);
    if (exercisePanel.target.framebuffer)
        releaseCheckTarget(exercisePanel.target);
    releaseCheckFindings(exercisePanel.findings);
    exercisePanel = ExercisePanel{};
}
