// What the page's trial draws of an edited pair say of a whole frame with it: with one
// context, it draws a few pixels first and grows the share step by step, each step timed by
// a fence, and drops a pair whose frame would take over two seconds with the desktop's line.
#pragma once

#include "app/pair_trial.h"

// The page's steps, in pixels of a trial target pageTrialScale times smaller each way than
// the frame: one pixel, a few, more, then the whole target. Each draws the whole frame into
// its size, so each pixel shades what the frame's pixels around it would.
constexpr int pageTrialScale = 4;
struct TrialStep {
    int width;
    int height;
};
constexpr int trialStepCount = 5;
TrialStep trialStep(int step, int frameWidth, int frameHeight);

enum class TrialVerdict { nextStep, draws, dropped, again };

// A step over its bound that itself took less than this is drawn again, up to trialAttempts
// times in all, and the quickest counts: its fences may have waited behind the page's frames
// or a busy machine. A longer one is not, as each try holds the page's frames that long.
constexpr double trialRetrySeconds = 0.5;
constexpr int trialAttempts = 3;

// After attempt `attempt` (from 0) at step `step`, the quickest of whose attempts took
// stepSeconds (the first step's own time in firstSeconds): the next step is drawn only when
// it could not take over 2 s even if all of this step's time were its pixels'; after the
// last, the frame is its fixed cost (the first step's time) and its pixels' cost (what the
// last step took beyond the first) grown to the whole frame.
TrialVerdict pageTrialVerdict(int step, int attempt, double stepSeconds, double firstSeconds,
                              int frameWidth, int frameHeight);
