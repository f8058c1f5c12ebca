// Vectors and 4 x 4 matrices for the camera, the lights and the model transforms.
// Single precision throughout; square roots and trigonometry are evaluated in double
// precision and rounded back, so results agree to float rounding on every compiler.
#pragma once

#include <array>

struct Vec3 {
    float x, y, z;
};

Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 v);
Vec3 operator*(Vec3 v, float s);

float dot(Vec3 a, Vec3 b);
Vec3 cross(Vec3 a, Vec3 b);
// v must not be the zero vector; nothing guards against it.
Vec3 normalize(Vec3 v);

// Row-major: row i, column j at index 4i + j. Acts on column vectors, so the
// translation lies in column 3. Uploaded with transpose GL_TRUE.
struct Mat4 {
    std::array<float, 16> m;
    float at(int row, int col) const { return m[4 * row + col]; }
};

extern const Mat4 identity;

float radians(float degrees);
Mat4 lookAt(Vec3 eye, Vec3 center, Vec3 up);
// fov is the horizontal opening in degrees.
Mat4 perspective(float fov, float aspect, float near, float far);
// Both pre-multiply: the result applies m first, then the new transform.
Mat4 rotate(float angle, Vec3 axis, const Mat4& m);
Mat4 translate(Vec3 t, const Mat4& m);
