// The frame-wide uniforms as the driver holds them after one upload on the real program.
// Reading a value back relies on its uniform being active in the real pair (checked by
// the fixture).
#include <gtest/gtest.h>

#include <cmath>

#include "gl/scene_fixture.h"
#include "lighting/lights.h"

namespace {

// Sets the controls, camera or clock, uploads the frame-wide uniforms once, and reads them back
// from the linked program by name. The tests go through upload(), which takes the global state as
// it stands, so a test makes its changes first. The read helpers start from -7, a value no test
// expects, because a failed query leaves its output untouched. Comparisons are exact, so expected
// values must be rounded at the same steps as the uploaded ones.
Vec3 readVec3(GLuint program, const std::string& name)
{
    float v[3] = {-7, -7, -7};
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), v);
    return {v[0], v[1], v[2]};
}

// A name without an active uniform has location -1; querying it raises a GL error and leaves v at
// -7.
float readFloat(GLuint program, const std::string& name)
{
    float v = -7;
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &v);
    return v;
}

// Types, counts and modes are integers, so they are read with the integer query and compared
// without a conversion.
int readInt(GLuint program, const std::string& name)
{
    int v = -7;
    glGetUniformiv(program, glGetUniformLocation(program, name.c_str()), &v);
    return v;
}

// Builds the name of one array element's member: field(2, ".diffuse") gives "light[2].diffuse".
std::string field(int n, const char* suffix) { return "light[" + std::to_string(n) + "]" + suffix; }

// Equality without a tolerance; it still takes -0 for 0, which the negated position at time 0
// relies on.
void expectVec3(Vec3 actual, Vec3 expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// Angle to radians in single precision, cosine in double, stored as a float.
float coneCosine(float degrees)
{
    // For 12.5 degrees the angle is about 0.2182 and the cosine about 0.9763. Multiplying in
    // double instead could change the last bit and fail an exact comparison.
    return static_cast<float>(std::cos(static_cast<double>(degrees * 0.017453292f)));
}

// Clock readings handed out one after the other.
double clockReadings[2];
// Counts on past 2, so a test can see how many readings were taken.
int clockReadsTaken = 0;
// The remainder keeps the index within the two readings: a third call would get the first one
// again, while the counter shows 3. It is a plain function with its state outside, so that it can
// be assigned to readClock.
double readNextClock() { return clockReadings[clockReadsTaken++ % 2]; }

class LightUniformsTest : public SceneTest {
protected:
    // The program must be current before the upload, because glUniform calls write to the program
    // in use. Controls, camera and lights are read at this moment, so later changes need another
    // upload.
    void upload(Vec3 movingLightPos)
    {
        glUseProgram(program);
        uploadSceneUniforms(program, frameSettings(controls), viewMatrix(camera),
                            projectionMatrix(camera), camera.position, scene.sceneLights,
                            scene.lightControls, movingLightPos);
    }
    // For tests that do not look at where the moving light stands.
    void upload() { upload({0, movingLightHeight, 0}); }
};

TEST_F(LightUniformsTest, MovingLightFollowsTheTwoClockReadingsAndAimsAtTheOrigin)
{
    struct Case {
        // The last pair has different readings, which shows which one drives which axis: t1 = 1.0
        // gives x of about 1.458, and t2 = 4.5 gives z of about -4.238. With equal readings a
        // mix-up would go unseen.
        double t1, t2;
    } cases[] = {{0, 0}, {2.0, 2.0}, {1.0, 4.5}};
    for (const Case& c : cases) {
        clockReadings[0] = c.t1;
        clockReadings[1] = c.t2;
        // Back to zero for each case, so that the first reading handed out is t1 and the count
        // below covers this case alone.
        clockReadsTaken = 0;
        readClock = readNextClock;
        Vec3 pos{};
        updateMovingLight(pos);
        EXPECT_EQ(clockReadsTaken, 2);
        upload(pos);

        SCOPED_TRACE("t1 " + std::to_string(c.t1) + ", t2 " + std::to_string(c.t2));
        // Worked out in double and narrowed once at the end. At time 0 the sine makes x 0 and the
        // cosine makes z 1.9571513 * 3 - 3, about 2.871; the height does not depend on the clock.
        const Vec3 expected = {static_cast<float>(std::sin(c.t1) * 1.1549369 * 1.5), 0.95955354f,
                               static_cast<float>(std::cos(c.t2) * 1.9571513 * 3.0 - 3.0)};
        expectVec3(readVec3(program, "light[0].position"), expected, "position");
        // The negated position as it stands, not normalised.
        expectVec3(readVec3(program, "light[0].direction"), {-expected.x, -expected.y, -expected.z},
                   "direction");
        EXPECT_EQ(readInt(program, "light[0].type"), 5);
        for (const char* colour : {".ambient", ".diffuse", ".specular"})
            expectVec3(readVec3(program, field(0, colour)), {1, 1, 1}, colour);
        EXPECT_EQ(readFloat(program, "light[0].atn_cnst"), 1.0f);
        EXPECT_EQ(readFloat(program, "light[0].atn_lin"), 0.09f);
        EXPECT_EQ(readFloat(program, "light[0].atn_quad"), 0.032f);
        EXPECT_EQ(readFloat(program, "light[0].cutOff"), coneCosine(12.5f));
        EXPECT_EQ(readFloat(program, "light[0].outerCutOff"), coneCosine(17.5f));
    }
}

TEST_F(LightUniformsTest, DirectionalLightAndCameraLight)
{
    // The steps build on each other: position and angles, then the camera's vectors, then the
    // camera light, then the upload. Light 6 is compared with camera.position and camera.front as
    // they stand after that.
    camera.position = {1.5f, -0.25f, 3.0f};
    camera.yaw = 4.0f;
    camera.pitch = 0.3f;
    camera.updateCameraVectors();
    updateCameraLight(scene.sceneLights, camera);
    upload();

    EXPECT_EQ(readInt(program, "light[1].type"), 1);
    expectVec3(readVec3(program, "light[1].direction"), {0, -1, 0}, "light 1 direction");
    expectVec3(readVec3(program, "light[1].position"), {0, 0, 0}, "light 1 position");
    expectVec3(readVec3(program, "light[1].ambient"), {0.05f, 0.05f, 0.05f}, "light 1 ambient");
    expectVec3(readVec3(program, "light[1].diffuse"), {0.4f, 0.4f, 0.4f}, "light 1 diffuse");
    expectVec3(readVec3(program, "light[1].specular"), {0.5f, 0.5f, 0.5f}, "light 1 specular");
    for (const char* term : {".atn_cnst", ".atn_lin", ".atn_quad", ".cutOff", ".outerCutOff"}) {
        // Reads back -7 if the value never arrived.
        EXPECT_EQ(readFloat(program, field(1, term)), 0.0f) << term;
    }

    EXPECT_EQ(readInt(program, "light[6].type"), 5);
    expectVec3(readVec3(program, "light[6].position"), camera.position, "light 6 position");
    expectVec3(readVec3(program, "light[6].direction"), camera.front, "light 6 direction");
    expectVec3(readVec3(program, "light[6].ambient"), {0, 0, 0}, "light 6 ambient");
    expectVec3(readVec3(program, "light[6].diffuse"), {1, 1, 1}, "light 6 diffuse");
    expectVec3(readVec3(program, "light[6].specular"), {1, 1, 1}, "light 6 specular");
    EXPECT_EQ(readFloat(program, "light[6].atn_cnst"), 1.0f);
    EXPECT_EQ(readFloat(program, "light[6].atn_lin"), 0.09f);
    EXPECT_EQ(readFloat(program, "light[6].atn_quad"), 0.032f);
    EXPECT_EQ(readFloat(program, "light[6].cutOff"), coneCosine(12.5f));
    EXPECT_EQ(readFloat(program, "light[6].outerCutOff"), coneCosine(17.5f));
    expectVec3(readVec3(program, "viewPos"), camera.position, "viewPos");
}

TEST_F(LightUniformsTest, PointLightsTakeTheThemeRowWithATenthAsAmbient)
{
    //                           light 2            light 3            light 4            light 5
    const Vec3 themes[5][4] = {
        {{0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}},
        {{1.0f, 0.6f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.2f, 0.2f, 1.0f}},
        {{0.2f, 0.2f, 0.6f}, {0.3f, 0.3f, 0.7f}, {0.0f, 0.0f, 0.3f}, {0.4f, 0.4f, 0.4f}},
        {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.1f}},
        {{0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}},
    };
    // Indexed by n - 2, like the columns of themes, and the same for every row: a theme changes
    // colours, not places.
    const Vec3 positions[4] = {
        {0.7f, 0.2f, 2.0f}, {2.3f, -3.3f, -4.0f}, {-4.0f, 2.0f, -12.0f}, {0.0f, 0.0f, -3.0f}};
    // Rows out of order, so a stale row cannot pass for the current one.
    for (int row : {1, 0, 3, 2, 4}) {
        controls.backgroundIndex = row;
        upload();
        for (int n = 2; n <= 5; ++n) {
            SCOPED_TRACE("row " + std::to_string(row) + ", light " + std::to_string(n));
            // Row 1 and light 5, for example, pick themes[1][3], {0.2, 0.2, 1.0}, whose ambient is
            // then a tenth, {0.02, 0.02, 0.1}.
            const Vec3 c = themes[row][n - 2];
            expectVec3(readVec3(program, field(n, ".diffuse")), c, "diffuse");
            expectVec3(readVec3(program, field(n, ".specular")), c, "specular");
            expectVec3(readVec3(program, field(n, ".ambient")),
                       {0.1f * c.x, 0.1f * c.y, 0.1f * c.z}, "ambient");
            EXPECT_EQ(readInt(program, field(n, ".type")), 4);
            expectVec3(readVec3(program, field(n, ".position")), positions[n - 2], "position");
            expectVec3(readVec3(program, field(n, ".direction")), {0, 0, 0}, "direction");
            EXPECT_EQ(readFloat(program, field(n, ".atn_cnst")), 1.0f);
            EXPECT_EQ(readFloat(program, field(n, ".atn_lin")), 0.09f);
            EXPECT_EQ(readFloat(program, field(n, ".atn_quad")), 0.032f);
            EXPECT_EQ(readFloat(program, field(n, ".cutOff")), 0.0f);
            EXPECT_EQ(readFloat(program, field(n, ".outerCutOff")), 0.0f);
        }
    }
}

TEST_F(LightUniformsTest, FrameWideValuesFollowTheControls)
{
    struct Case {
        int selectedLightType, renderingType;
    } cases[] = {{5, 1}, {0, 7}, {3, 12}, {2, 4}};
    camera.position = {-2.0f, 0.5f, 7.0f};
    std::vector<float> firstMovingLight;
    for (const Case& c : cases) {
        controls.selectedLightType = c.selectedLightType;
        controls.renderingType = c.renderingType;
        upload({0.5f, movingLightHeight, -1.0f});
        SCOPED_TRACE("selectedLightType " + std::to_string(c.selectedLightType));

        EXPECT_EQ(readInt(program, "light[0].type"), c.selectedLightType);
        EXPECT_EQ(readInt(program, "renderingType"), c.renderingType);
        EXPECT_EQ(readInt(program, "light_count"), 6);
        EXPECT_EQ(readInt(program, "objectType"), 1);
        expectVec3(readVec3(program, "viewPos"), camera.position, "viewPos");

        // The type alone follows the control: every other value of light 0 stays.
        std::vector<float> movingLight;
        for (const char* v : {".position", ".direction", ".ambient", ".diffuse", ".specular"}) {
            Vec3 x = readVec3(program, field(0, v));
            movingLight.insert(movingLight.end(), {x.x, x.y, x.z});
        }
        for (const char* f : {".atn_cnst", ".atn_lin", ".atn_quad", ".cutOff", ".outerCutOff"})
            movingLight.push_back(readFloat(program, field(0, f)));
        if (firstMovingLight.empty())
            firstMovingLight = movingLight;
        EXPECT_EQ(movingLight, firstMovingLight);
    }

    // Sent row by row with transpose: GL hands back column by column.
    const Mat4 view = viewMatrix(camera);
    const Mat4 projection = projectionMatrix(camera);
    float readView[16], readProjection[16];
    glGetUniformfv(program, glGetUniformLocation(program, "view"), readView);
    glGetUniformfv(program, glGetUniformLocation(program, "projection"), readProjection);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(readView[4 * c + r], view.at(r, c)) << r << "," << c;
            EXPECT_EQ(readProjection[4 * c + r], projection.at(r, c)) << r << "," << c;
        }
}

}  // namespace
