// The pick as ray against triangles: each drawn copy's triangles in the world, culled by
// their winding as the pass culls them, and clipped by the projection's planes.
#include "lighting/pick.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/mesh.h"
#include "gpu/sphere.h"

namespace {

// One mesh as the pick reads it: the attribute arrays and their strides in floats.
struct MeshView {
    const float* positions;
    int positionStride;
    const float* colours;
    int colourStride;
    const float* texCoords;
    int texCoordStride;
    const float* normals;
    int normalStride;
    const GLuint* indices;
    int indexCount;
    float radius;  // of the smallest sphere round the origin that holds every vertex
};

MeshView withRadius(MeshView view, int vertexCount)
{
    float most = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const Vec3 p = {view.positions[size_t(view.positionStride) * i],
                        view.positions[size_t(view.positionStride) * i + 1],
                        view.positions[size_t(view.positionStride) * i + 2]};
        most = std::max(most, dot(p, p));
    }
    view.radius = std::sqrt(most) * 1.001f;
    return view;
}

MeshView interleaved(const float* vertices, int vertexCount, const GLuint* indices, int indexCount)
{
    return withRadius({vertices, cubeFloatsPerVertex, vertices + 3, cubeFloatsPerVertex,
                       vertices + 6, cubeFloatsPerVertex, vertices + 8, cubeFloatsPerVertex,
                       indices, indexCount, 0},
                      vertexCount);
}

// By meshToggle: the quad, the cube, the sphere. The sphere's records are made at the first
// pick and kept for the run, as the GL side builds its buffers only once it is chosen.
constexpr int cubeView = 1;
constexpr int meshViewCount = 3;

const MeshView& meshView(int view)
{
    static const std::unique_ptr<SphereData> sphere = [] {
        auto data = std::make_unique<SphereData>();
        makeSphere(*data);
        return data;
    }();
    static const MeshView views[meshViewCount] = {
        withRadius({quadPositions, 3, quadColors, 3, quadTexCoords, 2, quadNormals, 3, quadIndices,
                    quadIndexCount, 0},
                   int(sizeof quadPositions / sizeof quadPositions[0] / 3)),
        interleaved(cubeVertices,
                    int(sizeof cubeVertices / sizeof cubeVertices[0]) / cubeFloatsPerVertex,
                    cubeIndices, cubeIndexCount),
        interleaved(sphere->vertices, sphereVertexCount, sphere->indices, sphereIndexCount),
    };
    return views[view];
}

constexpr float nearPlane = 0.1f;
constexpr float farPlane = 100.0f;

Vec3 vec3At(const float* base, int stride, GLuint index)
{
    const float* f = base + size_t(stride) * index;
    return {f[0], f[1], f[2]};
}

Vec3 transformPoint(const Mat4& m, Vec3 p)
{
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// The vertex stage's transpose(inverse(mat3(model))) times n, as the cofactors over the
// determinant.
Vec3 transformNormal(const Mat4& m, Vec3 n)
{
    const Vec3 a = column(m, 0), b = column(m, 1), c = column(m, 2);
    const Vec3 ca = cross(b, c), cb = cross(c, a), cc = cross(a, b);
    const float det = dot(a, ca);
    return (ca * n.x + cb * n.y + cc * n.z) * (1.0f / det);
}

struct Triangle {
    Vec3 p[3];
};

// The ray's parameter and the barycentric weights of vertices 1 and 2 where it meets the
// triangle's plane; false when it runs along the plane.
bool meetPlane(const Triangle& tri, const Ray& ray, float& along, float& u, float& v)
{
    const Vec3 e1 = tri.p[1] - tri.p[0], e2 = tri.p[2] - tri.p[0];
    const Vec3 pv = cross(ray.direction, e2);
    const float det = dot(e1, pv);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    const Vec3 tv = ray.origin - tri.p[0];
    u = dot(tv, pv) * inv;
    const Vec3 qv = cross(tv, e1);
    v = dot(ray.direction, qv) * inv;
    along = dot(e2, qv) * inv;
    return true;
}

struct Copy {
    Mat4 model;
    int view;
    int object;
    int markerLight;
};

struct Corners {
    Vec3 normal[3], colour[3];
    float s[3], t[3];
};

Interpolated interpolate(const Triangle& tri, const Corners& c, float u, float v)
{
    const float w0 = 1.0f - u - v;
    Interpolated at{};
    at.position = tri.p[0] * w0 + tri.p[1] * u + tri.p[2] * v;
    at.normal = c.normal[0] * w0 + c.normal[1] * u + c.normal[2] * v;
    at.colour = c.colour[0] * w0 + c.colour[1] * u + c.colour[2] * v;
    at.s = c.s[0] * w0 + c.s[1] * u + c.s[2] * v;
    at.t = c.t[0] * w0 + c.t[1] * u + c.t[2] * v;
    return at;
}

// The values at the centre of another pixel on the same triangle's plane, as the helper
// pixels of a 2 x 2 block carry them past the triangle's edges.
Interpolated atPixel(const PickFrame& frame, const Triangle& tri, const Corners& c, float x,
                     float y)
{
    float along = 0, u = 0, v = 0;
    const Ray ray = pixelRay(frame.camera, frame.width, frame.height, x, y);
    if (!meetPlane(tri, ray, along, u, v))
        return {};
    return interpolate(tri, c, u, v);
}

// Whether the ray passes within the copy's bounding sphere: most copies miss it, and the
// sphere's two thousand triangles need not be tried then.
bool rayNears(const Ray& ray, const Mat4& model, float radius)
{
    const Vec3 centre = transformPoint(model, {0, 0, 0});
    const float scale = std::sqrt(
        std::max({dot(column(model, 0), column(model, 0)), dot(column(model, 1), column(model, 1)),
                  dot(column(model, 2), column(model, 2))}));
    const Vec3 off = centre - ray.origin;
    const Vec3 across = cross(off, ray.direction);
    const float reach = radius * scale;
    return dot(across, across) <= reach * reach * dot(ray.direction, ray.direction);
}

}  // namespace

Ray pixelRay(const Camera& camera, int width, int height, float x, float y)
{
    const Mat4 view = viewMatrix(camera), projection = projectionMatrix(camera);
    const float ndcX = 2.0f * x / static_cast<float>(width) - 1.0f;
    const float ndcY = 2.0f * y / static_cast<float>(height) - 1.0f;
    const float ex = ndcX / projection.at(0, 0), ey = ndcY / projection.at(1, 1);
    // The view's rows are the eye's axes in the world; the eye looks down its -z.
    const Vec3 s = {view.at(0, 0), view.at(0, 1), view.at(0, 2)};
    const Vec3 u = {view.at(1, 0), view.at(1, 1), view.at(1, 2)};
    const Vec3 z = {view.at(2, 0), view.at(2, 1), view.at(2, 2)};
    return {camera.position, s * ex + u * ey - z};
}

Pick pickPixel(const PickFrame& frame, int px, int py, float beyond)
{
    Copy copies[10 + 6];
    int copyCount = 0;
    const int objectsView =
        frame.meshToggle >= 0 && frame.meshToggle < meshViewCount ? frame.meshToggle : cubeView;
    for (int i = 0; i < 10; ++i)
        copies[copyCount++] = {instanceModel(i, frame.instanceTime), objectsView, i, -1};
    if (frame.renderingType > 3 && frame.renderingType < 12)
        copies[copyCount++] = {translate(frame.movingLightPos, identity), cubeView, -1, 0};
    if (frame.renderingType == 12)
        for (int k = 0; k < 6; ++k)
            copies[copyCount++] = {frame.markerModels[k], cubeView, -1, k + 1};

    const float cx = static_cast<float>(px) + 0.5f, cy = static_cast<float>(py) + 0.5f;
    const Ray ray = pixelRay(frame.camera, frame.width, frame.height, cx, cy);
    Pick best{};
    Triangle bestTriangle{};
    Corners bestCorners{};
    for (int c = 0; c < copyCount; ++c) {
        const Copy& copy = copies[c];
        const MeshView& mesh = meshView(copy.view);
        if (!rayNears(ray, copy.model, mesh.radius))
            continue;
        for (int k = 0; k + 2 < mesh.indexCount; k += 3) {
            Triangle tri;
            for (int j = 0; j < 3; ++j)
                tri.p[j] = transformPoint(
                    copy.model, vec3At(mesh.positions, mesh.positionStride, mesh.indices[k + j]));
            // Counter-clockwise as seen from the eye is a front face; back faces are culled.
            const Vec3 faceNormal = cross(tri.p[1] - tri.p[0], tri.p[2] - tri.p[0]);
            if (dot(faceNormal, ray.origin - tri.p[0]) <= 0.0f)
                continue;
            float along = 0, u = 0, v = 0;
            if (!meetPlane(tri, ray, along, u, v) || u < 0 || v < 0 || u + v > 1)
                continue;
            // The ray's unit is one unit of view depth: the projection's planes clip there.
            if (along < nearPlane || along > farPlane || along <= beyond)
                continue;
            if (best.hit && along >= best.along)
                continue;
            Corners corners;
            for (int j = 0; j < 3; ++j) {
                const GLuint index = mesh.indices[k + j];
                corners.normal[j] =
                    transformNormal(copy.model, vec3At(mesh.normals, mesh.normalStride, index));
                corners.colour[j] = vec3At(mesh.colours, mesh.colourStride, index);
                const float* st = mesh.texCoords + size_t(mesh.texCoordStride) * index;
                corners.s[j] = st[0];
                corners.t[j] = st[1];
            }
            best.hit = true;
            best.object = copy.object;
            best.markerLight = copy.markerLight;
            best.along = along;
            best.at = interpolate(tri, corners, u, v);
            bestTriangle = tri;
            bestCorners = corners;
        }
    }
    if (!best.hit)
        return best;

    // The block's left column and bottom row: pixels pair up from even coordinates.
    const float x0 = static_cast<float>(px & ~1) + 0.5f, y0 = static_cast<float>(py & ~1) + 0.5f;
    const Interpolated corner = atPixel(frame, bestTriangle, bestCorners, x0, y0);
    const Interpolated right = atPixel(frame, bestTriangle, bestCorners, x0 + 1, y0);
    const Interpolated up = atPixel(frame, bestTriangle, bestCorners, x0, y0 + 1);
    best.dPdx = right.position - corner.position;
    best.dPdy = up.position - corner.position;
    best.dsdx = right.s - corner.s;
    best.dtdx = right.t - corner.t;
    best.dsdy = up.s - corner.s;
    best.dtdy = up.t - corner.t;
    return best;
}
