// The marks from the breakdown's own rows, so that the mark and the table say the same.
#include "lighting/curve_marks.h"

#include <algorithm>
#include <cmath>

CurveMark attenuationMark(const LightRow& row, float farthest)
{
    return {std::clamp(row.distance / farthest, 0.0f, 1.0f), row.distance, row.attenuation};
}

CurveMark coneMark(const LightRow& row, float widest)
{
    const float degrees = std::acos(std::clamp(row.theta, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    return {std::clamp(degrees / widest, 0.0f, 1.0f), degrees, row.cone};
}
