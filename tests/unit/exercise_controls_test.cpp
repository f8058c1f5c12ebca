// The controls an open exercise sets, on the desktop's panel and the page alike: what its
// state names, start-up's for the rest, so the view is the frame its check draws; and the
// learner's given back at its close with the keys held then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exercise_controls.h"

namespace {

// A learner far from start-up in every control an exercise sets or keeps.
ControlState farLearner()
{
    ControlState c = startControls();
    c.shiftHeld = true;
    c.renderingType = 12;
    c.selectedLightType = 2;
    c.meshToggle = 2;
    c.materialToggle = 1;
    c.backgroundIndex = 3;
    c.ambientIntensity = 0.7f;
    c.specularShinyness = 256;
    c.specularShiny_log = 8;
    c.firstMouse = false;
    c.lastX = 12;
    c.lastY = 34;
    c.wipeToggle = wipeOfTypes;
    c.wipeLeftType = 3;
    c.wipeRightType = 4;
    c.wipeLinePercent = 15;
    return c;
}

std::vector<Exercise> lessonExercises()
{
    std::vector<std::string> refusals;
    std::vector<Exercise> read = readExerciseFolder(QUORVALIGHT_ASSETS_DIR "/exercises", refusals);
    EXPECT_TRUE(refusals.empty());
    return read;
}

}  // namespace

TEST(ExerciseControls, TheStateNamesItsValuesStartUpTheRestAndTheViewIsTheChecksFrame)
{
    std::vector<ExerciseState> states;
    for (const Exercise& e : lessonExercises())
        states.push_back(e.state);
    ASSERT_FALSE(states.empty());
    ExerciseState quad;
    quad.renderingType = 12;
    quad.meshToggle = 0;
    quad.materialToggle = 1;
    quad.selectedLightType = 0;
    states.push_back(quad);

    for (const ControlState& learner : {startControls(), farLearner()}) {
        for (const ExerciseState& state : states) {
            SCOPED_TRACE("type " + std::to_string(state.renderingType) + ", learner's type " +
                         std::to_string(learner.renderingType));
            const ControlState c = exerciseControls(learner, state);
            const FrameSettings seen = frameSettings(c);
            const FrameSettings checked = exerciseSettings(state);
            EXPECT_EQ(seen.wireframeHeld, checked.wireframeHeld);
            EXPECT_EQ(seen.backgroundIndex, checked.backgroundIndex);
            EXPECT_EQ(seen.meshToggle, checked.meshToggle);
            EXPECT_EQ(seen.renderingType, checked.renderingType);
            EXPECT_EQ(seen.selectedLightType, checked.selectedLightType);
            EXPECT_EQ(seen.specularShinyness, checked.specularShinyness);
            EXPECT_EQ(seen.materialToggle, checked.materialToggle);
            EXPECT_EQ(seen.renderingType, state.renderingType);
            // The exponent's step where the wheel takes it on, start-up's with its exponent.
            EXPECT_EQ(c.specularShiny_log, startControls().specularShiny_log);
            EXPECT_EQ(c.wipeToggle, wipeOff);
            // What changes no picture, or is the learner's hand, stays.
            EXPECT_EQ(c.shiftHeld, learner.shiftHeld);
            EXPECT_EQ(c.ambientIntensity, learner.ambientIntensity);
            EXPECT_EQ(c.firstMouse, learner.firstMouse);
            EXPECT_EQ(c.lastX, learner.lastX);
            EXPECT_EQ(c.lastY, learner.lastY);
            EXPECT_EQ(c.wipeLeftType, learner.wipeLeftType);
            EXPECT_EQ(c.wipeRightType, learner.wipeRightType);
            EXPECT_EQ(c.wipeLinePercent, learner.wipeLinePercent);
        }
    }
}

TEST(ExerciseControls, CloseGivesTheLearnersBackWithTheKeysHeldNow)
{
    const ControlState kept = farLearner();
    ExerciseState state;
    ControlState now = exerciseControls(kept, state);
    // While it was open: R and E pressed, Shift let go, P and Ctrl held.
    now.renderingType = 2;
    now.backgroundIndex = 1;
    now.shiftHeld = false;
    now.wireframeHeld = true;
    now.ctrlHeld = true;

    const ControlState c = controlsGivenBack(kept, now);
    EXPECT_TRUE(c.wireframeHeld);
    EXPECT_FALSE(c.shiftHeld);
    EXPECT_FALSE(c.altHeld);
    EXPECT_TRUE(c.ctrlHeld);
    EXPECT_EQ(c.renderingType, kept.renderingType);
    EXPECT_EQ(c.meshToggle, kept.meshToggle);
    EXPECT_EQ(c.materialToggle, kept.materialToggle);
    EXPECT_EQ(c.selectedLightType, kept.selectedLightType);
    EXPECT_EQ(c.backgroundIndex, kept.backgroundIndex);
    EXPECT_EQ(c.specularShinyness, kept.specularShinyness);
    EXPECT_EQ(c.specularShiny_log, kept.specularShiny_log);
    EXPECT_EQ(c.wipeToggle, kept.wipeToggle);
}
