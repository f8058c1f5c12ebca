// The builder's two sides: the window's thread hands over a settled edit and takes the result
// at a later frame; the worker reads it and has the helper build and try it, or, where the
// helper cannot run, builds and draws it on the hidden window's context.
#include "app/pair_builder.h"

#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/control_state.h"
#include "app/pair_helper.h"
#include "app/pair_trial.h"
#include "app/viewer_window.h"
#include "gpu/mesh.h"

#ifdef __linux__
#include <signal.h>
#endif

// The builder's thread, its helper process or else its hidden window, and the one job it
// holds at a time.
struct PairBuilder {
    GLFWwindow* hiddenWindow;  // null where the helper builds
    PairHelper helper;
    bool helperFailed;             // it could not start: the hidden window builds from then on
    std::atomic<bool> superseded;  // a newer edit came while building
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    enum State { idle, building, built };
    std::atomic<int> state;
    bool stopping;  // under mutex

    // The job, written by the window's thread before building and read back once built.
    const char* vertexPath;
    const char* fragmentPath;
    FrameResources scene;  // the window's, as it stood: its textures, lights and materials
    FrameSettings settings;
    FrameView view;
    ShaderSources sources;  // the text read, for the window's own build of it
    ShaderSources good;     // the last good pair's text, for the helper's turns
    double windowFrameSeconds;
    ShaderLogs logs;
    PairResult result;  // what the helper or the hidden window's trial found
    // A save in steps: the build of a pair cut short keeps its reports until heldUntil, and
    // the rest of the save, when it comes, builds in its place.
    bool cutShort;
    bool holding;
    double heldUntil;
};

namespace {

// The lines of a pair dropped before it reaches the window, besides droppedPairLine.
const char tooLargeLine[] =
    "Shader pair dropped: its build used more than 1 GiB; the last good pair draws on";
const char tooLongLine[] =
    "Shader pair dropped: its build took more than 10 s; the last good pair draws on";
const char helperLostLine[] =
    "Shader pair dropped: its build ended the builder; the last good pair draws on";
const char helperFailedLine[] =
    "Shader pair builder could not start: edits are built beside the window, without its bounds";

#ifdef __linux__
constexpr bool helperCanRun = true;
#else
constexpr bool helperCanRun = false;
#endif

// One job on the hidden window's context, where the helper cannot run: the build, then
// the trial's frames into its back buffer, whose format is the window's. The new pair is
// timed alone: the window's program is not drawn here, as Mesa 22.3's llvmpipe crashes
// when a program that two contexts have used is deleted, and for that reason the window
// builds its own from the same text, which the caches then hand it ready.
void buildAndTry(PairBuilder& b, Meshes& meshes, int width, int height)
{
    b.result = {PairVerdict::unlinked, {}, {}, 0};
    const GLuint newProgram = buildPair(b.sources, b.logs);
    if (newProgram == 0)
        return;
    FrameResources scene = b.scene;
    scene.quadVao = meshes.quadVao;
    scene.cubeVao = meshes.cubeVao;
    scene.sphereVao = meshes.sphereVao;
    readyChosenMesh(meshes, scene, b.settings);
    b.result.predictedSeconds =
        tryPairFrame(scene, newProgram, 0, b.settings, b.view, width, height, b.windowFrameSeconds);
    b.result.verdict =
        b.result.predictedSeconds > longestFrameSeconds ? PairVerdict::tooSlow : PairVerdict::good;
    glDeleteProgram(newProgram);
}

// Waits for the window's next job; false once it stops the builder.
bool waitForJob(PairBuilder& b)
{
    std::unique_lock<std::mutex> lock(b.mutex);
    b.wake.wait(lock, [&] { return b.stopping || b.state == PairBuilder::building; });
    return !b.stopping;
}

void work(PairBuilder& b, Meshes windowMeshes, int width, int height)
{
    glfwMakeContextCurrent(b.hiddenWindow);
    // The window's fixed-function state; the pass sets the rest each frame.
    enableDepthAndCulling();
    Meshes meshes = shareMeshes(windowMeshes);
    while (waitForJob(b)) {
        b.sources = readShaderSources(b.vertexPath, b.fragmentPath, std::cout);
        buildAndTry(b, meshes, width, height);
        b.state.store(PairBuilder::built, std::memory_order_release);
    }
    glDeleteVertexArrays(1, &meshes.quadVao);
    glDeleteVertexArrays(1, &meshes.cubeVao);
    // The sphere's buffers, unlike the others, are this context's own.
    if (meshes.sphereVao != 0)
        deleteSphere(meshes);
    glfwMakeContextCurrent(nullptr);
}

// The helper's side of a job: the read here, the build and the trial in the helper, which is
// started at the first job and again after one that ended it.
void workWithHelper(PairBuilder& b, int width, int height)
{
    while (waitForJob(b)) {
        b.sources = readShaderSources(b.vertexPath, b.fragmentPath, std::cout);
        b.result = {PairVerdict::unlinked, {}, {}, 0};
        if (!b.sources.read) {
            // Nothing to build: what the window's build of no text reports, nothing.
        } else if (!pairHelperAlive(b.helper) && !startPairHelper(b.helper)) {
            // Ended while starting by a newer edit, or it cannot run here.
            b.helperFailed = !b.superseded;
            b.result.verdict = b.superseded ? PairVerdict::superseded : PairVerdict::helperLost;
        } else {
            const PairJob job{&b.good, &b.sources, b.scene, b.settings,
                              b.view,  width,      height,  b.windowFrameSeconds};
            b.result = runPairJob(b.helper, job, b.superseded);
        }
        b.logs = std::move(b.result.logs);
        b.state.store(PairBuilder::built, std::memory_order_release);
    }
    stopPairHelper(b.helper);
}

// Where the helper can run (Linux, unless it failed to start), it builds; elsewhere a hidden
// window that asks for what the viewer's asked for, so that its framebuffer has the same
// format; null where the system cannot share the context.
PairBuilder* makePairBuilder(Viewer& viewer)
{
    int width = 0, height = 0;
    glfwGetFramebufferSize(viewer.window, &width, &height);
    if (helperCanRun && !viewer.pairHelperFailed) {
        auto* b = new PairBuilder();
        b->hiddenWindow = nullptr;
        b->good = viewer.goodSources;
        b->state = PairBuilder::idle;
        b->worker = std::thread(workWithHelper, std::ref(*b), width, height);
        return b;
    }
    GLFWwindow* hidden = makeViewerWindow(width, height, "", WindowShown::hidden, viewer.window);
    if (!hidden)
        return nullptr;
    auto* b = new PairBuilder();
    b->hiddenWindow = hidden;
    b->state = PairBuilder::idle;
    b->worker = std::thread(work, std::ref(*b), viewer.resources.meshes, width, height);
    return b;
}

// The line of a verdict that drops the pair, or null.
const char* droppedLine(PairVerdict verdict)
{
    switch (verdict) {
    case PairVerdict::tooSlow:
        return droppedPairLine;
    case PairVerdict::tooLarge:
        return tooLargeLine;
    case PairVerdict::tooLong:
        return tooLongLine;
    case PairVerdict::helperLost:
        return helperLostLine;
    default:
        return nullptr;
    }
}

// A finished build, taken on the window's thread at now.
ReloadOutcome takeBuild(Viewer& viewer, PairBuilder& b, double now)
{
    b.state.store(PairBuilder::idle, std::memory_order_relaxed);
    const PairVerdict verdict = b.result.verdict;
    // A newer save came: what this build found is of no use, even if it finished first.
    if (b.superseded)
        return ReloadOutcome::nothing;
    if (verdict == PairVerdict::unlinked && b.cutShort && now < b.heldUntil) {
        b.holding = true;
        return ReloadOutcome::nothing;
    }
    std::cout << b.result.reports << std::flush;
    viewer.resources.shaderLogs = std::move(b.logs);
    if (b.helperFailed && verdict == PairVerdict::helperLost) {
        std::cout << helperFailedLine << std::endl;
        const GLuint program = buildPair(b.sources, viewer.resources.shaderLogs);
        if (program == 0)
            return ReloadOutcome::failed;
        replaceProgram(viewer.resources.scene.programId, program);
        b.good = std::move(b.sources);
        viewer.resources.shaderSources = b.good;
        return ReloadOutcome::rebuilt;
    }
    if (const char* line = droppedLine(verdict)) {
        std::cout << line << std::endl;
        return ReloadOutcome::failed;
    }
    if (verdict != PairVerdict::good)
        return ReloadOutcome::failed;
    // The text the trial built, so what draws is what was tried whatever the file holds now.
    const GLuint program = buildPair(b.sources, viewer.resources.shaderLogs);
    if (program == 0)
        return ReloadOutcome::failed;
    replaceProgram(viewer.resources.scene.programId, program);
    b.good = std::move(b.sources);
    viewer.resources.shaderSources = b.good;
    // The frames that scale the next trial are this pair's, from the second on: the first
    // has the driver make the pair's code.
    viewer.frameTimes = {};
    viewer.frameTimes.skip = 1;
    return ReloadOutcome::rebuilt;
}

// Hands the settled edit at now to the worker.
void startBuild(Viewer& viewer, PairBuilder& b, double now)
{
    ShaderWatch& watch = viewer.shaderWatch;
    const PairStamps before = watch.built;
    markPairBuilt(watch);
    b.cutShort = pairCutShort(watch.built, before);
    // A newer save takes the place of the reports held for its first step.
    if (!b.holding || !b.cutShort)
        b.heldUntil = now + reloadStepSeconds;
    b.holding = false;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.vertexPath = watch.vertexPath;
        b.fragmentPath = watch.fragmentPath;
        b.scene = viewer.resources.scene;
        b.settings = frameSettings(controls);
        b.view = currentFrameView();
        // The trial frames stand still at the turn's start: what they show is never seen.
        b.view.instanceClock = nullptr;
        b.view.heldSeconds = 0;
        b.windowFrameSeconds = quickestRecentFrame(viewer.frameTimes);
        b.superseded = false;
        b.state.store(PairBuilder::building, std::memory_order_release);
    }
    b.wake.notify_one();
}

}  // namespace

ReloadOutcome rebuildChangedPair(Viewer& viewer, double now)
{
    noteFrame(viewer.frameTimes, now);
    PairBuilder* b = viewer.pairBuilder;
    if (b && b->state.load(std::memory_order_acquire) == PairBuilder::built) {
        const bool superseded = b->superseded;
        const ReloadOutcome outcome = takeBuild(viewer, *b, now);
        // The newer edit that ended it is built at once.
        if (superseded)
            startBuild(viewer, *b, now);
        // Without its helper the builder goes on as it did before there was one.
        if (b->helperFailed) {
            viewer.pairHelperFailed = true;
            stopPairBuilder(viewer);
            viewer.pairBuilder = makePairBuilder(viewer);
        }
        return outcome;
    }
    // The rest of a save in steps never came: its reports after all.
    if (b && b->holding && now >= b->heldUntil) {
        b->holding = false;
        b->result.verdict = PairVerdict::unlinked;
        b->cutShort = false;
        return takeBuild(viewer, *b, now);
    }
    ShaderWatch& watch = viewer.shaderWatch;
    if (b && b->state.load(std::memory_order_relaxed) == PairBuilder::building) {
        // A newer edit ends the helper's build and takes its place; the hidden window's
        // build cannot be stopped, so there the edit waits, its reports queued.
        if (!b->hiddenWindow && !b->superseded && shaderPairChanged(watch, now)) {
            b->superseded = true;
#ifdef __linux__
            if (const int pid = b->helper.pid.load())
                kill(pid, SIGKILL);
#endif
        }
        return ReloadOutcome::nothing;
    }
    // The trial scales the window's frame with the pair it has: an edit waits for a few.
    if (viewer.frameTimes.held < 3 || !shaderPairChanged(watch, now))
        return ReloadOutcome::nothing;
    if (!b)
        b = viewer.pairBuilder = makePairBuilder(viewer);
    if (!b)
        return rebuildPair(watch, viewer.resources.scene.programId, viewer.resources.shaderLogs);
    startBuild(viewer, *b, now);
    return ReloadOutcome::nothing;
}

bool stopPairBuilder(Viewer& viewer)
{
    PairBuilder* b = viewer.pairBuilder;
    if (!b)
        return true;
    if (b->hiddenWindow && b->state.load(std::memory_order_acquire) == PairBuilder::building)
        return false;
    {
        std::lock_guard<std::mutex> lock(b->mutex);
        b->stopping = true;
        b->superseded = true;
    }
#ifdef __linux__
    // A build in the helper ends with it; the worker then stops the helper and returns.
    if (const int pid = b->helper.pid.load())
        kill(pid, SIGKILL);
#endif
    b->wake.notify_one();
    b->worker.join();
    // Its context is current nowhere now.
    if (b->hiddenWindow)
        glfwDestroyWindow(b->hiddenWindow);
    delete b;
    viewer.pairBuilder = nullptr;
    return true;
}
