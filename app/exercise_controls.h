// The controls while an exercise holds the scene, shared by the desktop's panel and the page:
// what opening one sets, and what closing it gives back.
#pragma once

#include "app/control_state.h"
#include "exercises/exercise.h"

// The learner's controls with the exercise's state set: what the state names is the
// exercise's, what it leaves out is start-up's (theme, exponent, no wipe), so the view is
// the frame the check draws. The keys held, the mouse and the wipe's sides stay.
ControlState exerciseControls(const ControlState& learner, const ExerciseState& state);

// The controls `kept` at the exercise's opening, given back at its close with the keys held
// `now`, which are still held.
ControlState controlsGivenBack(const ControlState& kept, const ControlState& now);
