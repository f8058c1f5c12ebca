// The builder's two sides: the window's thread hands over a settled edit and takes the result
// at a later frame; the worker builds and draws it on the hidden window's context.
#include "app/pair_builder.h"

#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/control_state.h"
#include "app/pair_trial.h"
#include "gpu/mesh.h"

// The builder's thread, its hidden window, and the one job it holds at a time.
struct PairBuilder {
    GLFWwindow* hiddenWindow;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    enum State { idle, building, built };
    std::atomic<int> state;
    bool stopping;  // under mutex

    // The job, written by the window's thread before building and read back once built.
    const char* vertexPath;
    const char* fragmentPath;
    Scene scene;  // the window's, as it stood: its textures, lights and materials
    FrameSettings settings;
    FrameView view;
    ShaderSources sources;  // the text read, for the window's own build of it
    ShaderLogs logs;
    bool linked;
    double trialSeconds;
};

namespace {

// The trial frames stand still at the turn's start: what they show is never seen.
double startOfTurn() { return 0.0; }

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One job on the worker's context: the read and the build, then frames of the window's pass
// into the hidden window's back buffer, whose format is the window's. The first, into one
// pixel, has the driver make its code; up to three more, timed, shade a 256th of a frame. The
// program tried is this context's alone: Mesa 22.3's llvmpipe crashes when a program that two
// contexts have used is deleted, so the window builds its own from the same text, which
// the caches then hand it ready.
void buildAndTry(PairBuilder& b, const Meshes& meshes, int width, int height)
{
    b.sources = readShaderSources(b.vertexPath, b.fragmentPath, std::cout);
    const GLuint trial = buildPairProgram(b.sources, b.logs);
    b.linked = trial != 0;
    b.trialSeconds = 0;
    if (!b.linked)
        return;
    Scene scene = b.scene;
    scene.programId = trial;
    scene.quadVao = meshes.quadVao;
    scene.cubeVao = meshes.cubeVao;
    glViewport(0, 0, 1, 1);
    renderFrame(scene, b.settings, b.view);
    glFinish();
    // The window's frames share the rasteriser, so a trial may wait for one of them: the
    // quickest of three is the pair's own cost.
    glViewport(0, 0, width / trialScale, height / trialScale);
    for (int trial = 0; trial < 3; ++trial) {
        const auto start = std::chrono::steady_clock::now();
        renderFrame(scene, b.settings, b.view);
        glFinish();
        const double seconds = secondsSince(start);
        if (trial == 0 || seconds < b.trialSeconds)
            b.trialSeconds = seconds;
        // One slow enough on its own needs no more: each holds the window's frame.
        if (frameSecondsFromTrial(seconds) > 10 * longestFrameSeconds)
            break;
    }
    glUseProgram(0);
    glDeleteProgram(trial);
}

void work(PairBuilder& b, Meshes windowMeshes, int width, int height)
{
    glfwMakeContextCurrent(b.hiddenWindow);
    // The window's fixed-function state; the pass sets the rest each frame.
    enableDepthAndCulling();
    const Meshes meshes = shareMeshes(windowMeshes);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(b.mutex);
            b.wake.wait(lock, [&] { return b.stopping || b.state == PairBuilder::building; });
            if (b.stopping)
                break;
        }
        buildAndTry(b, meshes, width, height);
        b.state.store(PairBuilder::built, std::memory_order_release);
    }
    glDeleteVertexArrays(1, &meshes.quadVao);
    glDeleteVertexArrays(1, &meshes.cubeVao);
    glfwMakeContextCurrent(nullptr);
}

// The hidden window asks for what the viewer's asked for, so its framebuffer has the same
// format; null where the system cannot share the context.
PairBuilder* makePairBuilder(Viewer& viewer)
{
    hintViewerContext();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    int width = 0, height = 0;
    glfwGetFramebufferSize(viewer.window, &width, &height);
    GLFWwindow* hidden = glfwCreateWindow(width, height, "", nullptr, viewer.window);
    glfwDefaultWindowHints();
    if (!hidden)
        return nullptr;
    auto* b = new PairBuilder();
    b->hiddenWindow = hidden;
    b->state = PairBuilder::idle;
    b->worker = std::thread(work, std::ref(*b), viewer.resources.meshes, width, height);
    return b;
}

// A finished build, taken on the window's thread.
ReloadOutcome takeBuild(Viewer& viewer, PairBuilder& b)
{
    b.state.store(PairBuilder::idle, std::memory_order_relaxed);
    viewer.resources.shaderLogs = std::move(b.logs);
    if (!b.linked)
        return ReloadOutcome::failed;
    if (frameSecondsFromTrial(b.trialSeconds) > longestFrameSeconds) {
        std::cout << droppedPairLine << std::endl;
        return ReloadOutcome::failed;
    }
    // The text the trial built, so what draws is what was tried whatever the file holds now.
    const GLuint program = buildPairProgram(b.sources, viewer.resources.shaderLogs);
    if (program == 0)
        return ReloadOutcome::failed;
    replaceProgram(viewer.resources.scene.programId, program);
    return ReloadOutcome::rebuilt;
}

}  // namespace

ReloadOutcome followShaderPair(Viewer& viewer, double now)
{
    PairBuilder* b = viewer.pairBuilder;
    if (b && b->state.load(std::memory_order_acquire) == PairBuilder::built)
        return takeBuild(viewer, *b);
    // A newer edit waits for the worker, however long its compile takes: the window draws
    // on meanwhile, and the system's reports stay queued until then.
    if (b && b->state.load(std::memory_order_relaxed) == PairBuilder::building)
        return ReloadOutcome::nothing;
    ShaderWatch& watch = viewer.shaderWatch;
    if (!shaderPairChanged(watch, now))
        return ReloadOutcome::nothing;
    if (!b)
        b = viewer.pairBuilder = makePairBuilder(viewer);
    if (!b)
        return rebuildShaderPair(watch, viewer.resources.scene.programId,
                                 viewer.resources.shaderLogs);
    markPairBuilt(watch);
    {
        std::lock_guard<std::mutex> lock(b->mutex);
        b->vertexPath = watch.vertexPath;
        b->fragmentPath = watch.fragmentPath;
        b->scene = viewer.resources.scene;
        b->settings = frameSettings(controls);
        b->view = currentFrameView();
        b->view.instanceClock = startOfTurn;
        b->state.store(PairBuilder::building, std::memory_order_release);
    }
    b->wake.notify_one();
    return ReloadOutcome::nothing;
}

bool stopPairBuilder(Viewer& viewer)
{
    PairBuilder* b = viewer.pairBuilder;
    if (!b)
        return true;
    if (b->state.load(std::memory_order_acquire) == PairBuilder::building)
        return false;
    {
        std::lock_guard<std::mutex> lock(b->mutex);
        b->stopping = true;
    }
    b->wake.notify_one();
    b->worker.join();
    // Its context is current nowhere now.
    glfwDestroyWindow(b->hiddenWindow);
    delete b;
    viewer.pairBuilder = nullptr;
    return true;
}
