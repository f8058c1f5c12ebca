// The page's trial of an edited pair on its one context: the new pair and the pair that
// draws take turns over the same few pixels of a target of their own, each turn timed by
// fences, and then over larger shares, up to a 16th of the frame. Whatever else the machine
// runs falls on both turns alike, so their ratio, scaled by the canvas's own recent frame,
// says what a frame with the new pair would take.
#pragma once

#include "app/pair_trial.h"

// The steps, in pixels of a trial target pageTrialScale times smaller each way than the
// frame: one pixel, a few, more, then the whole target. Each draws the whole frame into its
// size, so each pixel shades what the frame's pixels around it would.
constexpr int pageTrialScale = 4;
struct TrialStep {
    int width;
    int height;
};
constexpr int trialStepCount = 5;
TrialStep trialStep(int step, int frameWidth, int frameHeight);

// Where the steps draw: each a rectangle of its step's size about one pixel of the target
// that the frame's meshes cover, so that even the first step shades a fragment of the pair.
// A step's pixels away from the meshes shade nothing, and a step of those alone says
// nothing of the fragments the next would shade.
struct TrialRect {
    int x, y, width, height;
};
// The covered pixel nearest the centre of a width x height RGBA picture: the first whose
// colour is not the background's; the centre when none is.
TrialRect coveredPixel(const unsigned char* rgba, int width, int height,
                       const unsigned char background[3]);
// The step's rectangle about that pixel, kept within the target.
TrialRect stepRect(TrialStep size, TrialRect pixel, TrialStep target);

// Numbered, as the page's script reads them as numbers (webJudgePairTrial).
enum class TrialVerdict { nextStep = 0, draws = 1, dropped = 2, again = 3 };

// A step over its bound whose quickest new turn took less than this beyond the good pair's is
// drawn again, a turn of
// each pair, up to trialTurns in all, and the quickest of each counts: a turn's fences may
// have waited behind the page's frames or a busy machine. A longer one is not, as each turn
// holds the page's frames that long.
constexpr double trialRetrySeconds = 0.5;
constexpr int trialTurns = 3;

// After turn `turn` (from 0) of each pair at step `step`, given the quickest of each pair's
// turns there and the canvas's quickest recent frame: dropped (or again) when the frame the
// ratio predicts passes 2 s, or when the next step could: the new pair's time beyond the good
// pair's, grown to the next step's pixels, on top of the good pair's own; after the last
// step, also when that time beyond, grown to the frame, and the canvas's frame pass 2 s.
TrialVerdict pageTrialVerdict(int step, int turn, const TrialTurns& best, double canvasFrameSeconds,
                              int frameWidth, int frameHeight);
