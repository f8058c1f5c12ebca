// The pick's rays against scenes whose answers are worked out by hand: instance 0 stands at
// the origin unturned at clock 0, a unit cube facing a camera three units up +z.
#include <gtest/gtest.h>

#include <cmath>

#include "lighting/pick.h"

namespace {

constexpr int width = 800, height = 600;

PickFrame frameAt(Vec3 eye, float yaw, int renderingType, Vec3 movingLightPos)
{
    Camera cam = startCamera();
    cam.position = eye;
    cam.yaw = yaw;
    cam.updateCameraVectors();
    SceneLights lights{};
    buildSceneLights(lights);
    return {cam,   1,     renderingType, 0.0f, movingLightPos, makeLightMarkerModels(lights),
            width, height};
}

const float towardMinusZ = -1.5707964f;
const Vec3 farAway = {0, 50, 0};  // light 0's marker out of every ray here

// The column where the projection puts a world point.
float screenX(const PickFrame& f, Vec3 p)
{
    const Mat4 v = viewMatrix(f.camera), m = projectionMatrix(f.camera);
    float eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = v.at(r, 0) * p.x + v.at(r, 1) * p.y + v.at(r, 2) * p.z + v.at(r, 3);
    for (int r = 0; r < 4; ++r)
        clip[r] =
            m.at(r, 0) * eye[0] + m.at(r, 1) * eye[1] + m.at(r, 2) * eye[2] + m.at(r, 3) * eye[3];
    return (clip[0] / clip[3] + 1) * 0.5f * width;
}

TEST(Pick, TheCentrePixelMeetsTheCubesFrontFaceAtItsMiddle)
{
    const PickFrame f = frameAt({0, 0, 3}, towardMinusZ, 7, farAway);
    const Pick p = pickPixel(f, width / 2, height / 2);
    ASSERT_TRUE(p.hit);
    EXPECT_EQ(p.object, 0);
    EXPECT_EQ(p.markerLight, -1);
    // Pixel (400, 300)'s centre lies half a pixel right of and above the view's axis.
    const float pixel = 2 * 2.5f * std::tan(radians(22.5f)) / width;
    EXPECT_NEAR(p.at.position.x, 0.5f * pixel, 1e-4f);
    EXPECT_NEAR(p.at.position.y, 0.5f * pixel, 1e-4f);
    EXPECT_NEAR(p.at.position.z, 0.5f, 1e-5f);
    EXPECT_NEAR(p.along, 2.5f, 1e-4f);
    EXPECT_NEAR(p.at.normal.z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.at.normal.x, 0.0f, 1e-5f);
    // Face 0's texture runs s along +x and t down from the top.
    EXPECT_NEAR(p.at.s, 0.5f + 0.5f * pixel, 1e-4f);
    EXPECT_NEAR(p.at.t, 0.5f - 0.5f * pixel, 1e-4f);
    EXPECT_NEAR(p.dPdx.x, pixel, 1e-5f);
    EXPECT_NEAR(p.dPdy.y, pixel, 1e-5f);
    EXPECT_NEAR(p.dsdx, pixel, 1e-5f);
    EXPECT_NEAR(p.dtdy, -pixel, 1e-5f);
    EXPECT_NEAR(p.dtdx, 0.0f, 1e-6f);
}

TEST(Pick, TheCubesRightEdgeSplitsTwoNeighbouringPixels)
{
    const PickFrame f = frameAt({0, 0, 3}, towardMinusZ, 7, farAway);
    const float edge = screenX(f, {0.5f, 0, 0.5f});
    const int inside = static_cast<int>(std::floor(edge - 0.5f));
    const Pick in = pickPixel(f, inside, height / 2);
    const Pick out = pickPixel(f, inside + 1, height / 2);
    ASSERT_TRUE(in.hit);
    EXPECT_EQ(in.object, 0);
    EXPECT_NEAR(in.at.position.x, 0.5f, 0.01f);
    EXPECT_FALSE(out.hit && out.object == 0);
}

TEST(Pick, ARayIntoTheEmptySideOfTheSceneMissesEverything)
{
    const PickFrame f = frameAt({0, 0, 3}, -towardMinusZ, 12, farAway);
    for (auto [x, y] : {std::pair{0, 0}, {width / 2, height / 2}, {width - 1, height - 1}})
        EXPECT_FALSE(pickPixel(f, x, y).hit) << x << ", " << y;
}

TEST(Pick, AMarkerInFrontOfAnObjectIsPickedWhereItIsDrawn)
{
    const struct {
        int renderingType;
        int object;
        int markerLight;
    } cases[] = {
        {2, 0, -1},   // no markers in the unlit types
        {7, -1, 0},   // light 0's
        {12, 0, -1},  // only lights 1 to 6 are marked
    };
    for (const auto& c : cases) {
        const PickFrame f = frameAt({0, 0, 3}, towardMinusZ, c.renderingType, {0, 0, 2});
        const Pick p = pickPixel(f, width / 2, height / 2);
        ASSERT_TRUE(p.hit) << "type " << c.renderingType;
        EXPECT_EQ(p.object, c.object) << "type " << c.renderingType;
        EXPECT_EQ(p.markerLight, c.markerLight) << "type " << c.renderingType;
    }
    // And a pick beyond the marker finds the cube behind it.
    const PickFrame f = frameAt({0, 0, 3}, towardMinusZ, 7, {0, 0, 2});
    const Pick front = pickPixel(f, width / 2, height / 2);
    EXPECT_NEAR(front.along, 0.5f, 1e-4f);
    EXPECT_EQ(pickPixel(f, width / 2, height / 2, front.along).object, 0);
}

}  // namespace
