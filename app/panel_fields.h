// The desktop panel's fields for the value table and the wipe, drawn with Dear ImGui inside a
// window the caller has begun. A field edits a copy; every change, each number of a value
// being typed among them, goes through the table's setter (setValueNumbers), which keeps it
// within its range, so nothing the learner types reaches the pass unchecked.
#pragma once

#include "app/control_state.h"
#include "app/scene_values.h"

// One entry's field, its help, and the curve beside it where it has one; a field that does
// not count for its light's kind is disabled and says why.
void drawValueField(const AdjustableValue& entry, const ValueTargets& targets);

// The wipe's switch, its two sides and its line.
void drawWipeFields(ControlState& controls);
