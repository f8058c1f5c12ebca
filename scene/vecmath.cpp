// The matrix builders behind every view, projection and model matrix.
#include "scene/vecmath.h"

#include <cmath>

// Vector arithmetic and matrix builders that return new values and keep no state. lookAt is
// composed from the vector functions, while rotate and translate each take the matrix so far and
// return it with one more transform, so calls can be chained starting from identity.
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 normalize(Vec3 v)
{
    float q = v.x * v.x + v.y * v.y + v.z * v.z;
    float len = static_cast<float>(std::sqrt(static_cast<double>(q)));
    float k = 1.0f / len;
    return {v.x * k, v.y * k, v.z * k};
}

// clang-format off
const Mat4 identity = {{1, 0, 0, 0,
                        0, 1, 0, 0,
                        0, 0, 1, 0,
                        0, 0, 0, 1}};
// clang-format on

float radians(float degrees) { return degrees * 0.017453292f; }

Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up)
{
    Vec3 f = normalize(center - eye);
    // View space looks down −z, so the third row points backward. With the eye at (0, 0, 5) facing
    // the origin, z is (0, 0, 1) and its last column is −5, putting the origin 5 units ahead.
    Vec3 z = -f;
    Vec3 s = normalize(cross(up, z));
    Vec3 u = normalize(cross(z, s));
    // clang-format off
    return {{s.x, s.y, s.z, -dot(s, eye),
             u.x, u.y, u.z, -dot(u, eye),
             z.x, z.y, z.z, -dot(z, eye),
             0,   0,   0,   1}};
    // clang-format on
}

Mat4 perspective(float fov, float aspect, float near, float far)
{
    float half = radians(fov) * 0.5f;
    float h = static_cast<float>(std::tan(static_cast<double>(half)));
    // k scales x and aspect * k scales y: at 90 degrees and aspect 4/3, k is 1 and y is scaled by
    // 1.33, so the vertical opening is narrower.
    float k = 1.0f / h;
    // clang-format off
    return {{k, 0,          0,                            0,
             0, aspect * k, 0,                            0,
             0, 0,          -(far + near) / (far - near), -2.0f * far * near / (far - near),
             0, 0,          -1,                           0}};
    // clang-format on
}

// angle is in radians, and axis must have unit length for the result to be a pure rotation.
Mat4 rotate(float angle, Vec3 axis, const Mat4& m)
{
    float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    // clang-format off
    const float r[3][3] = {
        {c + x * x * t,     x * y * t - z * s, x * z * t + y * s},
        {x * y * t + z * s, c + y * y * t,     y * z * t - x * s},
        {x * z * t - y * s, y * z * t + x * s, c + z * z * t},
    };
    // clang-format on
    Mat4 out = m;
    // Each new row mixes three rows of m, so the sums read m while out is written; row 3 stays as
    // copied.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[4 * i + j] = r[i][0] * m.m[j] + r[i][1] * m.m[4 + j] + r[i][2] * m.m[8 + j];
    return out;
}

Mat4 translate(Vec3 t, const Mat4& m)
{
    const float ti[3] = {t.x, t.y, t.z};
    Mat4 out = m;
    // Each row gains its offset times the bottom row; when that is 0, 0, 0, 1, only column 3
    // changes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[4 * i + j] = m.m[4 * i + j] + ti[i] * m.m[12 + j];
    return out;
}
