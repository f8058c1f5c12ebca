// Where a picked point lies on its light's curves in the panel: its distance on the
// attenuation curve, its angle off the light's axis on the cone curve, and on the specular
// curve the angle its highlight's dot product is the cosine of, each with the term's value
// there.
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

// The specular curve: the highlight's term against the angle between r and v (Phong) or n and
// h (Blinn-Phong), from 0 to 90 degrees, at the exponent `shininess`.
constexpr int specularSamples = 91;
constexpr float specularDegrees = 90;
void specularCurve(Highlight highlight, float shininess, float (&out)[specularSamples]);

// Over an axis of 0 to `widest` degrees.
CurveMark specularMark(const LightRow& row, float widest);
