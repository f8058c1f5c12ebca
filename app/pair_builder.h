// An edited shader pair built beside the window rather than in it: on the context of a
// hidden window that shares the viewer's objects, on a thread of its own, and drawn there
// before the window draws it. The window draws the last good program meanwhile. The trial
// draws give the driver its code for the program before the window's first frame needs it
// (llvmpipe keeps that code per context, but puts it in Mesa's disk cache, where the window's
// context finds it), and show what a frame with the pair costs, so that a pair whose frame
// would hold the window for more than two seconds never reaches it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/platform.h"

// A frame that would take longer than this drops the pair.
constexpr double longestFrameSeconds = 2.0;
// The timed trial draws into a viewport this many times smaller each way, a 256th of the
// pixels: llvmpipe's contexts share one rasterizer, so the window's frame waits while the
// trial is drawn, and a pair whose frame would take minutes holds it for a fraction of a second.
constexpr int trialScale = 16;

// What the window's frame with a pair would cost, from the timed trial's seconds.
double frameSecondsFromTrial(double trialSeconds);

// The line printed for a pair dropped so.
extern const char droppedPairLine[];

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
    double startedAt;
    bool dropped;           // the line is out; whatever comes back is thrown away
    ShaderSources sources;  // the text read, for the window's own build of it
    ShaderLogs logs;
    bool linked;
    double trialSeconds;
};

// followShaderPair (app/platform.h) is the desktop's side of it: a settled change starts a
// build (the first one makes the builder), and a finished build that links and draws in time
// replaces the program at the frame it is taken. While nothing is edited it does what the
// polls do and makes no builder. Where no shared context can be made, it builds in the
// window's context as the polls always did.

// Ends the builder's thread and its hidden window. False while a build is still inside the
// driver: nothing can stop it, so the caller ends the process without waiting.
bool stopPairBuilder(Viewer& viewer);
