// The controls an open exercise sets and its close gives back.
#include "app/exercise_controls.h"

ControlState exerciseControls(const ControlState& learner, const ExerciseState& state)
{
    const ControlState start = startControls();
    ControlState c = learner;
    c.renderingType = state.renderingType;
    c.meshToggle = state.meshToggle;
    c.materialToggle = state.materialToggle;
    c.selectedLightType = state.selectedLightType;
    c.backgroundIndex = start.backgroundIndex;
    c.specularShinyness = start.specularShinyness;
    c.specularShiny_log = start.specularShiny_log;
    c.wipeToggle = start.wipeToggle;
    return c;
}

ControlState controlsGivenBack(const ControlState& kept, const ControlState& now)
{
    ControlState c = kept;
    c.wireframeHeld = now.wireframeHeld;
    c.shiftHeld = now.shiftHeld;
    c.altHeld = now.altHeld;
    c.ctrlHeld = now.ctrlHeld;
    return c;
}
