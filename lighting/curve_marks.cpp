// The marks from the breakdown's own rows, so that the mark and the table say the same.
#include "lighting/curve_marks.h"

#include <algorithm>
#include <cmath>

CurveMark attenuationMark(const LightRow& row, float farthest)
{
    return {std::clamp(row.distance / farthest, 0.0f, 1.0f), row.distance, row.attenuation};
}

namespace {

constexpr float degreesPerRadian = 180.0f / 3.14159265f;

float angleOf(float cosine)
{
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * degreesPerRadian;
}

}  // namespace

CurveMark coneMark(const LightRow& row, float widest)
{
    const float degrees = angleOf(row.theta);
    return {std::clamp(degrees / widest, 0.0f, 1.0f), degrees, row.cone};
}

// The lesson's own terms, at vectors that stand the sample's angle apart: for Phong, l along n
// (so that r is n) and v turned off it; for Blinn-Phong, l and v together (so that h is them).
void specularCurve(Highlight highlight, float shininess, float (&out)[specularSamples])
{
    const Vec3 n{0, 0, 1};
    for (int i = 0; i < specularSamples; ++i) {
        const float a =
            specularDegrees * static_cast<float>(i) / (specularSamples - 1) / degreesPerRadian;
        const Vec3 turned{std::sin(a), 0, std::cos(a)};
        out[i] = highlight == Highlight::phong ? phongTerm(n, n, turned, shininess)
                                               : blinnPhongTerm(n, turned, turned, shininess);
    }
}

CurveMark specularMark(const LightRow& row, float widest)
{
    const float degrees = angleOf(row.specularDot);
    return {std::clamp(degrees / widest, 0.0f, 1.0f), degrees, row.specular};
}
