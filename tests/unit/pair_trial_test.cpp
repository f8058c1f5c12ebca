// The frame an edited pair's trial predicts, and the window's recent frames it scales.
#include <gtest/gtest.h>

#include "app/pair_trial.h"

namespace {

TEST(PairTrial, TheWindowsFrameIsScaledByTheNewPairsTimeOverTheGoodPairs)
{
    struct Case {
        const char* name;
        TrialTurns turns;
        double windowFrame, share, predicted;
    };
    const Case cases[] = {
        {"twice the time", {0.002, 0.001}, 0.004, 1.0 / 16, 0.008},
        {"the same", {0.001, 0.001}, 0.004, 1.0 / 16, 0.004},
        // Load that slows both turns alike cancels out.
        {"loaded", {0.020, 0.010}, 0.004, 1.0 / 16, 0.008},
        {"far slower", {1.0, 0.0005}, 0.004, 1.0 / 256, 8.0},
        {"quicker", {0.0005, 0.001}, 0.004, 1.0 / 16, 0.002},
        // With no good pair, the region's share of the frame scales the new pair's time.
        {"alone", {0.01, 0}, 0.004, 1.0 / 256, 2.56},
        {"alone, no share", {0.01, 0}, 0.004, 0, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(predictedFrameSeconds(c.turns, c.windowFrame, c.share), c.predicted, 1e-9)
            << c.name;
}

TEST(PairTrial, TheWindowsFrameIsTheQuickestOfTheLatestThirtyTwo)
{
    FrameTimes times{};
    EXPECT_EQ(quickestRecentFrame(times), 0);
    noteFrame(times, 10.0);
    EXPECT_EQ(quickestRecentFrame(times), 0) << "one clock reading is no frame";
    noteFrame(times, 10.5);
    EXPECT_DOUBLE_EQ(quickestRecentFrame(times), 0.5);
    // A quick frame, then 32 slower ones push it out of the ring.
    noteFrame(times, 10.501);
    EXPECT_NEAR(quickestRecentFrame(times), 0.001, 1e-9);
    double now = 10.501;
    for (int frame = 0; frame < 31; ++frame)
        noteFrame(times, now += 0.004);
    EXPECT_NEAR(quickestRecentFrame(times), 0.001, 1e-9) << "still in the ring";
    noteFrame(times, now += 0.004);
    EXPECT_NEAR(quickestRecentFrame(times), 0.004, 1e-9);
}

}  // namespace
