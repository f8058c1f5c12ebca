// The meshes: a unit quad with one buffer per attribute, a unit cube with all attributes
// interleaved in one buffer, and a sphere of unit diameter in the cube's record (gpu/sphere.h).
// Attribute locations are shared: 0 position, 1 colour, 2 texture coordinate, 3 normal.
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
    // 0 until buildSphere: a run that never shows the sphere makes no call for it.
    GLuint sphereVao;
    GLuint sphereVertexBuffer;
    GLuint sphereIndexBuffer;
};

constexpr GLsizei quadIndexCount = 6;
constexpr GLsizei cubeIndexCount = 36;

// The quad and the cube. Leaves no vertex array and no array buffer bound.
Meshes buildMeshes();
// The sphere's buffers and vertex array in the current context, once: nothing when it has
// them already. Leaves no vertex array and no array buffer bound.
void buildSphere(Meshes& meshes);
// The quad's and the cube's buffers under vertex arrays of the current context, which must
// share objects with the one that built them: a vertex array is the one kind of object
// contexts never share. The sphere is left out, for buildSphere in this context. Leaves no
// vertex array and no array buffer bound.
Meshes shareMeshes(const Meshes& built);
// Every object, the sphere's only when it was built.
void deleteMeshes(const Meshes& meshes);
void deleteSphere(const Meshes& meshes);
