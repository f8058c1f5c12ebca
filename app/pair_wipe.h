// The wipe of two shader pairs (F4, the page's button): at the one rendering type on
// screen, the lesson's pair left of the line and the edited one right of it, or while an
// exercise is open its solution's (the target) and the learner's.
#pragma once

#include "app/viewer.h"
#include "lighting/frame_settings.h"
#include "lighting/wipe.h"

// The two sides: the labels say whose pair each is.
struct PairWipeSides {
    WipeSide left;
    WipeSide right;
};
PairWipeSides pairWipeSides(GLuint lessonProgram, GLuint solutionProgram, GLuint drawingProgram);

// The lesson's program is built the first time (and only then): a run that never shows this
// wipe makes none of its GL calls. A lesson that does not build leaves the left side drawn
// by no program, as start-up's frame would be. The program goes with the context.
void renderPairWipedFrame(Viewer& viewer, const FrameSettings& settings, int linePercent);
