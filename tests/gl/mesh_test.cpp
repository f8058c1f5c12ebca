// The meshes as the driver holds them: buffer contents against the vertex tables, the
// sphere's records against the shape they must make, sizes and usage, every attribute
// pointer and index binding, the state left bound, the deletion, and the winding seen
// through a rendered frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gl/gl_test_env.h"
#include "gpu/mesh.h"
#include "gpu/sphere.h"

namespace {

// The vertex tables, written out here rather than taken from the production arrays.
struct V3 {
    float x, y, z;
};
struct V2 {
    float s, t;
};

// Groups a corner's attributes for reading only. The mesh keeps each attribute in a buffer of its
// own, so BuffersHoldTheTables splits these records into four arrays.
struct QuadVertex {
    V3 position, colour;
    V2 texCoord;
    V3 normal;
};
const QuadVertex quadTable[4] = {
    {{0.5f, 0.5f, 0}, {1, 0, 0}, {1, 1}, {0, 0, 1}},
    {{0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0}, {0, 0, 1}},
    {{-0.5f, -0.5f, 0}, {0, 0, 1}, {0, 0}, {0, 0, 1}},
    {{-0.5f, 0.5f, 0}, {1, 1, 0}, {0, 1}, {0, 0, 1}},
};
// Both triangles run clockwise seen from +z: corners 0, 1, 3 go top right, bottom right, top left.
// With GL's default counter-clockwise front face, the quad is therefore a back face from the side
// its normals point to, which QuadShowsItsMinusZSideOnly relies on.
const unsigned quadIndexTable[6] = {0, 1, 3, 1, 2, 3};

// Corners run counter-clockwise seen from outside the cube. For +z they go bottom left, bottom
// right, top right, top left, so the edges' cross product points along the normal.
struct CubeFace {
    V3 normal;
    V3 corners[4];
};
const float h = 0.5f;
// The order of faces and of corners within a face is part of the expectation, because record k of
// the vertex buffer is face k / 4, corner k % 4.
const CubeFace cubeFaces[6] = {
    {{0, 0, 1}, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}},
    {{0, 0, -1}, {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}},
    {{1, 0, 0}, {{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}}},
    {{-1, 0, 0}, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}},
    {{0, 1, 0}, {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}},
    {{0, -1, 0}, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}},
};
// Shared by the six faces: corner i has the same colour and texture coordinate on each of them,
// while position and normal come from CubeFace.
struct CornerLook {
    V3 colour;
    V2 texCoord;
};
const CornerLook cubeCorners[4] = {
    {{0.193f, 0.76f, 0.562f}, {0, 1}},
    {{0.031f, 0.274f, 0.019f}, {1, 1}},
    {{0.563f, 0.373f, 0.07f}, {1, 0}},
    {{0.439f, 0.992f, 0.698f}, {0, 0}},
};

void append(std::vector<float>& out, V3 v) { out.insert(out.end(), {v.x, v.y, v.z}); }
void append(std::vector<float>& out, V2 v) { out.insert(out.end(), {v.s, v.t}); }

// Record k: position, colour, texture coordinate, normal.
std::vector<float> expectedCubeVertices()
{
    std::vector<float> out;
    // Record 13, for example, is face 3 (-x), corner 1, at (-h, -h, h). Each record adds 3 + 3 + 2
    // + 3 = 11 floats, giving 264 floats or 1056 bytes in all.
    for (int k = 0; k < 24; ++k) {
        const CubeFace& face = cubeFaces[k / 4];
        append(out, face.corners[k % 4]);
        append(out, cubeCorners[k % 4].colour);
        append(out, cubeCorners[k % 4].texCoord);
        append(out, face.normal);
    }
    return out;
}

std::vector<unsigned> expectedCubeIndices()
{
    // Each face is split along the diagonal from its first to its third corner, which keeps the
    // corners' winding. Face 1 starts at b = 4 and gives 4, 5, 6 and 4, 6, 7; six faces make 36
    // indices.
    std::vector<unsigned> out;
    for (unsigned b = 0; b < 24; b += 4)
        out.insert(out.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    return out;
}

// Reads the whole buffer back as T, so T must be the type that was stored. The copy-read target is
// used because binding there disturbs neither the array buffer nor the index buffer held by a
// vertex array.
template <typename T> std::vector<T> readBuffer(GLuint buffer)
{
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    std::vector<T> data(size / sizeof(T));
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, size, data.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return data;
}

GLint bufferParameter(GLuint buffer, GLenum name)
{
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint value = 0;
    glGetBufferParameteriv(GL_COPY_READ_BUFFER, name, &value);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return value;
}

class MeshTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        meshes = buildMeshes();
        // Taken straight after the build, before a helper or a test binds something else, so that
        // the values show what buildMeshes itself left bound.
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vaoAfterBuild);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBufferAfterBuild);
    }
    void TearDown() override
    {
        // A test that deletes the meshes itself has to set the flag, or they would be deleted a
        // second time here.
        if (!deleted)
            deleteMeshes(meshes);
        GlTest::TearDown();
    }

    // Seven names, buffers only. BuildLeavesNothingBoundAndDeleteFreesEveryName appends the vertex
    // arrays after them and depends on that count.
    std::vector<GLuint> buffers() const
    {
        return {meshes.quadPositionBuffer, meshes.quadColorBuffer, meshes.quadTexCoordBuffer,
                meshes.quadNormalBuffer,   meshes.quadIndexBuffer, meshes.cubeVertexBuffer,
                meshes.cubeIndexBuffer};
    }

    Meshes meshes{};
    // Starting at -1 keeps a query that wrote nothing from passing as 0, nothing bound.
    GLint vaoAfterBuild = -1, arrayBufferAfterBuild = -1;
    bool deleted = false;
};

TEST_F(MeshTest, BuffersHoldTheTables)
{
    std::vector<float> positions, colours, texCoords, normals;
    for (const QuadVertex& v : quadTable) {
        append(positions, v.position);
        append(colours, v.colour);
        append(texCoords, v.texCoord);
        append(normals, v.normal);
    }
    struct Case {
        const char* name;
        GLuint buffer;
        std::vector<float> floats;
        // Just one of floats and indices is filled in each case; an empty indices selects the
        // float comparison below.
        std::vector<unsigned> indices;
        // Worked out by hand: four corners of three 4-byte floats make 48, of two floats 32, six
        // indices 24, 24 cube records of 44 bytes 1056, and 36 indices 144.
        GLint bytes;
    };
    std::vector<unsigned> quadIndices(std::begin(quadIndexTable), std::end(quadIndexTable));
    const Case cases[] = {
        {"quad positions", meshes.quadPositionBuffer, positions, {}, 48},
        {"quad colours", meshes.quadColorBuffer, colours, {}, 48},
        {"quad texture coordinates", meshes.quadTexCoordBuffer, texCoords, {}, 32},
        {"quad normals", meshes.quadNormalBuffer, normals, {}, 48},
        {"quad indices", meshes.quadIndexBuffer, {}, quadIndices, 24},
        {"cube vertices", meshes.cubeVertexBuffer, expectedCubeVertices(), {}, 1056},
        {"cube indices", meshes.cubeIndexBuffer, {}, expectedCubeIndices(), 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bufferParameter(c.buffer, GL_BUFFER_SIZE), c.bytes);
        EXPECT_EQ(bufferParameter(c.buffer, GL_BUFFER_USAGE), GL_STATIC_DRAW);
        if (c.indices.empty())
            EXPECT_EQ(readBuffer<float>(c.buffer), c.floats);
        else
            EXPECT_EQ(readBuffer<unsigned>(c.buffer), c.indices);
    }
}

TEST_F(MeshTest, VertexArraysPointAtTheirBuffers)
{
    struct Pointer {
        GLint components, stride, offset;
        GLuint buffer;
    };
    struct Case {
        const char* name;
        GLuint vao, indexBuffer;
        Pointer locations[4];
    };
    buildSphere(meshes);
    const Meshes& m = meshes;
    // clang-format off
    const Case cases[] = {
        {"quad", m.quadVao, m.quadIndexBuffer,
         {{3, 12, 0, m.quadPositionBuffer}, {3, 12, 0, m.quadColorBuffer},
          {2, 8, 0, m.quadTexCoordBuffer}, {3, 12, 0, m.quadNormalBuffer}}},
        {"cube", m.cubeVao, m.cubeIndexBuffer,
         {{3, 44, 0, m.cubeVertexBuffer}, {3, 44, 12, m.cubeVertexBuffer},
          {2, 44, 24, m.cubeVertexBuffer}, {3, 44, 32, m.cubeVertexBuffer}}},
        {"sphere", m.sphereVao, m.sphereIndexBuffer,
         {{3, 44, 0, m.sphereVertexBuffer}, {3, 44, 12, m.sphereVertexBuffer},
          {2, 44, 24, m.sphereVertexBuffer}, {3, 44, 32, m.sphereVertexBuffer}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_TRUE(glIsVertexArray(c.vao)) << c.name;
        glBindVertexArray(c.vao);
        GLint indexBuffer = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
        EXPECT_EQ(indexBuffer, static_cast<GLint>(c.indexBuffer)) << c.name;
        for (GLuint location = 0; location < 5; ++location) {
            SCOPED_TRACE(testing::Message() << c.name << " location " << location);
            auto get = [location](GLenum name) {
                GLint value = -1;
                glGetVertexAttribiv(location, name, &value);
                return value;
            };
            if (location == 4) {  // nothing beyond the four attributes
                EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_FALSE);
                continue;
            }
            const Pointer& p = c.locations[location];
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_SIZE), p.components);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_STRIDE), p.stride);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_INTEGER), GL_FALSE);
            EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(p.buffer));
            void* offset = reinterpret_cast<void*>(1);
            glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(offset), static_cast<uintptr_t>(p.offset));
        }
        glBindVertexArray(0);
    }
}

TEST_F(MeshTest, BuildLeavesNothingBoundAndDeleteFreesEveryName)
{
    EXPECT_EQ(vaoAfterBuild, 0);
    EXPECT_EQ(arrayBufferAfterBuild, 0);

    std::vector<GLuint> names = buffers();
    names.push_back(meshes.quadVao);
    names.push_back(meshes.cubeVao);
    // Buffer and vertex array names live in separate spaces: distinct within each.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if ((i < 7) == (j < 7)) {
                // Indices 0 to 6 are buffers, 7 and 8 vertex arrays. The pair (3, 7) is skipped,
                // since a buffer and a vertex array may share a number; (7, 8) is compared.
                EXPECT_NE(names[i], names[j]) << i << " " << j;
            }
    for (GLuint b : buffers())
        EXPECT_TRUE(glIsBuffer(b)) << b;
    EXPECT_TRUE(glIsVertexArray(meshes.quadVao));
    EXPECT_TRUE(glIsVertexArray(meshes.cubeVao));

    deleteMeshes(meshes);
    // Tells TearDown that nothing is left to delete.
    deleted = true;
    for (GLuint b : buffers())
        EXPECT_FALSE(glIsBuffer(b)) << b;
    EXPECT_FALSE(glIsVertexArray(meshes.quadVao));
    EXPECT_FALSE(glIsVertexArray(meshes.cubeVao));
}

TEST_F(MeshTest, TheSphereIsBuiltOnceWhenAskedAndDeletedWithTheOthers)
{
    // Not at start-up: a run that never shows it makes no call for it.
    EXPECT_EQ(meshes.sphereVao, 0u);
    EXPECT_EQ(meshes.sphereVertexBuffer, 0u);
    EXPECT_EQ(meshes.sphereIndexBuffer, 0u);

    buildSphere(meshes);
    GLint vao = -1, arrayBuffer = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(arrayBuffer, 0);
    ASSERT_TRUE(glIsVertexArray(meshes.sphereVao));
    const struct {
        GLuint buffer;
        GLint bytes;
    } buffers[] = {{meshes.sphereVertexBuffer, sphereVertexCount * 44},
                   {meshes.sphereIndexBuffer, sphereIndexCount * 4}};
    for (const auto& b : buffers) {
        ASSERT_TRUE(glIsBuffer(b.buffer)) << b.buffer;
        EXPECT_EQ(bufferParameter(b.buffer, GL_BUFFER_SIZE), b.bytes);
        EXPECT_EQ(bufferParameter(b.buffer, GL_BUFFER_USAGE), GL_STATIC_DRAW);
    }

    const Meshes first = meshes;
    buildSphere(meshes);
    EXPECT_EQ(meshes.sphereVao, first.sphereVao);
    EXPECT_EQ(meshes.sphereVertexBuffer, first.sphereVertexBuffer);
    EXPECT_EQ(meshes.sphereIndexBuffer, first.sphereIndexBuffer);

    deleteMeshes(meshes);
    deleted = true;
    EXPECT_FALSE(glIsVertexArray(first.sphereVao));
    EXPECT_FALSE(glIsBuffer(first.sphereVertexBuffer));
    EXPECT_FALSE(glIsBuffer(first.sphereIndexBuffer));
}

struct P3 {
    double x, y, z;
};
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 cross(P3 a, P3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// What the buffers hold, against the shape: every record on the sphere of diameter 1 with its
// outward unit normal, the picture wrapped once round it unmirrored from pole to pole, and
// triangles that wind outward and cover the whole surface once.
TEST_F(MeshTest, TheSpheresRecordsMakeAUnitDiameterSphereWoundOutward)
{
    buildSphere(meshes);
    const std::vector<float> f = readBuffer<float>(meshes.sphereVertexBuffer);
    const std::vector<unsigned> indices = readBuffer<unsigned>(meshes.sphereIndexBuffer);
    ASSERT_EQ(f.size(), size_t(sphereVertexCount) * 11);
    ASSERT_EQ(indices.size(), size_t(sphereIndexCount));
    const double pi = std::acos(-1.0);
    const int ring = sphereSlices + 1;
    auto position = [&](unsigned k) { return P3{f[11 * k], f[11 * k + 1], f[11 * k + 2]}; };

    int wrong = 0;
    std::string firstWrong;
    auto check = [&](bool holds, int k, const char* what) {
        if (!holds && wrong++ == 0)
            firstWrong = "record " + std::to_string(k) + ": " + what;
    };
    for (int k = 0; k < sphereVertexCount; ++k) {
        const float* r = &f[size_t(11) * k];
        const int stack = k / ring, slice = k % ring;
        const P3 n{r[8], r[9], r[10]};
        check(std::fabs(std::sqrt(dot(n, n)) - 1) < 1e-6, k, "normal not of unit length");
        for (int c = 0; c < 3; ++c) {
            check(r[c] == 0.5f * r[8 + c], k, "position not half the normal");
            check(r[3 + c] >= 0 && r[3 + c] <= 1, k, "colour outside 0 to 1");
        }
        check(std::fabs(n.y - std::cos(pi * stack / sphereStacks)) < 1e-6, k,
              "not on its latitude");
        check(std::fabs(r[7] - (1 - double(stack) / sphereStacks)) < 1e-6, k,
              "t not 1 at the north pole falling to 0 at the south");
        check(r[6] >= 0 && r[6] <= 1, k, "s outside 0 to 1");
        if (stack != 0 && stack != sphereStacks) {
            // s = 0.5 faces +z and grows toward +x there, as the picture reads from outside.
            const double s = 0.5 + std::atan2(n.x, n.z) / (2 * pi);
            const double off = std::fabs(s - r[6]);
            check(std::min(off, 1 - off) < 1e-6, k, "s not its longitude");
        }
        if (slice == 0 && stack != 0 && stack != sphereStacks) {
            const float* end = &f[size_t(11) * (k + sphereSlices)];
            check(r[6] == 0 && end[6] == 1, k, "the ring's seam not from s 0 to s 1");
            for (int c : {0, 1, 2, 3, 4, 5, 8, 9, 10})
                check(std::fabs(end[c] - r[c]) < 1e-6, k, "the seam's two records differ");
        }
    }
    EXPECT_EQ(wrong, 0) << "the first " << firstWrong;

    double area = 0;
    int inward = 0;
    for (size_t t = 0; t < indices.size(); t += 3) {
        ASSERT_LT(indices[t], unsigned(sphereVertexCount));
        ASSERT_LT(indices[t + 1], unsigned(sphereVertexCount));
        ASSERT_LT(indices[t + 2], unsigned(sphereVertexCount));
        const P3 a = position(indices[t]), b = position(indices[t + 1]);
        const P3 c = position(indices[t + 2]);
        const P3 n = cross(b - a, c - a);
        const P3 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        inward += dot(n, centre) <= 1e-9;
        area += std::sqrt(dot(n, n)) / 2;
    }
    EXPECT_EQ(inward, 0) << "triangles that wind inward or have no area";
    // The surface of a sphere of diameter 1 is pi; the polyhedron inside it a little less. A
    // missing band or a doubled one would be far off.
    EXPECT_LT(area, pi);
    EXPECT_GT(area, 0.99 * pi);
}

// Draws orthographically into a small framebuffer of its own: the view turns the mesh
// with a rotation (rows of `view`), then x and y go to the screen and -z to the depth, as
// a right-handed camera looking down -z would see it.
class MeshDrawTest : public MeshTest {
protected:
    static constexpr int size = 64;

    void SetUp() override
    {
        MeshTest::SetUp();
        // Locations 0, 1 and 3 follow the meshes' layout; texture coordinates at 2 are not needed.
        // Negating z gives points nearer the viewer the smaller depth. Normals are mapped from
        // -1..1 to 0..1 because the colour target cannot hold negative values.
        const char* vertex = "#version 330 core\n"
                             "layout (location = 0) in vec3 aPos;\n"
                             "layout (location = 1) in vec3 aColor;\n"
                             "layout (location = 3) in vec3 aNormal;\n"
                             "uniform mat3 view;\n"
                             "uniform bool showNormal;\n"
                             "out vec3 shade;\n"
                             "void main() {\n"
                             "  vec3 p = view * aPos;\n"
                             "  gl_Position = vec4(p.xy, -p.z, 1.0);\n"
                             "  shade = showNormal ? aNormal * 0.5 + 0.5 : aColor;\n"
                             "}\n";
        const char* fragment = "#version 330 core\n"
                               "in vec3 shade;\n"
                               "out vec4 color;\n"
                               "void main() { color = vec4(shade, 1.0); }\n";
        program = linkTestProgram(vertex, fragment);
        ASSERT_NE(program, 0u);

        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        // draw() changes the clear colour, so the previous one is kept here for TearDown to put
        // back.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClearColour);
        glViewport(0, 0, size, size);
    }
    void TearDown() override
    {
        // The program, vertex array and framebuffer are unbound before they are deleted. The base
        // TearDown runs last, after this class has released its own objects and restored the
        // viewport and clear colour.
        glUseProgram(0);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteProgram(program);
        glViewport(0, 0, 800, 600);
        glClearColor(savedClearColour[0], savedClearColour[1], savedClearColour[2],
                     savedClearColour[3]);
        MeshTest::TearDown();
    }

    // A rotation whose third row is n, a unit vector: that direction comes to face the viewer.
    static std::array<float, 9> facing(V3 n)
    {
        V3 u = std::fabs(n.y) > 0.5f ? V3{0, 0, 1} : V3{0, 1, 0};
        V3 s{u.y * n.z - u.z * n.y, u.z * n.x - u.x * n.z, u.x * n.y - u.y * n.x};
        // Of unit length only where n is at right angles to u.
        const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        s = {s.x / length, s.y / length, s.z / length};
        V3 up{n.y * s.z - n.z * s.y, n.z * s.x - n.x * s.z, n.x * s.y - n.y * s.x};
        return {s.x, s.y, s.z, up.x, up.y, up.z, n.x, n.y, n.z};
    }

    // Draws as the frame pass does, all indices from offset 0, into a black frame.
    void draw(GLuint vao, GLsizei count, const std::array<float, 9>& view, bool showNormal)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        // GL_TRUE asks for the transpose, because facing() lists the matrix by rows and GL expects
        // columns.
        glUniformMatrix3fv(glGetUniformLocation(program, "view"), 1, GL_TRUE, view.data());
        glUniform1i(glGetUniformLocation(program, "showNormal"), showNormal);
        glBindVertexArray(vao);
        // Without an index buffer the offset would be read as a client pointer.
        GLint indexBuffer = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
        if (indexBuffer == 0) {
            ADD_FAILURE() << "vertex array " << vao << " holds no index buffer";
            glBindVertexArray(0);
            return;
        }
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }

    // The colour at a point given in clip coordinates, channels 0 to 1.
    static V3 pixelAt(float x, float y)
    {
        unsigned char rgba[4] = {};
        // Maps -1..1 to 0..64 and truncates: 0 reads pixel 32, 0.425 pixel 45. A coordinate of 1
        // would give 64, just outside the target. The read comes from the framebuffer that SetUp
        // leaves bound.
        glReadPixels(static_cast<int>((x + 1) / 2 * size), static_cast<int>((y + 1) / 2 * size), 1,
                     1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f};
    }

    // Zero until created, so TearDown can run after an assertion has cut SetUp short: GL ignores
    // the name 0 when deleting.
    GLuint program = 0, framebuffer = 0;
    GLuint renderbuffers[2] = {};
    GLfloat savedClearColour[4] = {};
};

void expectColourNear(V3 actual, V3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MeshDrawTest, QuadShowsItsMinusZSideOnly)
{
    // Without culling the quad would show from both sides, and the first half of the test would
    // have no meaning.
    ASSERT_TRUE(glIsEnabled(GL_CULL_FACE));
    // Seen from +z, the side its normals face: culled, nothing drawn.
    draw(meshes.quadVao, quadIndexCount, facing({0, 0, 1}), false);
    // The two triangles meet along the line y = -x, so sampling along y = x looks into both of
    // them as well as at the seam. The tolerance is 0 because an undrawn pixel is exactly the
    // clear colour.
    for (float x : {-0.2f, 0.0f, 0.2f})
        expectColourNear(pixelAt(x, x), {0, 0, 0}, 0);

    // Seen from -z: drawn, mirrored in x, each corner in its own colour.
    std::array<float, 9> fromBehind = facing({0, 0, -1});
    draw(meshes.quadVao, quadIndexCount, fromBehind, false);
    for (const QuadVertex& v : quadTable) {
        SCOPED_TRACE(testing::Message() << v.position.x << ", " << v.position.y);
        // The first two terms of the matrix rows are enough, as each corner of the quad has z = 0.
        // From behind, the corner at x = 0.5 lands at -0.5.
        float sx = fromBehind[0] * v.position.x + fromBehind[1] * v.position.y;
        float sy = fromBehind[3] * v.position.x + fromBehind[4] * v.position.y;
        // Scaling by 0.85 moves the sample from the corner to just inside the quad, where
        // neighbouring colours mix in. Near the red corner the weights are about 0.85 red, 0.075
        // green and 0.075 yellow, giving roughly (0.925, 0.15, 0), within the 0.2 allowed.
        expectColourNear(pixelAt(sx * 0.85f, sy * 0.85f), v.colour, 0.2f);
    }
}

TEST_F(MeshDrawTest, EveryCubeFaceShowsFromOutside)
{
    // The face toward the viewer covers the centre; with its winding wrong it would be
    // culled and the far face, or nothing, would show there instead.
    for (const CubeFace& face : cubeFaces) {
        V3 n = face.normal;
        SCOPED_TRACE(testing::Message() << "face (" << n.x << ", " << n.y << ", " << n.z << ")");
        // Drawn by normal rather than by colour, since the corner colours repeat on each face and
        // could not tell one from another.
        draw(meshes.cubeVao, cubeIndexCount, facing(n), true);
        // The -z face, for example, should read (0.5, 0.5, 0). A different face is off by at least
        // 0.5 in some channel, and so is the black background, while 0.01 leaves room for rounding
        // to 8 bits.
        expectColourNear(pixelAt(0, 0), {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f},
                         0.01f);
    }
}

TEST_F(MeshDrawTest, TheSphereShowsItsOutsideFromEverySideAtUnitDiameter)
{
    buildSphere(meshes);
    // The point toward the viewer covers the centre and shows its own normal; wound inward,
    // the far side would show there instead. The edge lies half a unit from the centre.
    const V3 directions[] = {
        {1, 0, 0},  {-1, 0, 0},           {0, 1, 0},       {0, -1, 0}, {0, 0, 1},
        {0, 0, -1}, {0.48f, 0.6f, 0.64f}, {-0.6f, 0, 0.8f}};
    for (const V3& n : directions) {
        SCOPED_TRACE(testing::Message() << "from (" << n.x << ", " << n.y << ", " << n.z << ")");
        draw(meshes.sphereVao, sphereIndexCount, facing(n), true);
        expectColourNear(pixelAt(0, 0), {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f},
                         0.02f);
        for (auto [x, y] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            SCOPED_TRACE(testing::Message() << "toward (" << x << ", " << y << ")");
            const V3 inside = pixelAt(0.45f * x, 0.45f * y);
            EXPECT_GT(inside.x + inside.y + inside.z, 0.3f);
            expectColourNear(pixelAt(0.55f * x, 0.55f * y), {0, 0, 0}, 0);
        }
    }
}

}  // namespace
