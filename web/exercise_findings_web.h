// The page's side of what a check shows beyond its line: the term most off and the map of
// differences, made at each check of the open exercise, and its solution's text when the
// page asks for it. The map is handed to the page as colours, which lays it over the canvas
// itself: no frame draws it.
#pragma once

#include "exercises/exercise.h"
#include "exercises/exercise_check.h"
#include "gpu/shader_text.h"

struct Viewer;

// The exercise open now and the lesson its solution is laid over, or none (nullptr): what
// webExerciseSolution reads. Both outlive the exercise's being open.
void noteWebExercise(const Exercise* exercise, const ShaderSources* lesson);

// After a check of the open exercise: its map's colours, and for a check not passed the term
// most off, printed.
void followWebCheck(CheckTarget& target, Viewer& viewer, GLuint solutionProgram,
                    const Exercise& exercise, bool passes);
