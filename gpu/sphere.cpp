// The UV sphere's records and indices.
#include "gpu/sphere.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

int recordAt(int stack, int slice) { return stack * (sphereSlices + 1) + slice; }

// The cube's corner colours (face 0's records), each weighted by how near (u, t) lies to the
// corner's texture coordinate.
void blendCornerColours(double u, double t, float* colour)
{
    double rgb[3] = {0, 0, 0};
    for (int corner = 0; corner < 4; ++corner) {
        const float* record = &cubeVertices[corner * cubeFloatsPerVertex];
        const double weight = (record[6] > 0.5f ? u : 1 - u) * (record[7] > 0.5f ? t : 1 - t);
        for (int c = 0; c < 3; ++c)
            rgb[c] += weight * record[3 + c];
    }
    for (int c = 0; c < 3; ++c)
        colour[c] = static_cast<float>(rgb[c]);
}

}  // namespace

void makeSphere(SphereData& out)
{
    for (int stack = 0; stack <= sphereStacks; ++stack) {
        const double polar = pi * stack / sphereStacks;
        const bool pole = stack == 0 || stack == sphereStacks;
        // Exactly on the axis at the poles, where sin(pi) would leave a stray 1e-16.
        const double ringRadius = pole ? 0.0 : std::sin(polar);
        const double y = pole ? (stack == 0 ? 1.0 : -1.0) : std::cos(polar);
        const double t = 1.0 - static_cast<double>(stack) / sphereStacks;
        for (int slice = 0; slice <= sphereSlices; ++slice) {
            // A pole's last record, which no triangle uses, ends its ring at 1 as the others do.
            const double s = pole && slice < sphereSlices
                                 ? (slice + 0.5) / sphereSlices
                                 : static_cast<double>(slice) / sphereSlices;
            // s = 0.5 faces +z; s grows toward +x there, so the picture reads unmirrored.
            const double longitude = 2 * pi * (s - 0.5);
            const float normal[3] = {static_cast<float>(ringRadius * std::sin(longitude)),
                                     static_cast<float>(y),
                                     static_cast<float>(ringRadius * std::cos(longitude))};
            float* record = &out.vertices[recordAt(stack, slice) * cubeFloatsPerVertex];
            for (int c = 0; c < 3; ++c) {
                record[c] = 0.5f * normal[c];
                record[8 + c] = normal[c];
            }
            blendCornerColours((1 - std::cos(2 * pi * s)) / 2, t, record + 3);
            record[6] = static_cast<float>(s);
            record[7] = static_cast<float>(t);
        }
    }

    // Corners of a band's quad: a and d on the upper latitude, b and c below them, d and c
    // one slice east. Seen from outside a, b, c and a, c, d turn counter-clockwise.
    GLuint* index = out.indices;
    for (int stack = 0; stack < sphereStacks; ++stack)
        for (int slice = 0; slice < sphereSlices; ++slice) {
            const GLuint a = recordAt(stack, slice), b = recordAt(stack + 1, slice);
            const GLuint c = recordAt(stack + 1, slice + 1), d = recordAt(stack, slice + 1);
            // At a pole two corners meet: one triangle, through the pole record of this slice.
            if (stack != sphereStacks - 1) {
                *index++ = a;
                *index++ = b;
                *index++ = c;
            }
            if (stack != 0) {
                *index++ = a;
                *index++ = stack == sphereStacks - 1 ? b : c;
                *index++ = d;
            }
        }
}
