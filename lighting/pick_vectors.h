// The vectors at a picked point, as the learner sees them drawn over the picture: the normal n,
// the direction to the eye v, and for one chosen light l, Phong's r and Blinn-Phong's h, each a
// short line from the point with a mark at its tip; and the angles between them that the terms
// take their dot products of.
#pragma once

#include <array>

#include "lighting/breakdown.h"

enum class PickVector { n, v, l, r, h };
constexpr int pickVectorCount = 5;

// A tenth of a cube's side, doubled: long enough to read, short enough to stay by its point.
constexpr float pickVectorLength = 0.2f;

struct PickVectorKey {
    const char* name;
    const char* meaning;
    Vec3 colour;
};
extern const std::array<PickVectorKey, pickVectorCount> pickVectorKeys;

struct PickVectors {
    Vec3 point;
    std::array<Vec3, pickVectorCount> directions;  // unit, by PickVector
};

// The vectors at a lit pick for light `light` (0 to 6).
PickVectors pickVectors(const Breakdown& b, int light);

Vec3 pickVectorTip(const PickVectors& p, PickVector which);

// The angles in degrees between the pairs whose dot products the terms take.
struct PickAngles {
    float nl;  // diffuseTerm's
    float nv;
    float rv;  // phongTerm's
    float nh;  // blinnPhongTerm's
};
PickAngles pickAngles(const PickVectors& p);

// What the GL side draws: a line from the point to each tip, then each tip as a mark, each
// vertex a position and a colour.
constexpr int pickVectorFloatsPerVertex = 6;
constexpr int pickVectorLineVertices = 2 * pickVectorCount;
constexpr int pickVectorVertexCount = pickVectorLineVertices + pickVectorCount;
using PickVectorVertices = std::array<float, pickVectorVertexCount * pickVectorFloatsPerVertex>;
void pickVectorVertices(const PickVectors& p, PickVectorVertices& out);
