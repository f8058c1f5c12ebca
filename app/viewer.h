// The viewer's three steps, which both platforms run: startUp once, drawFrame per frame
// until the window is asked to close, then shutDown. main calls startUp; the loop that
// drives the other two is the platform's (app/platform.h).
#pragma once

#include "app/pair_trial.h"
#include "app/panel.h"
#include "app/timeline.h"
#include "exercises/exercise_check.h"
#include "gpu/pair_build.h"
#include "lighting/viewer_resources.h"

struct GLFWwindow;
struct PairBuilder;

// What start-up hands on to the frame loop, held for the whole run.
struct Viewer {
    GLFWwindow* window;
    ShaderWatch shaderWatch;
    ViewerResources resources;
    PairBuilder* pairBuilder;   // the desktop's, made at the first edit (app/pair_builder.h)
    bool pairHelperFailed;      // its helper process could not start: it builds without one
    ShaderSources goodSources;  // the pair's text as start-up read it, the builder's yardstick
    FrameTimes frameTimes;      // the window's latest frames, which the builder's trial scales
    PanelState panel;           // F1's, nothing of it made until it is first opened
    // The wipe of pairs' left side (app/pair_wipe.h): the lesson's program, built from
    // goodSources when that wipe first shows, and the open exercise's solution, which takes
    // its place while one is open (not owned here; 0 while none is).
    GLuint lessonProgram;
    bool lessonProgramBuilt;
    GLuint solutionProgram;
    // Two pairs chosen to be wiped against each other (the timeline's snapshots), drawn in
    // the wipe of pairs' place while it shows; both 0 while none are. Owned here.
    GLuint chosenPrograms[2];
    char chosenLabels[2][24];
    // The desktop's snapshots of each built edit, and the small target their pictures are
    // drawn in, made at the first (app/snapshots.h).
    Timeline timeline;
    CheckTarget snapshotTarget;
};

// The viewer start-up attached to its window, for the window library's callbacks; null for a
// window that start-up did not make (a test's).
Viewer* windowViewer(GLFWwindow* window);

// The window library, the window and its context, the GL entry points and the GL version
// line, then the lesson's resources and the input callbacks. False when the window
// library, the window or the GL loader fails, after the library is terminated.
bool startUp(Viewer& viewer);

// One frame: the held keys, the pass, the swap, then the events and the shader pair on disk,
// which change the next one. Returns what the poll of the pair did.
ReloadOutcome drawFrame(Viewer& viewer);

// Deletes the meshes and terminates the window library.
void shutDown(Viewer& viewer);
