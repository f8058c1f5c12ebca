// One light's row of the lesson's terms at a point whose geometry is worked out by hand: the
// surface faces +z at the origin, the eye lies up and to the left at 45 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "lighting/terms.h"

namespace {

const float half = std::sqrt(0.5f);
const Vec3 eyeward = {-half, 0, half};

Surface facingUp() { return {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 8}; }

Light lamp(int type, Vec3 position, Vec3 direction)
{
    Light l{};
    l.type = type;
    l.position = position;
    l.direction = direction;
    l.ambient = {0.1f, 0.1f, 0.1f};
    l.diffuse = l.specular = {1, 1, 1};
    l.atn_cnst = 1;
    l.atn_lin = 0.09f;
    l.atn_quad = 0.032f;
    l.cutOff = std::cos(0.2f);
    l.outerCutOff = std::cos(0.4f);
    return l;
}

TEST(LightRow, ThePhongMirrorDirectionGivesTheFullHighlightAndTheHalfVectorIsTheNormal)
{
    // From up and to the right at 45 degrees: reflected straight into the eye.
    const LightRow phong =
        lightRow(lamp(2, {2, 0, 2}, {0, 0, 0}), facingUp(), eyeward, Highlight::phong);
    EXPECT_NEAR(phong.r.x, eyeward.x, 1e-6f);
    EXPECT_NEAR(phong.r.z, eyeward.z, 1e-6f);
    EXPECT_NEAR(phong.specularDot, 1, 1e-6f);
    EXPECT_NEAR(phong.specular, 1, 1e-5f);
    EXPECT_NEAR(phong.nDotL, half, 1e-6f);
    EXPECT_NEAR(phong.diffuse, half, 1e-6f);
    EXPECT_NEAR(phong.distance, 2 * std::sqrt(2.0f), 1e-5f);
    EXPECT_EQ(phong.attenuation, 1);  // a plain point light has none
    EXPECT_NEAR(phong.specularRgb.y, 1, 1e-5f);
    const LightRow blinn =
        lightRow(lamp(2, {2, 0, 2}, {0, 0, 0}), facingUp(), eyeward, Highlight::blinnPhong);
    EXPECT_NEAR(blinn.h.z, 1, 1e-6f);
    EXPECT_NEAR(blinn.specularDot, 1, 1e-6f);
}

TEST(LightRow, EachKindReachesThePointAsItsTypeSays)
{
    const float d = 3;  // straight above the point
    const float attenuated = 1 / (1 + 0.09f * d + 0.032f * d * d);
    const struct {
        const char* what;
        Light light;
        float attenuation, cone, reaching;
    } cases[] = {
        {"off", lamp(0, {0, 0, d}, {0, 0, -1}), 0, 0, 0},
        {"directional", lamp(1, {9, 9, 9}, {0, 0, -1}), 1, 1, 1},
        {"attenuated point", lamp(4, {0, 0, d}, {0, 0, 0}), attenuated, 1, attenuated},
        {"hard spot, on its axis", lamp(3, {0, 0, d}, {0, 0, -1}), 1, 1, 1},
        {"hard spot, aimed 0.3 off", lamp(3, {0, 0, d}, {std::sin(0.3f), 0, -std::cos(0.3f)}), 1, 0,
         0},
        // Halfway between the inner and outer cosines.
        {"soft spot, on its rim",
         lamp(5, {0, 0, d},
              {std::sin(std::acos((std::cos(0.2f) + std::cos(0.4f)) / 2)), 0,
               -(std::cos(0.2f) + std::cos(0.4f)) / 2}),
         attenuated, 0.5f, 0.5f * attenuated},
    };
    for (const auto& c : cases) {
        const LightRow row = lightRow(c.light, facingUp(), eyeward, Highlight::phong);
        EXPECT_NEAR(row.attenuation, c.attenuation, 1e-5f) << c.what;
        EXPECT_NEAR(row.cone, c.cone, 1e-3f) << c.what;
        EXPECT_NEAR(row.reaching, c.reaching, 1e-3f) << c.what;
        EXPECT_NEAR(row.ambientRgb.x, 0.1f * c.reaching, 1e-4f) << c.what;
    }
}

TEST(LightRow, LightFromBehindTheMeshsOwnFaceGivesNoDiffuseNorHighlight)
{
    Surface bumped = facingUp();
    bumped.normal = normalize({1, 0, 1});  // a normal map tilts it toward the light
    const LightRow row =
        lightRow(lamp(2, {5, 0, -0.5f}, {0, 0, 0}), bumped, eyeward, Highlight::phong);
    EXPECT_GT(row.nDotL, 0);  // the bump faces the light
    EXPECT_EQ(row.front, 0);  // but the face does not
    EXPECT_EQ(dot(row.diffuseRgb, {1, 1, 1}), 0);
    EXPECT_EQ(dot(row.specularRgb, {1, 1, 1}), 0);
    EXPECT_GT(row.ambientRgb.x, 0);
}

TEST(RollOff, BelowTheKneeNothingChangesAboveItValuesApproachOne)
{
    const Vec3 c = rollOff({0.3f, 0.6f, 5.0f});
    EXPECT_EQ(c.x, 0.3f);
    EXPECT_EQ(c.y, 0.6f);
    EXPECT_NEAR(c.z, 0.6f + 0.4f * 4.4f / 4.8f, 1e-6f);
    EXPECT_LT(c.z, 1.0f);
}

}  // namespace
