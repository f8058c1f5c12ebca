// The wipe of two shader pairs: its sides chosen, the lesson's program built once.
#include "app/pair_wipe.h"

#include <cstdio>

#include "app/control_state.h"
#include "gpu/pair_build.h"

PairWipeSides pairWipeSides(GLuint lessonProgram, GLuint solutionProgram, GLuint drawingProgram)
{
    if (solutionProgram)
        return {{solutionProgram, "TARGET"}, {drawingProgram, "YOURS"}};
    return {{lessonProgram, "LESSON"}, {drawingProgram, "EDITED"}};
}

void renderPairWipedFrame(Viewer& viewer, const FrameSettings& settings, int linePercent)
{
    if (!viewer.lessonProgramBuilt) {
        // Its reports were start-up's, for the same text.
        ShaderLogs logs;
        viewer.lessonProgram = buildPair(viewer.goodSources, logs);
        viewer.lessonProgramBuilt = true;
    }
    FrameResources& scene = viewer.resources.scene;
    if (viewer.chosenPrograms[0]) {
        renderWipedFrame(scene, settings, {viewer.chosenPrograms[0], viewer.chosenLabels[0]},
                         {viewer.chosenPrograms[1], viewer.chosenLabels[1]}, linePercent);
        return;
    }
    const PairWipeSides sides =
        pairWipeSides(viewer.lessonProgram, viewer.solutionProgram, scene.programId);
    renderWipedFrame(scene, settings, sides.left, sides.right, linePercent);
}

bool wipeChosenPairs(Viewer& viewer, const ShaderSources& left, const ShaderSources& right,
                     const char* leftLabel, const char* rightLabel)
{
    ShaderLogs logs;
    const GLuint programs[2] = {buildPair(left, logs), buildPair(right, logs)};
    if (!programs[0] || !programs[1]) {
        glDeleteProgram(programs[0]);
        glDeleteProgram(programs[1]);
        return false;
    }
    releaseChosenPairs(viewer);
    const char* labels[2] = {leftLabel, rightLabel};
    for (int side = 0; side < 2; ++side) {
        viewer.chosenPrograms[side] = programs[side];
        std::snprintf(viewer.chosenLabels[side], sizeof viewer.chosenLabels[side], "%s",
                      labels[side]);
    }
    controls.wipeToggle = wipeOfPairs;
    return true;
}

void releaseChosenPairs(Viewer& viewer)
{
    for (GLuint& program : viewer.chosenPrograms) {
        glDeleteProgram(program);
        program = 0;
    }
}
