// The scene's pause: the scene's time at clock readings after a run of pauses and resumes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "scene/clock.h"

namespace {

TEST(ScenePause, TheSceneStandsWhilePausedAndGoesOnFromWhereItStood)
{
    using Step = std::pair<bool, double>;  // paused or not, at the clock reading
    struct Case {
        std::vector<Step> steps;
        double clock;
        double scene;
    } cases[] = {
        {{}, 7.25, 7.25},
        {{{true, 2}}, 2, 2},
        {{{true, 2}}, 9, 2},
        {{{true, 2}, {false, 5}}, 5, 2},
        {{{true, 2}, {false, 5}}, 6.5, 3.5},
        {{{true, 2}, {false, 5}, {true, 8}, {false, 10}}, 11, 6},
        // Asking twice for the state it is in is no second pause or resume.
        {{{true, 2}, {true, 4}, {false, 5}, {false, 9}}, 10, 7},
        {{{false, 3}}, 4, 4},
    };
    for (const Case& c : cases) {
        ScenePause pause{false, 0, 0};
        for (const Step& s : c.steps)
            setScenePaused(pause, s.first, s.second);
        EXPECT_EQ(sceneTime(pause, c.clock), c.scene)
            << c.steps.size() << " steps, clock " << c.clock;
    }
}

}  // namespace
