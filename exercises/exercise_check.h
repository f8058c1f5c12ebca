// The check, the exercises' thin GL layer: the learner's pair and the solution's drawn at the
// exercise's state and clock into one offscreen target of the frame's size, read back and
// compared (frame_compare.h). Nothing here runs until an exercise is checked.
#pragma once

#include <vector>

#include "exercises/exercise.h"
#include "exercises/frame_compare.h"
#include "gpu/gl.h"
#include "gpu/mesh.h"
#include "gpu/shader_text.h"
#include "lighting/frame.h"

// A colour and depth target and the two frames read from it, made once an exercise is
// opened and kept while it is, so a check at each build makes no GL object.
struct CheckTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> learnerFrame;  // RGBA, rows from the bottom
    std::vector<unsigned char> solutionFrame;
    FrameComparison comparison;
};

CheckTarget makeCheckTarget(int width, int height);
void releaseCheckTarget(CheckTarget& target);

// The solution's program: the lesson's vertex text and the solution laid over its fragment
// text, built as the reload builds a pair (gpu/shader.h) with the samplers' units set. 0
// when the hunks do not fit the lesson or the pair does not link; the build's reports go to
// the console as a rebuild's do.
GLuint buildSolutionProgram(const Exercise& exercise, const ShaderSources& lesson);

// One frame of `program` at the state into the target, read back into `pixels`. The scene
// is a copy: the learner's values and the frame's bindings stay as they were, the caller's
// framebuffer and viewport bound again afterwards.
void drawExerciseFrame(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                       GLuint program, const ExerciseState& state,
                       std::vector<unsigned char>& pixels);

// A rectangle of the target, from its bottom left.
struct CheckRegion {
    int x, y, width, height;
};

// As drawExerciseFrame, the frame clipped to `region` and only it read back.
void drawExerciseRegion(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                        GLuint program, const ExerciseState& state, CheckRegion region,
                        std::vector<unsigned char>& pixels);

// The solution's frame at the exercise's state, into target.solutionFrame. It changes with
// neither the learner's edits nor the scene's values, so an open exercise draws it once.
void drawSolutionFrame(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                       GLuint solutionProgram, const Exercise& exercise);

// The learner's frame drawn and compared with the solution's frame drawn before, into
// target.comparison; true when within the bound. The check at each build.
bool checkAgainstSolution(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                          GLuint learnerProgram, const Exercise& exercise);

// Both of the above: the solution's frame, then the learner's against it.
bool checkExercise(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                   GLuint learnerProgram, GLuint solutionProgram, const Exercise& exercise);
