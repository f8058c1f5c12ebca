// The guard on an edited pair's cost: the new pair and the last good pair drawn in turns over
// the same small region on one context, so that whatever else the machine runs falls on both
// alike, and their ratio taken against the window's own frame. The decision is a plain
// function over the measured times; the turns are the GL layer.
#pragma once

#include "gpu/gl.h"
#include "lighting/frame.h"

// A frame that would take longer than this drops the pair.
constexpr double longestFrameSeconds = 2.0;

// The best time of each pair over one region, in seconds.
struct TrialTurns {
    double newSeconds;
    double goodSeconds;
};

// What a window frame with the new pair would take, given the turns and the window's frame
// with the good pair. With no good pair to hold it against (goodSeconds 0), the region's
// share of the frame scales the new pair's time instead.
double predictedFrameSeconds(const TrialTurns& turns, double windowFrameSeconds,
                             double regionShare);

// Draws the two programs in turns into viewports of the current framebuffer, a pixel first
// and then a 256th of a width x height frame, each turn to glFinish and timed with a
// GL_TIME_ELAPSED query; returns the prediction of the first region that already passes
// longestFrameSeconds, else of the last. goodProgram 0: the new pair is timed alone.
double tryPairFrame(Scene scene, GLuint newProgram, GLuint goodProgram,
                    const FrameSettings& settings, const FrameView& view, int width, int height,
                    double windowFrameSeconds);

// The window's latest frame times, from the clock readings at the end of each frame: a
// fixed ring, so that noting a frame allocates nothing.
struct FrameTimes {
    double lastAt;
    double seconds[32];
    int next;  // where the next frame goes
    int held;
};

void noteFrame(FrameTimes& times, double now);

// The quickest frame in the ring, the window's own cost with less of the machine's load in
// it than any single frame; 0 before two frames.
double quickestRecentFrame(const FrameTimes& times);
