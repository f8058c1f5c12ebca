// The sphere's vertex data: a UV sphere of unit diameter centred at the origin, in the cube's
// interleaved record (position, colour, texture coordinate, normal), so that it binds at the
// same attribute locations. A plain function over fixed arrays; the vertex array is mesh.h's.
#pragma once

#include "gpu/gl.h"
#include "gpu/mesh.h"

// Enough that the outline of the nearest sphere at the start, some 190 pixels across, strays
// about a fifth of a pixel from a circle; few enough that the drawing thread's time a frame,
// where llvmpipe shades the vertices, stays under 2 ms (64 by 32 took 5.5 ms).
constexpr int sphereStacks = 24;  // bands of latitude, from the north pole (+y) to the south
constexpr int sphereSlices = 48;  // bands of longitude, round the y axis

// A ring of sphereSlices + 1 records a latitude, the first and last of a ring at the same place
// with s 0 and 1, so that the picture's seam is a seam of records and not of a triangle.
constexpr int sphereVertexCount = (sphereStacks + 1) * (sphereSlices + 1);
// Two triangles a band between latitudes, one where the band meets a pole.
constexpr GLsizei sphereIndexCount = 6 * sphereSlices * (sphereStacks - 1);

struct SphereData {
    float vertices[sphereVertexCount * cubeFloatsPerVertex];
    GLuint indices[sphereIndexCount];
};

// Record (stack, slice) at index stack * (sphereSlices + 1) + slice: the normal points from
// the centre at latitude stack and longitude slice, the position is half of it; s runs from
// 0 to 1 eastward round the y axis with s = 0.5 facing +z, t from 1 at the north pole to 0 at
// the south (on a pole, s is that of the slice's middle, where its one triangle meets the
// pole). The colour blends the cube's four corner colours over t and the distance round from
// the seam, so that it is continuous across the seam. Every triangle winds counter-clockwise
// seen from outside.
void makeSphere(SphereData& out);
