// The guard on an edited pair's cost: the new pair and the last good pair drawn in turns over
// the same small region on one context, so that whatever else the machine runs falls on both
// alike, and their ratio taken against the window's own frame. The decision is a plain
// function over the measured times; the turns are the GL layer.
#pragma once

#include "gpu/gl.h"
#include "lighting/frame.h"

// A frame that would take longer than this drops the pair, with this line.
constexpr double longestFrameSeconds = 2.0;
extern const char droppedPairLine[];

// The best time of each pair over one region, in seconds.
struct TrialTurns {
    double newSeconds;
    double goodSeconds;  // 0 with no good pair to hold the new one against
};

// What a window frame with the new pair would take, given the turns over a region that is
// regionShare of the frame and the window's own frame with the good pair: the new pair's
// time over the good pair's scales the window's frame, so that load on the machine, which
// slows both alike, cancels out. The pass's fixed cost (its draws and uploads) weighs more
// in a small region than in the frame, which keeps the prediction there below the frame's.
// With no good pair, the new pair's time is scaled up by the region's share.
double predictedFrameSeconds(const TrialTurns& turns, double windowFrameSeconds,
                             double regionShare);

// Draws the programs in turns into viewports of the current framebuffer sized for a
// width x height frame, each turn to glFinish on the wall clock: first over a 256th of the
// frame, where a pair that is far too slow is dropped after a turn or two, then over a 16th,
// where shading outweighs the pass's fixed cost; returns the prediction of the last region
// drawn. goodProgram 0: the new pair is timed alone, over the small region only.
double tryPairFrame(FrameResources scene, GLuint newProgram, GLuint goodProgram,
                    const FrameSettings& settings, const FrameView& view, int width, int height,
                    double windowFrameSeconds);

// The window's latest frame times, from the clock readings at the end of each frame: a
// fixed ring, so that noting a frame allocates nothing.
struct FrameTimes {
    double lastAt;
    double seconds[32];
    int next;  // where the next frame goes
    int held;
    int skip;  // frames still to pass unnoted
};

void noteFrame(FrameTimes& times, double now);

// The quickest frame in the ring, the window's own cost with less of the machine's load in
// it than any single frame; 0 before two frames.
double quickestRecentFrame(const FrameTimes& times);
