// The wipe of two shader pairs: its sides chosen, the lesson's program built once.
#include "app/pair_wipe.h"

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
    Scene& scene = viewer.resources.scene;
    const PairWipeSides sides =
        pairWipeSides(viewer.lessonProgram, viewer.solutionProgram, scene.programId);
    renderWipedFrame(scene, settings, sides.left, sides.right, linePercent);
}
