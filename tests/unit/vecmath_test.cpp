// Vector and matrix functions against hand-computed results, to float rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/vecmath.h"

namespace {

using Rows = std::array<float, 16>;

// Treats p as having a fourth coordinate of 1, so the last column is added as a translation. The
// bottom row is ignored and nothing is divided by it, which suits rotations and translations but
// not a perspective matrix.
Vec3 transformPoint(const Mat4& m, Vec3 p)
{
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

// The sixteen values are stored row after row: index 11 is row 2, column 3, where a view matrix
// holds its z offset.
void expectRows(const Mat4& actual, const Rows& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual.m[i], expected[i]) << "row " << i / 4 << " column " << i % 4;
}

TEST(MatrixFunctions, BuildersGiveTheExpectedRows)
{
    // The scale is 1 / tan of half the angle: 45 degrees gives 1 / tan 22.5° = 2.41421, which the
    // last line of this test checks against 1 + √2.
    const float k45 = static_cast<float>(1.0 / std::tan(22.5 * M_PI / 180.0));
    const float k1 = static_cast<float>(1.0 / std::tan(0.5 * M_PI / 180.0));
    // Half of 120 degrees is 60, whose tangent is √3.
    const float k120 = static_cast<float>(1.0 / std::sqrt(3.0));
    // The aspect ratio multiplies the y scale and leaves x alone, so the angle passed to
    // perspective spans the width of the picture.
    const float a = 1.333333f;
    struct Case {
        const char* name;
        Mat4 actual;
        Rows expected;
    };
    // With near 0.1 and far 100 the depth row is -(100 + 0.1) / (100 - 0.1) = -1.002002 and -2 ·
    // 100 · 0.1 / 99.9 = -0.2002002, whatever the angle.
    const Case cases[] = {
        {"lookAt from +z toward the origin",
         lookAt({0, 0, 5}, {0, 0, 4}, {0, 1, 0}),
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1}},
        {"translate identity",
         translate({1, 2, 3}, identity),
         {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}},
        {"perspective 45",
         perspective(45, a, 0.1f, 100),
         {k45, 0, 0, 0, 0, a * k45, 0, 0, 0, 0, -1.002002f, -0.2002002f, 0, 0, -1, 0}},
        {"perspective 1",
         perspective(1, a, 0.1f, 100),
         {k1, 0, 0, 0, 0, a * k1, 0, 0, 0, 0, -1.002002f, -0.2002002f, 0, 0, -1, 0}},
        {"perspective 120",
         perspective(120, a, 0.1f, 100),
         {k120, 0, 0, 0, 0, a * k120, 0, 0, 0, 0, -1.002002f, -0.2002002f, 0, 0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRows(c.actual, c.expected);
    }
    EXPECT_FLOAT_EQ(k45, 1.0f + std::sqrt(2.0f));
}

TEST(MatrixFunctions, RotationsTurnRightHandedAndKeepTheBottomRow)
{
    const float quarter = static_cast<float>(M_PI / 2);
    struct Case {
        Vec3 axis, point, expected;
    };
    // A quarter turn takes x to y about z, y to z about x, and z to x about y; a left-handed turn
    // would give the negatives.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 p = transformPoint(rotate(quarter, c.axis, identity), c.point);
        // A float cannot hold π/2 exactly, so its cosine is a tiny number and not zero; a small
        // absolute tolerance is needed.
        EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-6f);
    }
    // Pre-multiplication: the operand's translation is turned too, its bottom row kept.
    Mat4 moved = translate({1, 0, 0}, identity);
    Mat4 turned = rotate(quarter, {0, 0, 1}, moved);
    EXPECT_NEAR(turned.at(0, 3), 0, 1e-6f);
    EXPECT_NEAR(turned.at(1, 3), 1, 1e-6f);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(turned.at(3, j), identity.at(3, j));
}

TEST(MatrixFunctions, TranslateAfterRotateKeepsTheBlockAndPlacesTheOffset)
{
    // The axis has unit length, 0.36 + 0.64 = 1, as rotate does not normalise it.
    Mat4 r = rotate(0.7f, {0.6f, 0, 0.8f}, identity);
    Mat4 tr = translate({-1.3f, 1, -1.5f}, r);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(tr.at(i, j), r.at(i, j));
    // The offset arrives unturned because the translation is applied after the rotation; the other
    // order would have rotated it.
    EXPECT_FLOAT_EQ(tr.at(0, 3), -1.3f);
    EXPECT_FLOAT_EQ(tr.at(1, 3), 1);
    EXPECT_FLOAT_EQ(tr.at(2, 3), -1.5f);
}

TEST(MatrixFunctions, AxisIsUsedAsPassedNotNormalised)
{
    // A doubled axis scales the result instead of being corrected: cos π + z²(1 − cos π).
    Mat4 half = rotate(static_cast<float>(M_PI), {0, 0, 2}, identity);
    // This comes to -1 + 4 · 2 = 7, where a unit axis would give -1 + 1 · 2 = 1.
    EXPECT_NEAR(half.at(2, 2), -1.0f + 4.0f * 2.0f, 1e-5f);
}

TEST(VectorFunctions, NormalizeCrossAndDot)
{
    Vec3 n = normalize({0.5f, 1, 0});
    // The length is √1.25 = √5 / 2, so 0.5 becomes 1 / √5 and 1 becomes 2 / √5.
    EXPECT_FLOAT_EQ(n.x, static_cast<float>(1 / std::sqrt(5.0)));
    EXPECT_FLOAT_EQ(n.y, static_cast<float>(2 / std::sqrt(5.0)));
    EXPECT_EQ(n.z, 0);
    Vec3 c = cross({1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.z, 1);
    // 1 · 4 - 2 · 5 + 3 · 6 = 12, with small whole numbers that floats hold exactly.
    EXPECT_EQ(dot({1, 2, 3}, {4, -5, 6}), 12);
    // Exact equality ties radians to this rounded float factor; another way of rounding could
    // differ in the last bit.
    EXPECT_EQ(radians(180), 180 * 0.017453292f);
}

}  // namespace
