// The two meshes: a unit quad with one buffer per attribute and a unit cube with all
// attributes interleaved in one buffer. Attribute locations are shared: 0 position,
// 1 colour, 2 texture coordinate, 3 normal.
#pragma once

#include "gpu/gl.h"

extern const float quadPositions[12];
extern const float quadColors[12];
extern const float quadTexCoords[8];
extern const float quadNormals[12];
extern const GLuint quadIndices[6];

constexpr int cubeFloatsPerVertex = 11;  // position 3, colour 3, texcoord 2, normal 3
extern const float cubeVertices[24 * cubeFloatsPerVertex];
extern const GLuint cubeIndices[36];

struct Meshes {
    GLuint quadVao;
    GLuint quadPositionBuffer;
    GLuint quadColorBuffer;
    GLuint quadTexCoordBuffer;
    GLuint quadNormalBuffer;
    GLuint quadIndexBuffer;
    GLuint cubeVao;
    GLuint cubeVertexBuffer;
    GLuint cubeIndexBuffer;
};

constexpr GLsizei quadIndexCount = 6;
constexpr GLsizei cubeIndexCount = 36;

// Leaves no vertex array and no array buffer bound.
Meshes buildMeshes();
// The same buffers under vertex arrays of the current context, which must share objects with
// the one that built them: a vertex array is the one kind of object contexts never share.
// Leaves no vertex array and no array buffer bound.
Meshes shareMeshes(const Meshes& built);
void deleteMeshes(const Meshes& meshes);
