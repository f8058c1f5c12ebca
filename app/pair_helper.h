// The edited pair's build in a process of its own: this executable again, started with the
// helper's argument, on a hidden window of its own on the same driver. The viewer hands it
// the last good pair's text and the edit's, with the scene as it stands; the helper
// compiles, links and tries both and answers. The viewer watches it meanwhile and ends it
// when its memory grows past a bound or the job runs past its time, so that no compile can
// swell the viewer or hold its next edit back. Linux only; elsewhere startPairHelper fails
// and the caller keeps its in-process build.
#pragma once

#include <atomic>
#include <string>

#include "gpu/shader.h"
#include "lighting/frame.h"

// The argument that makes the executable the helper; the socket's descriptor follows it.
extern const char pairHelperArgument[];

// What the helper may add to its memory for one job, and how long a job may take.
constexpr long long pairBuildBytes = 1LL << 30;
constexpr double pairBuildSeconds = 10.0;

struct PairHelper {
    std::atomic<int> pid{0};  // 0 when there is none; read by the window to end a build
    int socket = -1;
    long long baselineBytes = 0;  // its resident memory once ready, before any job
};

// Starts the helper and waits until it says it is ready (its context, meshes and textures
// made), at most a few seconds. False when it cannot run; nothing is left running then.
bool startPairHelper(PairHelper& helper);

// Ends the helper at once and reaps it; safe on one that is gone or was never started.
void stopPairHelper(PairHelper& helper);

// Whether the helper is there to take a job: false when none was started, or once it has
// ended (it is then reaped).
bool pairHelperAlive(PairHelper& helper);

struct PairJob {
    const ShaderSources* good;  // null or unread: the edit is timed alone
    const ShaderSources* edited;
    FrameResources scene;  // the window's values; the helper draws with its own objects
    FrameSettings settings;
    FrameView view;
    int width, height;          // the window's framebuffer
    double windowFrameSeconds;  // the window's recent frame with the good pair
};

enum class PairVerdict { unlinked, tooSlow, good, tooLarge, tooLong, helperLost, superseded };

struct PairResult {
    PairVerdict verdict;
    std::string reports;  // what the edit's build printed: start-up's reports
    ShaderLogs logs;
    double predictedSeconds;
};

// Sends the job and waits for the answer, ending the helper when it passes pairBuildBytes
// over its baseline or pairBuildSeconds, or once superseded is set (the window then kills it
// too, so a wait in the driver ends at once). The helper is stopped after any verdict but
// unlinked, tooSlow and good.
PairResult runPairJob(PairHelper& helper, const PairJob& job, const std::atomic<bool>& superseded);

// The helper's main, on the socket's descriptor: the exit code.
int runPairHelper(int socket);
