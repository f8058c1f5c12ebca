// Mesh data and their vertex arrays.
#include "gpu/mesh.h"

#include <memory>

#include "gpu/sphere.h"

// The quad lies in z = 0. Its triangles wind clockwise seen from +z, the side its
// normals face, so with back-face culling it shows only while its −z side faces the eye.
// clang-format off
const float quadPositions[12] = {
     0.5f,  0.5f, 0,
     0.5f, -0.5f, 0,
    -0.5f, -0.5f, 0,
    -0.5f,  0.5f, 0,
};
// One colour a corner, in quadPositions' corner order: red top right, green bottom right, blue
// bottom left, yellow top left.
const float quadColors[12] = {
    1, 0, 0,
    0, 1, 0,
    0, 0, 1,
    1, 1, 0,
};
// v is 1 on the quad's upper edge, but 0 on the upper edge of the cube's side faces, so one image
// shows opposite ways up on the two meshes.
const float quadTexCoords[8] = {
    1, 1,
    1, 0,
    0, 0,
    0, 1,
};
const float quadNormals[12] = {
    0, 0, 1,
    0, 0, 1,
    0, 0, 1,
    0, 0, 1,
};
// Both triangles share the diagonal from corner 1 to corner 3. Reordering an index triple can flip
// its winding, and with it the side that culling drops.
const GLuint quadIndices[6] = {0, 1, 3, 1, 2, 3};

// position, colour, texture coordinate, normal; four corners a face, faces share none.
const float cubeVertices[24 * cubeFloatsPerVertex] = {
    // face 0: +z
    -0.5f, -0.5f,  0.5f,   0.193f, 0.76f, 0.562f,   0, 1,    0,  0,  1,
     0.5f, -0.5f,  0.5f,   0.031f, 0.274f, 0.019f,   1, 1,    0,  0,  1,
     0.5f,  0.5f,  0.5f,   0.563f, 0.373f, 0.07f,   1, 0,    0,  0,  1,
    -0.5f,  0.5f,  0.5f,   0.439f, 0.992f, 0.698f,   0, 0,    0,  0,  1,
    // face 1: -z
     0.5f, -0.5f, -0.5f,   0.193f, 0.76f, 0.562f,   0, 1,    0,  0, -1,
    -0.5f, -0.5f, -0.5f,   0.031f, 0.274f, 0.019f,   1, 1,    0,  0, -1,
    -0.5f,  0.5f, -0.5f,   0.563f, 0.373f, 0.07f,   1, 0,    0,  0, -1,
     0.5f,  0.5f, -0.5f,   0.439f, 0.992f, 0.698f,   0, 0,    0,  0, -1,
    // face 2: +x
     0.5f, -0.5f,  0.5f,   0.193f, 0.76f, 0.562f,   0, 1,    1,  0,  0,
     0.5f, -0.5f, -0.5f,   0.031f, 0.274f, 0.019f,   1, 1,    1,  0,  0,
     0.5f,  0.5f, -0.5f,   0.563f, 0.373f, 0.07f,   1, 0,    1,  0,  0,
     0.5f,  0.5f,  0.5f,   0.439f, 0.992f, 0.698f,   0, 0,    1,  0,  0,
    // face 3: -x
    -0.5f, -0.5f, -0.5f,   0.193f, 0.76f, 0.562f,   0, 1,   -1,  0,  0,
    -0.5f, -0.5f,  0.5f,   0.031f, 0.274f, 0.019f,   1, 1,   -1,  0,  0,
    -0.5f,  0.5f,  0.5f,   0.563f, 0.373f, 0.07f,   1, 0,   -1,  0,  0,
    -0.5f,  0.5f, -0.5f,   0.439f, 0.992f, 0.698f,   0, 0,   -1,  0,  0,
    // face 4: +y
    -0.5f,  0.5f,  0.5f,   0.193f, 0.76f, 0.562f,   0, 1,    0,  1,  0,
     0.5f,  0.5f,  0.5f,   0.031f, 0.274f, 0.019f,   1, 1,    0,  1,  0,
     0.5f,  0.5f, -0.5f,   0.563f, 0.373f, 0.07f,   1, 0,    0,  1,  0,
    -0.5f,  0.5f, -0.5f,   0.439f, 0.992f, 0.698f,   0, 0,    0,  1,  0,
    // face 5: -y
    -0.5f, -0.5f, -0.5f,   0.193f, 0.76f, 0.562f,   0, 1,    0, -1,  0,
     0.5f, -0.5f, -0.5f,   0.031f, 0.274f, 0.019f,   1, 1,    0, -1,  0,
     0.5f, -0.5f,  0.5f,   0.563f, 0.373f, 0.07f,   1, 0,    0, -1,  0,
    -0.5f, -0.5f,  0.5f,   0.439f, 0.992f, 0.698f,   0, 0,    0, -1,  0,
};
// Counter-clockwise seen from outside.
const GLuint cubeIndices[36] = {
     0,  1,  2,   0,  2,  3,
     4,  5,  6,   4,  6,  7,
     8,  9, 10,   8, 10, 11,
    12, 13, 14,  12, 14, 15,
    16, 17, 18,  16, 18, 19,
    20, 21, 22,  20, 22, 23,
};
// clang-format on

namespace {

GLuint genBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
}

// Describes a tightly packed attribute: 3 components give a stride of 12 bytes, 2 give 8. GL
// records the buffer bound to GL_ARRAY_BUFFER at this moment in the bound vertex array, so both
// must be bound beforehand.
void pointAttribute(GLuint location, GLint components)
{
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE,
                          components * static_cast<GLsizei>(sizeof(float)), nullptr);
    glEnableVertexAttribArray(location);
}

// Fills the buffer and ties it to the location in the bound vertex array. The size is in bytes,
// and the buffer stays bound to GL_ARRAY_BUFFER afterwards.
void uploadAttribute(GLuint location, GLuint buffer, const float* data, GLsizeiptr bytes,
                     GLint components)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
    pointAttribute(location, components);
}

// firstFloat counts floats from the start of a vertex, not bytes: the texture coordinate's 6
// becomes byte offset 24.
void interleavedAttribute(GLuint location, GLint components, int firstFloat)
{
    // 11 floats of 4 bytes: 44 bytes from one vertex to the next.
    const GLsizei stride = cubeFloatsPerVertex * sizeof(float);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(firstFloat * sizeof(float)));
    glEnableVertexAttribArray(location);
}

// The four attributes out of the bound buffer of the cube's interleaved records.
void cubeAttributes()
{
    // Each offset is the sum of the component counts before it: 0, 3, 6, 8. The last attribute
    // ends at 8 + 3 = 11, which must stay equal to cubeFloatsPerVertex.
    interleavedAttribute(0, 3, 0);
    interleavedAttribute(1, 3, 3);
    interleavedAttribute(2, 2, 6);
    interleavedAttribute(3, 3, 8);
}

}  // namespace

Meshes buildMeshes()
{
    Meshes m{};
    glGenVertexArrays(1, &m.quadVao);
    m.quadPositionBuffer = genBuffer();
    m.quadColorBuffer = genBuffer();
    m.quadTexCoordBuffer = genBuffer();
    m.quadNormalBuffer = genBuffer();
    m.quadIndexBuffer = genBuffer();

    glBindVertexArray(m.quadVao);
    // sizeof yields the whole array's bytes, 48 here, because the header declares these arrays
    // with their bounds; a plain pointer would yield only its own size.
    uploadAttribute(0, m.quadPositionBuffer, quadPositions, sizeof quadPositions, 3);
    uploadAttribute(1, m.quadColorBuffer, quadColors, sizeof quadColors, 3);
    uploadAttribute(2, m.quadTexCoordBuffer, quadTexCoords, sizeof quadTexCoords, 2);
    uploadAttribute(3, m.quadNormalBuffer, quadNormals, sizeof quadNormals, 3);
    // The vertex array records the index buffer binding, so it is bound while the array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
    glBindVertexArray(0);

    glGenVertexArrays(1, &m.cubeVao);
    m.cubeVertexBuffer = genBuffer();
    m.cubeIndexBuffer = genBuffer();

    glBindVertexArray(m.cubeVao);
    // Bound before cubeAttributes, which takes its source from this binding.
    glBindBuffer(GL_ARRAY_BUFFER, m.cubeVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof cubeVertices, cubeVertices, GL_STATIC_DRAW);
    cubeAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.cubeIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof cubeIndices, cubeIndices, GL_STATIC_DRAW);
    glBindVertexArray(0);
    // The array buffer binding belongs to the context, not to the vertex array, so it needs
    // clearing separately. The attributes keep the buffers they recorded.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return m;
}

void buildSphere(Meshes& m)
{
    if (m.sphereVao != 0)
        return;
    // 80 kB, made once in the run: too large for the stack, and a thread of its own may
    // build another context's at the same time.
    const auto data = std::make_unique<SphereData>();
    makeSphere(*data);
    glGenVertexArrays(1, &m.sphereVao);
    m.sphereVertexBuffer = genBuffer();
    m.sphereIndexBuffer = genBuffer();

    glBindVertexArray(m.sphereVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.sphereVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof data->vertices, data->vertices, GL_STATIC_DRAW);
    cubeAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.sphereIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof data->indices, data->indices, GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Meshes shareMeshes(const Meshes& built)
{
    Meshes m = built;
    m.sphereVao = m.sphereVertexBuffer = m.sphereIndexBuffer = 0;
    glGenVertexArrays(1, &m.quadVao);
    glBindVertexArray(m.quadVao);
    const GLuint quadBuffers[4] = {m.quadPositionBuffer, m.quadColorBuffer, m.quadTexCoordBuffer,
                                   m.quadNormalBuffer};
    const GLint quadComponents[4] = {3, 3, 2, 3};
    for (GLuint location = 0; location < 4; ++location) {
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffers[location]);
        pointAttribute(location, quadComponents[location]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.quadIndexBuffer);

    glGenVertexArrays(1, &m.cubeVao);
    glBindVertexArray(m.cubeVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.cubeVertexBuffer);
    cubeAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.cubeIndexBuffer);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return m;
}

void deleteMeshes(const Meshes& m)
{
    glDeleteVertexArrays(1, &m.quadVao);
    glDeleteBuffers(1, &m.quadPositionBuffer);
    glDeleteBuffers(1, &m.quadColorBuffer);
    glDeleteBuffers(1, &m.quadTexCoordBuffer);
    glDeleteBuffers(1, &m.quadNormalBuffer);
    glDeleteBuffers(1, &m.quadIndexBuffer);
    glDeleteVertexArrays(1, &m.cubeVao);
    glDeleteBuffers(1, &m.cubeVertexBuffer);
    glDeleteBuffers(1, &m.cubeIndexBuffer);
    if (m.sphereVao != 0)
        deleteSphere(m);
}

void deleteSphere(const Meshes& m)
{
    glDeleteVertexArrays(1, &m.sphereVao);
    glDeleteBuffers(1, &m.sphereVertexBuffer);
    glDeleteBuffers(1, &m.sphereIndexBuffer);
}
