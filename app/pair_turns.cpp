// The edited pair's trial turns on the current context: the desktop's, whose GL has the
// timer queries.
#include "app/pair_trial.h"

#include <algorithm>
#include <chrono>

namespace {

// The regions, a scale-th of the frame each way: a 256th of its pixels, then a 16th.
constexpr int regionScales[] = {16, 4};
// Turns of each pair over a region, alternating; the best of each counts.
constexpr int turnsPerRegion = 3;
// The small region drops a pair whose turn there, grown to the whole frame, passes this many
// times the longest frame: the growth counts its tiny triangles' partly covered blocks as
// whole ones, several times what a frame costs, and load adds to it, so only a pair that is
// clearly far too slow goes there. The large region's turns stop past the second bound, as
// the best of several is lower only by what the machine's load added to the first.
constexpr double smallRegionDrops = 4;
constexpr double clearlyTooSlow = 10;

// One frame of the pass into the viewport, to glFinish on the wall clock. llvmpipe's
// GL_TIME_ELAPSED query ends before its rasteriser has shaded the draws, so it cannot time
// them.
double timedTurn(FrameResources& scene, GLuint program, const FrameSettings& settings,
                 const FrameView& view)
{
    scene.programId = program;
    const auto start = std::chrono::steady_clock::now();
    renderFrame(scene, settings, view);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void keepBest(double& best, double seconds, int turn)
{
    best = turn == 0 ? seconds : std::min(best, seconds);
}

}  // namespace

double tryPairFrame(FrameResources scene, GLuint newProgram, GLuint goodProgram,
                    const FrameSettings& settings, const FrameView& view, int width, int height,
                    double windowFrameSeconds)
{
    // A pixel of each first, untimed: the driver makes a program's code at its first draw.
    glViewport(0, 0, 1, 1);
    timedTurn(scene, newProgram, settings, view);
    if (goodProgram != 0)
        timedTurn(scene, goodProgram, settings, view);
    double predicted = 0;
    for (const int scale : regionScales) {
        const int w = std::max(1, width / scale), h = std::max(1, height / scale);
        glViewport(0, 0, w, h);
        const double share = static_cast<double>(w) * h / (static_cast<double>(width) * height);
        const bool small = scale == regionScales[0];
        TrialTurns best{0, 0};
        for (int turn = 0; turn < turnsPerRegion; ++turn) {
            keepBest(best.newSeconds, timedTurn(scene, newProgram, settings, view), turn);
            if (small) {
                predicted = predictedFrameSeconds({best.newSeconds, 0}, windowFrameSeconds, share);
                if (predicted > smallRegionDrops * longestFrameSeconds)
                    break;
                continue;
            }
            if (goodProgram != 0)
                keepBest(best.goodSeconds, timedTurn(scene, goodProgram, settings, view), turn);
            predicted = predictedFrameSeconds(best, windowFrameSeconds, share);
            if (predicted > clearlyTooSlow * longestFrameSeconds)
                break;
        }
        if (predicted > (small ? smallRegionDrops : 1) * longestFrameSeconds)
            break;
        // Alone, the new pair is judged by the small region: the larger would hold a window
        // that shares the rasteriser (the hidden window's context) sixteen times as long.
        if (goodProgram == 0) {
            predicted = predictedFrameSeconds({best.newSeconds, 0}, windowFrameSeconds, share);
            break;
        }
    }
    glUseProgram(0);
    return predicted;
}
