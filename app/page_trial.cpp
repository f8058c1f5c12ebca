// The page's trial steps and what each step's time says.
#include "app/page_trial.h"

#include <algorithm>

TrialStep trialStep(int step, int frameWidth, int frameHeight)
{
    const TrialStep whole = {std::max(1, frameWidth / pageTrialScale),
                             std::max(1, frameHeight / pageTrialScale)};
    // One pixel, where a shader that loops for seconds a fragment costs the least it can;
    // then a fraction of the target each way, some 12 pixels, 108 and 1850 (the desktop's
    // 256th of the frame); then all of them, a 16th, whose time a fence's lag barely moves.
    if (step == 0)
        return {1, 1};
    constexpr int parts[trialStepCount] = {0, 50, 16, 4, 1};
    return {std::max(1, whole.width / parts[step]), std::max(1, whole.height / parts[step])};
}

namespace {

double pixels(TrialStep s) { return static_cast<double>(s.width) * s.height; }

}  // namespace

TrialVerdict pageTrialVerdict(int step, int attempt, double stepSeconds, double firstSeconds,
                              int frameWidth, int frameHeight)
{
    const TrialStep here = trialStep(step, frameWidth, frameHeight);
    const bool last = step + 1 == trialStepCount;
    double seconds = 0;  // what the bound is held against
    if (!last) {
        const TrialStep next = trialStep(step + 1, frameWidth, frameHeight);
        seconds = stepSeconds * pixels(next) / pixels(here);
    } else {
        const TrialStep first = trialStep(0, frameWidth, frameHeight);
        const double framePixels = static_cast<double>(frameWidth) * frameHeight;
        const double perPixel =
            std::max(0.0, stepSeconds - firstSeconds) / std::max(1.0, pixels(here) - pixels(first));
        seconds = firstSeconds + perPixel * (framePixels - pixels(first));
    }
    if (seconds <= longestFrameSeconds)
        return last ? TrialVerdict::draws : TrialVerdict::nextStep;
    return stepSeconds < trialRetrySeconds && attempt + 1 < trialAttempts ? TrialVerdict::again
                                                                          : TrialVerdict::dropped;
}
