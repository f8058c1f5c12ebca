// processInput against the real window with the clock pinned: the frame timing it keeps.
// The hidden test window receives no key events, so no arrow key is down and the camera
// stays where it is; the flight itself is covered by the camera's unit tests.
#include <gtest/gtest.h>

#include "gl/gl_test_env.h"
#include "scene/camera.h"
#include "scene/clock.h"

namespace {

double pinnedSeconds = 0;
double pinnedClock() { return pinnedSeconds; }

class ProcessInputTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        readClock = pinnedClock;
        frameTiming = {0, 0};
    }

    SavedProgramState saved;
};

TEST_F(ProcessInputTest, FirstFrameSpansTheClockSinceStartThenFrameToFrame)
{
    const Vec3 start = camera.position;
    struct Frame {
        double clock;
        float deltaTime;
    };
    const Frame frames[] = {{2.5, 2.5}, {2.625, 0.125}, {2.625, 0}, {4, 1.375}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.clock);
        pinnedSeconds = f.clock;
        processInput(testWindow());
        EXPECT_EQ(frameTiming.deltaTime, f.deltaTime);
        EXPECT_EQ(frameTiming.lastFrame, static_cast<float>(f.clock));
        EXPECT_EQ(camera.position.x, start.x);
        EXPECT_EQ(camera.position.y, start.y);
        EXPECT_EQ(camera.position.z, start.z);
    }
}

}  // namespace
