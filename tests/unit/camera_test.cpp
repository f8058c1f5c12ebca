// The fly camera: its start vectors, mouse look with the pitch limit, frame-rate
// independent flight, and the view and projection built from it. Every test works on a
// local Camera; the program-wide one is only read, before any test runs.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "scene/camera.h"

namespace {

const float startYaw = 4.712f;
const float sensitivity = 0.001745329f;

void expectVecNear(Vec3 actual, Vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The direction vectors for a yaw and pitch, worked out in double precision.
struct Basis {
    Vec3 front, right, up;
};

Basis basisFor(double yaw, double pitch)
{
    double fx = std::cos(yaw) * std::cos(pitch), fy = std::sin(pitch);
    double fz = std::sin(yaw) * std::cos(pitch);
    // right = front x (0, 1, 0) = (-fz, 0, fx), of length cos(pitch).
    double r = std::hypot(fx, fz);
    Vec3 right{static_cast<float>(-fz / r), 0, static_cast<float>(fx / r)};
    // up = right x front
    Vec3 front{static_cast<float>(fx), static_cast<float>(fy), static_cast<float>(fz)};
    Vec3 up{right.y * front.z - right.z * front.y, right.z * front.x - right.x * front.z,
            right.x * front.y - right.y * front.x};
    return {front, right, up};
}

void expectBasis(const Camera& cam, double yaw, double pitch)
{
    Basis b = basisFor(yaw, pitch);
    expectVecNear(cam.front, b.front, 2e-6f);
    expectVecNear(cam.right, b.right, 2e-6f);
    expectVecNear(cam.up, b.up, 2e-6f);
}

// A camera whose mouse-look state is past the first event, cursor at (400, 300).
struct Looking {
    Camera cam = startCamera();
    bool firstMouse = false;
    float lastX = 400, lastY = 300;
    void moveBy(double dx, double dy)
    {
        mouseLook(cam, firstMouse, lastX, lastY, lastX + dx, lastY + dy);
    }
};

std::string describe(const Camera& c)
{
    std::ostringstream s;
    s.precision(9);
    auto v = [&s](const char* name, Vec3 p) {
        s << name << " (" << p.x << ", " << p.y << ", " << p.z << ") ";
    };
    v("position", c.position);
    v("front", c.front);
    v("up", c.up);
    v("right", c.right);
    v("worldUp", c.worldUp);
    s << "yaw " << c.yaw << " pitch " << c.pitch << " movementSpeed " << c.movementSpeed
      << " mouseSensitivity " << c.mouseSensitivity << " zoom " << c.zoom;
    return s.str();
}

// The program-wide camera and timing as they stand when main starts, before any test.
Camera cameraAtMain;
FrameTiming timingAtMain;

class SnapshotAtMain : public testing::Environment {
public:
    void SetUp() override
    {
        cameraAtMain = camera;
        timingAtMain = frameTiming;
    }
};
const testing::Environment* const snapshot = testing::AddGlobalTestEnvironment(new SnapshotAtMain);

TEST(FlyCamera, StartsAtFivePlusZLookingAHairOffMinusZ)
{
    Camera cam = startCamera();
    expectVecNear(cam.position, {0, 0, 5}, 0);
    expectVecNear(cam.worldUp, {0, 1, 0}, 0);
    EXPECT_EQ(cam.yaw, startYaw);
    EXPECT_EQ(cam.pitch, 0.0f);
    EXPECT_EQ(cam.movementSpeed, 2.5f);
    EXPECT_EQ(cam.mouseSensitivity, sensitivity);
    EXPECT_EQ(cam.zoom, 45.0f);
    expectBasis(cam, startYaw, 0);
    expectVecNear(cam.up, {0, 1, 0}, 0);
    // Not exactly along -z: the front leans toward -x and the right toward -z.
    EXPECT_LT(cam.front.x, -1e-4f);
    EXPECT_LT(cam.right.z, -1e-4f);
}

TEST(FlyCamera, ProgramWideCameraHoldsTheStartValuesWhenMainStarts)
{
    EXPECT_EQ(describe(cameraAtMain), describe(startCamera()));
    EXPECT_EQ(timingAtMain.deltaTime, 0.0f);
    EXPECT_EQ(timingAtMain.lastFrame, 0.0f);
}

TEST(MouseLook, HundredPixelsTurnTenthOfADegreeEach)
{
    const float turn = 100 * sensitivity;
    struct Case {
        const char* name;
        double dx, dy;
        float yaw, pitch;
    };
    const Case cases[] = {
        {"right", 100, 0, startYaw + turn, 0},
        {"left", -100, 0, startYaw - turn, 0},
        {"down", 0, 100, startYaw, -turn},
        {"up", 0, -100, startYaw, turn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Looking look;
        Vec3 startRight = look.cam.right, startUp = look.cam.up;
        look.moveBy(c.dx, c.dy);
        EXPECT_FLOAT_EQ(look.cam.yaw, c.yaw);
        EXPECT_FLOAT_EQ(look.cam.pitch, c.pitch);
        expectBasis(look.cam, c.yaw, c.pitch);
        // The view turns by ten degrees toward the side the mouse went.
        EXPECT_NEAR(dot(look.cam.front, startRight), std::sin(turn) * c.dx / 100, 1e-6);
        EXPECT_NEAR(dot(look.cam.front, startUp), -std::sin(turn) * c.dy / 100, 1e-6);
        EXPECT_EQ(look.lastX, static_cast<float>(400 + c.dx));
        EXPECT_EQ(look.lastY, static_cast<float>(300 + c.dy));
    }
}

TEST(MouseLook, PitchStopsExactlyAtTheLimitBothWays)
{
    struct Case {
        double step;  // cursor y per event; up is negative
        int events;
        float limit;
    };
    const Case cases[] = {
        {-1e6, 1, 1.553f}, {-7, 200, 1.553f}, {-1, 900, 1.553f},
        {1e6, 1, -1.553f}, {7, 200, -1.553f}, {1, 900, -1.553f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << " x " << c.events);
        Looking look;
        for (int i = 0; i < c.events; ++i)
            look.moveBy(0, c.step);
        EXPECT_EQ(look.cam.pitch, c.limit);
        expectBasis(look.cam, startYaw, c.limit);
        // Off the vertical, so right stays a unit vector.
        EXPECT_NEAR(dot(look.cam.right, look.cam.right), 1, 1e-6);
        // Back the other way the pitch leaves the limit at once.
        look.moveBy(0, -c.step / std::fabs(c.step));
        EXPECT_FLOAT_EQ(look.cam.pitch, c.limit - std::copysign(sensitivity, c.limit));
    }
}

TEST(MouseLook, YawIsNeverWrapped)
{
    for (double dx : {1000.0, -1000.0}) {
        Looking look;
        for (int i = 0; i < 100; ++i)
            look.moveBy(dx, 0);
        // 100 000 pixels make 174.5 radians, far past a whole turn either way.
        float expected = startYaw + static_cast<float>(dx / 10) * 1000 * sensitivity;
        EXPECT_NEAR(look.cam.yaw, expected, 2e-3) << dx;
        expectBasis(look.cam, look.cam.yaw, 0);
    }
}

TEST(MouseLook, FirstCursorEventTurnsNothing)
{
    const double positions[][2] = {{400, 300}, {123, 456}, {-2500, 90000}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        Camera cam = startCamera();
        Camera before = cam;
        bool firstMouse = true;
        float lastX = 400, lastY = 300;
        mouseLook(cam, firstMouse, lastX, lastY, p[0], p[1]);
        EXPECT_FALSE(firstMouse);
        EXPECT_EQ(lastX, static_cast<float>(p[0]));
        EXPECT_EQ(lastY, static_cast<float>(p[1]));
        EXPECT_EQ(describe(cam), describe(before));
        // The next event turns from there.
        mouseLook(cam, firstMouse, lastX, lastY, p[0] + 10, p[1]);
        EXPECT_FLOAT_EQ(cam.yaw, startYaw + 10 * sensitivity);
    }
}

// Flies `frames` equal frames over one second, clock starting at `start`.
Vec3 flyOneSecond(Camera& cam, ArrowKeys keys, int frames, double start)
{
    FrameTiming timing{0, static_cast<float>(start)};
    Vec3 from = cam.position;
    for (int i = 1; i <= frames; ++i) {
        float dt = advanceFrameTiming(timing, static_cast<float>(start + double(i) / frames));
        moveCamera(cam, dt * cam.movementSpeed, keys);
    }
    return cam.position - from;
}

TEST(Flight, UpArrowFliesTwoAndAHalfUnitsASecondAtAnyFrameRate)
{
    for (int frames : {1, 60, 1000}) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        Looking look;
        look.moveBy(80, -120);  // off every axis, so the flight has a vertical part
        Vec3 front = look.cam.front;
        ASSERT_GT(std::fabs(front.y), 0.1f);
        Vec3 moved = flyOneSecond(look.cam, {true, false, false, false}, frames, 0);
        expectVecNear(moved, front * 2.5f, 2e-4f);
    }
}

TEST(Flight, ArrowKeysAddAndOppositesCancel)
{
    struct Case {
        const char* name;
        ArrowKeys keys;
        float alongFront, alongRight;
    };
    const Case cases[] = {
        {"up", {true, false, false, false}, 1, 0},
        {"down", {false, true, false, false}, -1, 0},
        {"left", {false, false, true, false}, 0, -1},
        {"right", {false, false, false, true}, 0, 1},
        {"up and right", {true, false, false, true}, 1, 1},
        {"down and left", {false, true, true, false}, -1, -1},
        {"up and down", {true, true, false, false}, 0, 0},
        {"left and right", {false, false, true, true}, 0, 0},
        {"all four", {true, true, true, true}, 0, 0},
        {"none", {false, false, false, false}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Looking look;
        look.moveBy(-60, 45);
        Vec3 front = look.cam.front, right = look.cam.right;
        Vec3 moved = flyOneSecond(look.cam, c.keys, 60, 10);
        expectVecNear(moved, front * (2.5f * c.alongFront) + right * (2.5f * c.alongRight), 1e-4f);
        // Turning is mouse look's alone.
        EXPECT_EQ(look.cam.front.x, front.x);
        EXPECT_EQ(look.cam.right.z, right.z);
    }
}

TEST(Flight, FirstFrameSpansTheWholeTimeSinceTheClockStarted)
{
    FrameTiming timing{0, 0};
    EXPECT_EQ(advanceFrameTiming(timing, 3.75f), 3.75f);
    EXPECT_EQ(timing.deltaTime, 3.75f);
    EXPECT_EQ(timing.lastFrame, 3.75f);
    Camera cam = startCamera();
    moveCamera(cam, timing.deltaTime * cam.movementSpeed, {true, false, false, false});
    expectVecNear(cam.position - Vec3{0, 0, 5}, cam.front * 9.375f, 1e-5f);

    EXPECT_EQ(advanceFrameTiming(timing, 3.875f), 0.125f);
    EXPECT_EQ(timing.lastFrame, 3.875f);
}

TEST(FrameMatrices, ViewLooksFromThePositionAlongFront)
{
    Looking look;
    look.moveBy(300, -200);
    look.cam.position = {1.5f, -2, 7};
    const Camera& c = look.cam;
    Mat4 view = viewMatrix(c);
    Mat4 expected = lookAt(c.position, c.position + c.front, c.up);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m[i], expected.m[i]) << i;

    // The eye lands at the origin, front on -z, the camera's own up (not world up) on +y.
    auto apply = [&view](Vec3 p) {
        auto row = [&](int i) {
            return view.at(i, 0) * p.x + view.at(i, 1) * p.y + view.at(i, 2) * p.z + view.at(i, 3);
        };
        return Vec3{row(0), row(1), row(2)};
    };
    expectVecNear(apply(c.position), {0, 0, 0}, 1e-5f);
    expectVecNear(apply(c.position + c.front), {0, 0, -1}, 1e-5f);
    expectVecNear(apply(c.position + c.up), {0, 1, 0}, 1e-5f);
}

TEST(FrameMatrices, ProjectionOpensZoomDegreesAcross)
{
    const float aspect = 1.333333f;
    const double pi = std::acos(-1.0);
    for (float zoom : {1.0f, 45.0f, 120.0f}) {
        SCOPED_TRACE(zoom);
        Camera cam = startCamera();
        cam.zoom = zoom;
        Mat4 p = projectionMatrix(cam);
        float k = static_cast<float>(1 / std::tan(zoom / 2 * pi / 180));
        const float expected[16] = {k, 0, 0,          0,           0, aspect * k, 0,  0,
                                    0, 0, -1.002002f, -0.2002002f, 0, 0,          -1, 0};
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ(p.m[i], expected[i]) << i;
        // The aspect is the constant 1.333333, not 4/3 nor the window's.
        EXPECT_EQ(p.at(1, 1), aspect * p.at(0, 0));
    }
}

}  // namespace
