// The desktop panel's exercises: the list read from the lesson's exercises/ folder, one
// opened at a time in its state with its goal and hints, checked at "Check" and at each
// successful rebuild, and which passed kept in the learner's progress file. Nothing here
// reads a file, makes a GL object or calls GL until the panel's section is first opened.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/control_state.h"
#include "app/exercise_findings.h"
#include "exercises/exercise.h"
#include "exercises/exercise_check.h"
#include "scene/clock.h"

struct Viewer;

struct ExercisePanel {
    // Where the list and the progress are read from; set once the section is first opened.
    std::string folder = exerciseFolder;
    std::string progressPath;
    bool read = false;
    std::vector<Exercise> list;
    std::set<std::string> passed;

    int opened = -1;  // the exercise open, or -1
    int hintsShown = 0;
    std::string line;  // the last check's line, or why there was none
    // The learner's state while an exercise holds the scene, given back when it closes.
    ControlState learnerControls;
    SceneLights learnerLights;
    LightControls learnerLightControls;
    SceneMaterials learnerMaterials;
    ScenePause learnerPause;
    CheckTarget target;
    GLuint solutionProgram = 0;
    bool solutionDrawn = false;
    CheckFindings findings;
};

extern ExercisePanel exercisePanel;

// The section's header and, once it is opened, the list or the open exercise; inside the
// panel's window.
void drawExerciseSection(Viewer& viewer);

// Opens exercise `index` of the list: the learner's state kept, the exercise's set and its
// clock pinned. Closing gives the learner's state back.
void openExercise(Viewer& viewer, int index);
void closeExercise(Viewer& viewer);

// The open exercise checked against its solution with the learner's program: the line
// printed and shown, and a pass kept in the progress file. Nothing when none is open.
void checkOpenExercise(Viewer& viewer);

// Releases the check's GL objects, when an exercise was ever opened.
void releaseExercisePanel();
