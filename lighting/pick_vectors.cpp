// The picked point's vectors from its breakdown's own rows: one copy of r and h, the terms'.
#include "lighting/pick_vectors.h"

#include <algorithm>
#include <cmath>

// Far apart in hue, and none the grey or the yellow of the lesson's own pictures.
const std::array<PickVectorKey, pickVectorCount> pickVectorKeys = {{
    {"n", "the normal used", {0.2f, 0.4f, 1.0f}},
    {"v", "to the eye", {0.1f, 0.9f, 0.2f}},
    {"l", "to the chosen light", {1.0f, 0.9f, 0.1f}},
    {"r", "reflect(-l, n), Phong's", {1.0f, 0.15f, 0.1f}},
    {"h", "normalize(l + v), Blinn-Phong's", {0.9f, 0.2f, 0.9f}},
}};

PickVectors pickVectors(const Breakdown& b, int light)
{
    const LightRow& row = b.rows[size_t(std::clamp(light, 0, lightCount - 1))];
    PickVectors p{};
    p.point = b.surface.position;
    p.directions = {normalize(b.surface.normal), normalize(b.v), normalize(row.l), normalize(row.r),
                    normalize(row.h)};
    return p;
}

Vec3 pickVectorTip(const PickVectors& p, PickVector which)
{
    return p.point + p.directions[size_t(which)] * pickVectorLength;
}

namespace {

float degreesBetween(Vec3 a, Vec3 b)
{
    return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

}  // namespace

PickAngles pickAngles(const PickVectors& p)
{
    const auto& d = p.directions;
    const auto at = [&](PickVector w) { return d[size_t(w)]; };
    return {degreesBetween(at(PickVector::n), at(PickVector::l)),
            degreesBetween(at(PickVector::n), at(PickVector::v)),
            degreesBetween(at(PickVector::r), at(PickVector::v)),
            degreesBetween(at(PickVector::n), at(PickVector::h))};
}

void pickVectorVertices(const PickVectors& p, PickVectorVertices& out)
{
    size_t k = 0;
    const auto put = [&](Vec3 at, Vec3 colour) {
        for (float f : {at.x, at.y, at.z, colour.x, colour.y, colour.z})
            out[k++] = f;
    };
    for (int i = 0; i < pickVectorCount; ++i) {
        put(p.point, pickVectorKeys[size_t(i)].colour);
        put(pickVectorTip(p, PickVector(i)), pickVectorKeys[size_t(i)].colour);
    }
    for (int i = 0; i < pickVectorCount; ++i)
        put(pickVectorTip(p, PickVector(i)), pickVectorKeys[size_t(i)].colour);
}
