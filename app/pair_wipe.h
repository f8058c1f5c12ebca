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
// Two chosen pairs, while there are, in place of both sides.
void renderPairWipedFrame(Viewer& viewer, const FrameSettings& settings, int linePercent);

// Builds both pairs and shows the wipe of pairs with them under these labels (the labels'
// font, at most wipeLabelSize - 1 characters); false, and nothing changed, when either does
// not build. Chosen pairs before are let go first.
bool wipeChosenPairs(Viewer& viewer, const ShaderSources& left, const ShaderSources& right,
                     const char* leftLabel, const char* rightLabel);

// Deletes the chosen pairs' programs, when there are: the wipe of pairs shows the lesson's
// and the edit again. drawFrame calls it once that wipe is hidden.
void releaseChosenPairs(Viewer& viewer);
