// Drawing an exercise's frames offscreen and comparing them.
#include "exercises/exercise_check.h"

#include "gpu/pair_build.h"
#include "lighting/lights.h"
#include "scene/camera.h"

CheckTarget makeCheckTarget(int width, int height)
{
    CheckTarget target;
    target.width = width;
    target.height = height;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenRenderbuffers(1, &target.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    const size_t bytes = 4 * static_cast<size_t>(width) * static_cast<size_t>(height);
    target.learnerFrame.resize(bytes);
    target.solutionFrame.resize(bytes);
    return target;
}

void releaseCheckTarget(CheckTarget& target)
{
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteRenderbuffers(1, &target.colour);
    glDeleteRenderbuffers(1, &target.depth);
    target = CheckTarget{};
}

GLuint buildSolutionProgram(const Exercise& exercise, const ShaderSources& lesson)
{
    ShaderSources sources = lesson;
    if (!lesson.read || !solutionFragment(exercise, lesson.fragment, sources.fragment))
        return 0;
    // Unlinked, 0; linked, with its samplers' units set.
    ShaderLogs logs;
    return buildPair(sources, logs);
}

void drawExerciseFrame(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                       GLuint program, const ExerciseState& state,
                       std::vector<unsigned char>& pixels)
{
    drawExerciseRegion(target, scene, meshes, program, state, {0, 0, target.width, target.height},
                       pixels);
}

void drawExerciseRegion(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                        GLuint program, const ExerciseState& state, CheckRegion region,
                        std::vector<unsigned char>& pixels)
{
    GLint bound = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A part of the frame is drawn clipped to it: the pass clears and draws the whole frame.
    const bool part = region.width != target.width || region.height != target.height;
    GLint scissor[4] = {0, 0, 0, 0};
    const GLboolean scissored = part ? glIsEnabled(GL_SCISSOR_TEST) : GL_FALSE;
    if (part) {
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glEnable(GL_SCISSOR_TEST);
        glScissor(region.x, region.y, region.width, region.height);
    }

    FrameResources drawn = scene;
    drawn.programId = program;
    setExerciseScene(drawn, state);
    const FrameSettings settings = exerciseSettings(state);
    readyChosenMesh(meshes, drawn, settings);
    // Every instance stands at the exercise's clock.
    FrameView view{startCamera(), movingLightPosition(state.clock, state.clock), nullptr,
                   state.clock};

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    renderFrame(drawn, settings, view);
    pixels.resize(4 * static_cast<size_t>(region.width) * static_cast<size_t>(region.height));
    glReadPixels(region.x, region.y, region.width, region.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (part) {
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (!scissored)
            glDisable(GL_SCISSOR_TEST);
    }
}

void drawSolutionFrame(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                       GLuint solutionProgram, const Exercise& exercise)
{
    drawExerciseFrame(target, scene, meshes, solutionProgram, exercise.state, target.solutionFrame);
}

bool checkAgainstSolution(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                          GLuint learnerProgram, const Exercise& exercise)
{
    drawExerciseFrame(target, scene, meshes, learnerProgram, exercise.state, target.learnerFrame);
    compareFrames(target.learnerFrame, target.solutionFrame, target.width, target.height,
                  target.comparison);
    return comparisonPasses(target.comparison, exercise.bound);
}

bool checkExercise(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                   GLuint learnerProgram, GLuint solutionProgram, const Exercise& exercise)
{
    drawSolutionFrame(target, scene, meshes, solutionProgram, exercise);
    return checkAgainstSolution(target, scene, meshes, learnerProgram, exercise);
}
