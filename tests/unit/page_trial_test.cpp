// The page's trial of an edited pair: the steps' sizes, and what each step's turns of the
// new pair and the good pair say of the next step and of the whole frame.
#include <gtest/gtest.h>

#include <vector>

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

TEST(PageTrial, StepsDrawAboutThePixelOfTheMeshesNearestTheCentre)
{
    // 8 x 6, the background (10, 20, 30) but where a case paints a mesh's pixel (200, 0, 0).
    const unsigned char background[3] = {10, 20, 30};
    struct Case {
        const char* what;
        std::vector<TrialRect> painted;
        TrialRect pixel;
    };
    const Case cases[] = {
        {"no mesh: the centre", {}, {4, 3, 1, 1}},
        {"one in a corner", {{0, 5, 1, 1}}, {0, 5, 1, 1}},
        {"the nearer of two", {{0, 0, 1, 1}, {5, 4, 1, 1}}, {5, 4, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < 8 * 6; ++i)
            rgba.insert(rgba.end(), {background[0], background[1], background[2], 255});
        for (const TrialRect& p : c.painted)
            rgba[4 * (p.y * 8 + p.x)] = 200;
        const TrialRect got = coveredPixel(rgba.data(), 8, 6, background);
        EXPECT_EQ(got.x, c.pixel.x) << c.what;
        EXPECT_EQ(got.y, c.pixel.y) << c.what;
    }

    struct RectCase {
        const char* what;
        TrialStep size;
        TrialRect pixel, rect;
    };
    const TrialStep target = {200, 150};
    const RectCase rects[] = {
        {"one pixel on the pixel", {1, 1}, {70, 40, 1, 1}, {70, 40, 1, 1}},
        {"about it", {12, 9}, {70, 40, 1, 1}, {64, 36, 12, 9}},
        {"held within at the corner", {12, 9}, {2, 148, 1, 1}, {0, 141, 12, 9}},
        {"the whole target", {200, 150}, {199, 0, 1, 1}, {0, 0, 200, 150}},
    };
    for (const RectCase& c : rects) {
        const TrialRect r = stepRect(c.size, c.pixel, target);
        EXPECT_EQ(r.x, c.rect.x) << c.what;
        EXPECT_EQ(r.y, c.rect.y) << c.what;
        EXPECT_EQ(r.width, c.rect.width) << c.what;
        EXPECT_EQ(r.height, c.rect.height) << c.what;
    }
}

TEST(PageTrial, VerdictsFromTheTurnsAndTheCanvasFrame)
{
    struct Case {
        const char* what;
        int step, turn;
        TrialTurns best;
        double canvasFrame;
        TrialVerdict verdict;
    };
    // 800 x 600: steps of 1, 12, 108, 1850 and 30000 pixels.
    const Case cases[] = {
        {"as costly as the good pair, one pixel",
         0,
         2,
         {0.004, 0.004},
         0.05,
         TrialVerdict::nextStep},
        {"a loop of 10^8 steps on one pixel, at its first turn",
         0,
         0,
         {1.7, 0.004},
         0.05,
         TrialVerdict::dropped},
        // Load that slows both turns alike cancels out: 0.3 s grown nine times alone would
        // pass 2 s.
        {"both turns slowed alike", 1, 2, {0.3, 0.29}, 0.05, TrialVerdict::nextStep},
        {"12 pixels 0.22 s beyond the good pair's: 108 within 2 s",
         1,
         2,
         {0.23, 0.01},
         0.05,
         TrialVerdict::nextStep},
        {"12 pixels 0.24 s beyond the good pair's: 108 over 2 s",
         1,
         2,
         {0.25, 0.01},
         0.05,
         TrialVerdict::dropped},
        {"1850 pixels 0.11 s beyond: 30000 within 2 s",
         3,
         2,
         {0.12, 0.01},
         0.05,
         TrialVerdict::nextStep},
        {"1850 pixels 0.13 s beyond: 30000 over 2 s",
         3,
         2,
         {0.14, 0.01},
         0.05,
         TrialVerdict::dropped},
        {"ten times the good pair over a 16th: 0.5 s by the ratio, 1.5 s by the time beyond",
         4,
         2,
         {0.1, 0.01},
         0.05,
         TrialVerdict::draws},
        {"fifty times the good pair, a frame of 2.5 s",
         4,
         2,
         {0.5, 0.01},
         0.05,
         TrialVerdict::dropped},
        {"ten times the good pair on a canvas of 0.25 s frames",
         4,
         2,
         {0.1, 0.01},
         0.25,
         TrialVerdict::dropped},
        {"quicker than the good pair", 4, 2, {0.005, 0.01}, 0.05, TrialVerdict::draws},
        // The good pair's turn long with the page's wait on its fences: the ratio says little,
        // the 16th's time beyond it grown sixteen times says the frame.
        {"0.05 s beyond a slow good turn over a 16th",
         4,
         2,
         {0.15, 0.1},
         0.05,
         TrialVerdict::draws},
        {"0.2 s beyond a slow good turn over a 16th",
         4,
         2,
         {0.3, 0.1},
         0.05,
         TrialVerdict::dropped},
        // No canvas frame yet: the time beyond the good pair's alone, grown to the next step
        // or, over the 16th, sixteen times.
        {"no frame, as costly as the good pair, one pixel",
         0,
         0,
         {0.004, 0.004},
         0,
         TrialVerdict::nextStep},
        {"no frame, a loop of 10^8 steps on one pixel",
         0,
         0,
         {1.7, 0.004},
         0,
         TrialVerdict::dropped},
        {"no frame, 0.1 s over a 16th", 4, 2, {0.1, 0.01}, 0, TrialVerdict::draws},
        {"no frame, 0.2 s over a 16th", 4, 2, {0.2, 0.01}, 0, TrialVerdict::dropped},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageTrialVerdict(c.step, c.turn, c.best, c.canvasFrame, 800, 600), c.verdict)
            << c.what;
}

TEST(PageTrial, AShortStepOverItsBoundIsDrawnAgainALongOneIsNot)
{
    struct Case {
        const char* what;
        int turn;
        double newSeconds, goodSeconds;
        TrialVerdict verdict;
    };
    // 12 pixels (step 1): 108 would take nine times the new pair's time beyond the good
    // pair's; a step under 0.5 s beyond it is tried again.
    const Case cases[] = {
        {"0.3 s, first turn: 2.6 s, a little over", 0, 0.3, 0.01, TrialVerdict::again},
        {"0.3 s, second turn", 1, 0.3, 0.01, TrialVerdict::again},
        {"0.3 s, third turn", 2, 0.3, 0.01, TrialVerdict::dropped},
        {"0.6 s, first turn: too long to try again", 0, 0.6, 0.01, TrialVerdict::dropped},
        // A fresh context's first turns wait long on their fences, the good pair's too.
        {"0.55 s after a good turn of 0.15 s", 0, 0.55, 0.15, TrialVerdict::again},
        {"0.2 s, first turn: within", 0, 0.2, 0.01, TrialVerdict::nextStep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageTrialVerdict(1, c.turn, {c.newSeconds, c.goodSeconds}, 0.05, 800, 600),
                  c.verdict)
            << c.what;
}

}  // namespace
