// The page's trial steps and what each step's turns say of the next step and of the frame.
#include "app/page_trial.h"

#include <algorithm>

TrialStep trialStep(int step, int frameWidth, int frameHeight)
{
    const TrialStep whole = {std::max(1, frameWidth / pageTrialScale),
                             std::max(1, frameHeight / pageTrialScale)};
    // One pixel, where a shader that loops for seconds a fragment costs the least it can;
    // then a fraction of the target each way, some 12 pixels, 108 and 1850; then all of them,
    // a 16th of the frame, whose shading outweighs the pass's fixed cost.
    if (step == 0)
        return {1, 1};
    constexpr int parts[trialStepCount] = {0, 50, 16, 4, 1};
    return {std::max(1, whole.width / parts[step]), std::max(1, whole.height / parts[step])};
}

TrialRect coveredPixel(const unsigned char* rgba, int width, int height,
                       const unsigned char background[3])
{
    TrialRect best = {width / 2, height / 2, 1, 1};
    long nearest = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgba + 4 * (static_cast<long>(y) * width + x);
            if (p[0] == background[0] && p[1] == background[1] && p[2] == background[2])
                continue;
            const long dx = x - width / 2, dy = y - height / 2;
            if (nearest < 0 || dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                best = {x, y, 1, 1};
            }
        }
    return best;
}

TrialRect stepRect(TrialStep size, TrialRect pixel, TrialStep target)
{
    const int x = std::clamp(pixel.x - size.width / 2, 0, std::max(0, target.width - size.width));
    const int y =
        std::clamp(pixel.y - size.height / 2, 0, std::max(0, target.height - size.height));
    return {x, y, size.width, size.height};
}

namespace {

double pixels(TrialStep s) { return static_cast<double>(s.width) * s.height; }

}  // namespace

TrialVerdict pageTrialVerdict(int step, int turn, const TrialTurns& best, double canvasFrameSeconds,
                              int frameWidth, int frameHeight)
{
    const TrialStep here = trialStep(step, frameWidth, frameHeight);
    const double share = pixels(here) / (static_cast<double>(frameWidth) * frameHeight);
    // Before the canvas has two frames there is no frame for the ratio to scale: the time
    // beyond the good pair's judges alone.
    const TrialTurns turns = {best.newSeconds, best.goodSeconds};
    double seconds =
        canvasFrameSeconds > 0 ? predictedFrameSeconds(turns, canvasFrameSeconds, share) : 0;
    // The new pair's time beyond the good pair's, which load on both leaves as it is; the
    // good pair's turn also holds what the page waited on its fences, which the ratio
    // counts as shading.
    const double beyond = std::max(0.0, best.newSeconds - turns.goodSeconds);
    if (step + 1 < trialStepCount) {
        const double grown = pixels(trialStep(step + 1, frameWidth, frameHeight)) / pixels(here);
        seconds = std::max(seconds, turns.goodSeconds + beyond * grown);
    } else {
        seconds = std::max(seconds, canvasFrameSeconds + beyond / share);
    }
    if (seconds <= longestFrameSeconds)
        return step + 1 == trialStepCount ? TrialVerdict::draws : TrialVerdict::nextStep;
    return beyond < trialRetrySeconds && turn + 1 < trialTurns ? TrialVerdict::again
                                                               : TrialVerdict::dropped;
}
