// What the desktop panel shows of a check beyond its line: the term most off at the worst
// pixel, the map of differences laid over the picture while it is switched on, and the
// solution's lines when the learner asks for them. All of it is made at a check or a click;
// a frame only draws what is already there, and nothing of it exists before a check.
#pragma once

#include <string>
#include <vector>

#include "exercises/exercise_check.h"

struct Viewer;

struct CheckFindings {
    std::string termLine;  // after a check not passed, the term most off
    bool mapMade = false;  // a check since the exercise opened filled the map
    bool mapShown = false;
    GLuint mapTexture = 0;  // made at the first check, kept while the panel is
    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<unsigned char> mapColours;
    bool solutionShown = false;
    std::string solutionText;  // written when first asked for
};

// After the check of the open exercise: the map filled from its comparison, and for a check
// not passed the term most off found, printed and kept.
void followCheck(CheckFindings& findings, CheckTarget& target, Viewer& viewer,
                 GLuint solutionProgram, const Exercise& exercise, bool passes);

// Under the check's line: the term's line, the map's switch (and the map over the picture
// while on), and "Show the solution" or, once asked, the solution as a diff of the lesson.
void drawCheckFindings(CheckFindings& findings, const Exercise& exercise,
                       const std::string& lessonFragment);

// An exercise opened or closed: nothing shown, nothing asked; the map's texture stays.
void forgetCheckFindings(CheckFindings& findings);

// The map's texture deleted, when a check ever made it.
void releaseCheckFindings(CheckFindings& findings);
