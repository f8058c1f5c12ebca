// An exercise's solution as the changed lines of the lesson's fragment shader, for a learner
// who asks to see it. No GL here.
#pragma once

#include <string>

#include "exercises/exercise.h"

// Each hunk as its place and its lines, the lesson's taken out and the solution's put in:
//   At line 329:
//   -            color = rollOff(lit.ambient + lit.diffuse + lit.specular);
//   +            color = rollOff(lit.ambient);
// the line counted from 1 as an editor counts; false, `text` untouched, when the hunks do
// not fit the lesson.
bool solutionDiffText(const Exercise& exercise, const std::string& lessonFragment,
                      std::string& text);
