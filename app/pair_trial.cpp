// The frame an edited pair's trial predicts, and the window's recent frames.
#include "app/pair_trial.h"

#include <algorithm>

const char droppedPairLine[] =
    "Shader pair dropped: a frame with it would take over 2 s; the last good pair draws on";

double predictedFrameSeconds(const TrialTurns& turns, double windowFrameSeconds, double regionShare)
{
    if (turns.goodSeconds <= 0)
        return regionShare > 0 ? turns.newSeconds / regionShare : turns.newSeconds;
    return turns.newSeconds / turns.goodSeconds * windowFrameSeconds;
}

void noteFrame(FrameTimes& times, double now)
{
    constexpr int size = sizeof times.seconds / sizeof times.seconds[0];
    if (times.lastAt > 0 && times.skip > 0)
        --times.skip;
    else if (times.lastAt > 0) {
        times.seconds[times.next] = now - times.lastAt;
        times.next = (times.next + 1) % size;
        times.held = std::min(times.held + 1, size);
    }
    times.lastAt = now;
}

double quickestRecentFrame(const FrameTimes& times)
{
    double quickest = 0;
    for (int i = 0; i < times.held; ++i)
        if (i == 0 || times.seconds[i] < quickest)
            quickest = times.seconds[i];
    return quickest;
}
