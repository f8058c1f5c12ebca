// The frame an edited pair's trial predicts, and the window's recent frames it scales.
#include <gtest/gtest.h>

#include "app/pair_trial.h"

namespace {

TEST(PairTrial, TheFrameIsTheWindowsScaledByTheNewPairsTimeOverTheGoodPairs)
{
    struct Case {
        TrialTurns turns;
        double windowFrame, share, predicted;
    };
    const Case cases[] = {
        {{0.002, 0.001}, 0.004, 1.0 / 256, 0.008},  // twice the good pair's cost
        {{0.001, 0.001}, 0.004, 1.0 / 256, 0.004},
        // Load that slows both turns alike cancels out.
        {{0.020, 0.010}, 0.004, 1.0 / 256, 0.008},
        {{1.0, 0.0005}, 0.004, 1.0, 8.0},
        // With no good pair, the region's share of the frame scales the new pair's time.
        {{0.01, 0}, 0.004, 1.0 / 256, 2.56},
        {{0.01, 0}, 0.004, 0, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(predictedFrameSeconds(c.turns, c.windowFrame, c.share), c.predicted)
            << c.turns.newSeconds << " against " << c.turns.goodSeconds;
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
