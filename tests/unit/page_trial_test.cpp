// The page's trial of an edited pair: the steps' sizes, and what each step's time says of the
// next step and of the whole frame.
#include <gtest/gtest.h>

#include "app/page_trial.h"

namespace {

TEST(PageTrial, StepsGrowFromAPixelToA16thOfTheFrame)
{
    struct Case {
        int frameWidth, frameHeight;
        TrialStep steps[trialStepCount];
    };
    const Case cases[] = {
        {800, 600, {{1, 1}, {4, 3}, {12, 9}, {50, 37}, {200, 150}}},
        // A frame too small to divide keeps one pixel a step.
        {10, 10, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases)
        for (int step = 0; step < trialStepCount; ++step) {
            const TrialStep s = trialStep(step, c.frameWidth, c.frameHeight);
            EXPECT_EQ(s.width, c.steps[step].width) << c.frameWidth << " step " << step;
            EXPECT_EQ(s.height, c.steps[step].height) << c.frameWidth << " step " << step;
        }
}

TEST(PageTrial, VerdictsAtEachStep)
{
    struct Case {
        const char* what;
        int step, attempt;
        double stepSeconds, firstSeconds;
        TrialVerdict verdict;
    };
    // 800 x 600: steps of 1, 12, 108, 1850 and 30000 pixels; the last attempt, so none is
    // again.
    const Case cases[] = {
        {"1 pixel in 0.16 s: 12 would take at most 1.92 s", 0, 2, 0.16, 0.16,
         TrialVerdict::nextStep},
        {"1 pixel in 1.7 s, a loop of 10^8 steps", 0, 2, 1.7, 1.7, TrialVerdict::dropped},
        {"12 pixels in 0.2 s: 108 would take at most 1.8 s", 1, 2, 0.2, 0.001,
         TrialVerdict::nextStep},
        {"12 pixels in 0.25 s: 108 could take 2.25 s", 1, 2, 0.25, 0.001, TrialVerdict::dropped},
        {"108 pixels in 0.1 s: 1850 at most 1.7 s", 2, 2, 0.1, 0.001, TrialVerdict::nextStep},
        {"108 pixels in 0.12 s: 1850 could take 2.1 s", 2, 2, 0.12, 0.001, TrialVerdict::dropped},
        {"1850 pixels in 0.12 s: 30000 at most 1.95 s", 3, 2, 0.12, 0.001, TrialVerdict::nextStep},
        {"1850 pixels in 0.13 s: 30000 could take 2.1 s", 3, 2, 0.13, 0.001, TrialVerdict::dropped},
        {"60 ms of pixels beyond the first step: a frame of 0.96 s", 4, 2, 0.061, 0.001,
         TrialVerdict::draws},
        {"130 ms of pixels beyond the first step: a frame of 2.08 s", 4, 2, 0.131, 0.001,
         TrialVerdict::dropped},
        // 50 ms whatever the pixels: the vertices' or the calls' cost, not grown with them.
        {"a fixed 50 ms", 4, 2, 0.05, 0.05, TrialVerdict::draws},
        {"a first step over 2 s on its own", 4, 2, 2.1, 2.1, TrialVerdict::dropped},
        {"the last step quicker than the first", 4, 2, 0.001, 0.003, TrialVerdict::draws},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageTrialVerdict(c.step, c.attempt, c.stepSeconds, c.firstSeconds, 800, 600),
                  c.verdict)
            << c.what;
}

TEST(PageTrial, AShortStepOverItsBoundIsDrawnAgainALongOneIsNot)
{
    struct Case {
        const char* what;
        int attempt;
        double stepSeconds;
        TrialVerdict verdict;
    };
    // 12 pixels (step 1): 108 would take nine times as long; a step under 0.5 s is tried again.
    const Case cases[] = {
        {"0.3 s, first attempt: 2.7 s, a little over", 0, 0.3, TrialVerdict::again},
        {"0.3 s, second attempt", 1, 0.3, TrialVerdict::again},
        {"0.3 s, third attempt", 2, 0.3, TrialVerdict::dropped},
        {"0.6 s, first attempt: too long to try again", 0, 0.6, TrialVerdict::dropped},
        {"0.2 s, first attempt: within", 0, 0.2, TrialVerdict::nextStep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageTrialVerdict(1, c.attempt, c.stepSeconds, 0.001, 800, 600), c.verdict)
            << c.what;
}

}  // namespace
