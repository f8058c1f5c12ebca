#include "web/exercise_findings_web.h"

#include <emscripten/emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/viewer.h"
#include "exercises/difference_map.h"
#include "exercises/worst_term.h"

namespace {

const Exercise* shownExercise = nullptr;
const ShaderSources* shownLesson = nullptr;
// The last check's, kept until the next.
std::string termLine;
std::vector<unsigned char> mapColours;
int mapWidth = 0;
int mapHeight = 0;

}  // namespace

void noteWebExercise(const Exercise* exercise, const ShaderSources* lesson)
{
    shownExercise = exercise;
    shownLesson = lesson;
    termLine.clear();
    mapWidth = mapHeight = 0;
}

void followWebCheck(CheckTarget& target, Viewer& viewer, GLuint solutionProgram,
                    const Exercise& exercise, bool passes)
{
    const FrameComparison& c = target.comparison;
    differenceColours(c, mapColours);
    mapWidth = c.width;
    mapHeight = c.height;
    termLine.clear();
    if (passes)
        return;
    FrameResources& scene = viewer.resources.scene;
    const TermPixels terms = drawTermPixels(target, scene, viewer.resources.meshes, scene.programId,
                                            solutionProgram, exercise.state, c.worstX, c.worstY);
    termLine = worstTermLine(terms, c.worstX, c.worstY);
    std::cout << termLine << std::endl;
}

// The last check's term most off; "" after a pass, or before a check.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webExerciseTerm() { return termLine.c_str(); }

// The last check's map as RGBA rows from the top, webExerciseMapWidth by
// webExerciseMapHeight; 0 wide before a check.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char* webExerciseMap() { return mapColours.data(); }
extern "C" EMSCRIPTEN_KEEPALIVE int webExerciseMapWidth() { return mapWidth; }
extern "C" EMSCRIPTEN_KEEPALIVE int webExerciseMapHeight() { return mapHeight; }

// The open exercise's fragment text with its solution laid over the lesson's, asked for
// only when the learner asks to see it; "" when none is open or it does not fit.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webExerciseSolution()
{
    static std::string text;
    text.clear();
    if (shownExercise && shownLesson &&
        !solutionFragment(*shownExercise, shownLesson->fragment, text))
        text.clear();
    return text.c_str();
}
