// Where a picked point lies on its light's curves in the panel: its distance on the
// attenuation curve and its angle off the light's axis on the cone curve, each with the
// term's value there.
#pragma once

#include "lighting/terms.h"

struct CurveMark {
    float along;  // 0 to 1 across the curve's axis, held at its ends
    float at;     // the distance in units, or the angle in degrees
    float value;  // attenuation, or hardCone / softCone
};

// Over an axis of 0 to `farthest` units.
CurveMark attenuationMark(const LightRow& row, float farthest);

// Over an axis of 0 to `widest` degrees off the axis.
CurveMark coneMark(const LightRow& row, float widest);
