// Light set, light uniforms and the frame-wide upload.
#include "lighting/lights.h"

#include <cmath>

#include "app/control_state.h"
#include "scene/clock.h"

namespace {

float coneCosine(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(radians(degrees))));
}

// clang-format off
const char* const lightFieldSuffixes[11] = {
    ".type", ".direction", ".position", ".ambient", ".diffuse", ".specular",
    ".atn_cnst", ".atn_lin", ".atn_quad", ".cutOff", ".outerCutOff",
};
// clang-format on

void send(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

}  // namespace

// clang-format off
//                                    light 2          light 3          light 4          light 5
const Vec3 lightColorThemes[5][4] = {
    {{0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}, {0.8f, 0.8f, 0.8f}},
    {{1.0f, 0.6f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.2f, 0.2f, 1.0f}},
    {{0.2f, 0.2f, 0.6f}, {0.3f, 0.3f, 0.7f}, {0.0f, 0.0f, 0.3f}, {0.4f, 0.4f, 0.4f}},
    {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, {0.3f, 0.1f, 0.1f}},
    {{0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}, {0.4f, 0.7f, 0.1f}},
};
// clang-format on

void buildSceneLights(SceneLights& lights)
{
    const float cutOff = coneCosine(12.5f);
    const float outerCutOff = coneCosine(17.5f);
    const Vec3 zero = {0, 0, 0};
    const Vec3 grey = {0.8f, 0.8f, 0.8f};  // theme colours replace these every upload
    // clang-format off
    lights = {{
        // type direction      position                 ambient             diffuse            specular           cnst  lin    quad    cutOff  outer
        {1, {0, -1, 0}, zero,                  {0.05f, 0.05f, 0.05f}, {0.4f, 0.4f, 0.4f}, {0.5f, 0.5f, 0.5f}, 0,    0,     0,      0,      0},
        {4, zero,       {0.7f, 0.2f, 2.0f},    grey * 0.1f,           grey,               grey,               1.0f, 0.09f, 0.032f, 0,      0},
        {4, zero,       {2.3f, -3.3f, -4.0f},  grey * 0.1f,           grey,               grey,               1.0f, 0.09f, 0.032f, 0,      0},
        {4, zero,       {-4.0f, 2.0f, -12.0f}, grey * 0.1f,           grey,               grey,               1.0f, 0.09f, 0.032f, 0,      0},
        {4, zero,       {0.0f, 0.0f, -3.0f},   grey * 0.1f,           grey,               grey,               1.0f, 0.09f, 0.032f, 0,      0},
        {5, zero,       zero,                  zero,                  {1, 1, 1},          {1, 1, 1},          1.0f, 0.09f, 0.032f, cutOff, outerCutOff},
    }};
    // clang-format on
}

void updateCameraLight(SceneLights& lights, const Camera& cam)
{
    lights[5].direction = cam.front;
    lights[5].position = cam.position;
}

Vec3 movingLightPosition(double t1, double t2)
{
    float x = static_cast<float>(std::sin(t1) * 1.1549369 * 1.5);
    float z = static_cast<float>(std::cos(t2) * 1.9571513 * 3.0 - 3.0);
    return {x, movingLightHeight, z};
}

void updateMovingLight(Vec3& movingLightPos)
{
    // Two readings, as the ellipse's x and z are timed separately.
    double t1 = readSceneClock();
    double t2 = readSceneClock();
    movingLightPos = movingLightPosition(t1, t2);
}

void buildLightName(char (&out)[32], int n, const char* suffix)
{
    char* p = out;
    const char* prefix = "light[";
    while (*prefix)
        *p++ = *prefix++;
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        *p++ = digits[--count];
    *p++ = ']';
    char* end = out + sizeof out - 1;
    while (*suffix && p < end)
        *p++ = *suffix++;
    *p = '\0';
}

void uploadMatrix(GLint location, const Mat4& m)
{
    glUniformMatrix4fv(location, 1, GL_TRUE, m.m.data());
}

FrameLocations uploadSceneUniforms(GLuint programId, const Mat4& view, const Mat4& projection,
                                   Vec3 cameraPos, SceneLights& lights, Vec3 movingLightPos)
{
    auto locate = [programId](const char* name) { return glGetUniformLocation(programId, name); };

    FrameLocations frame{};
    frame.model = locate("model");
    GLint viewLoc = locate("view");
    GLint projectionLoc = locate("projection");
    GLint light0[11];
    for (int f = 0; f < 11; ++f) {
        char name[32];
        buildLightName(name, 0, lightFieldSuffixes[f]);
        light0[f] = locate(name);
    }
    frame.material.ambient = locate("material.ambient");
    frame.material.diffuse = locate("material.diffuse");
    frame.material.specular = locate("material.specular");
    frame.material.shinyNess = locate("material.shinyNess");
    GLint viewPosLoc = locate("viewPos");

    uploadMatrix(viewLoc, view);
    uploadMatrix(projectionLoc, projection);

    // Light 0 has no record: it always aims at the world origin, at full white.
    const Vec3 p = movingLightPos;
    const Vec3 white = {1, 1, 1};
    glUniform1i(light0[0], controls.selectedLightType);
    send(light0[2], p);
    send(light0[1], {0 - p.x, -movingLightHeight, 0 - p.z});
    send(light0[3], white);
    send(light0[4], white);
    send(light0[5], white);
    glUniform1f(light0[6], 1.0f);
    glUniform1f(light0[7], 0.09f);
    glUniform1f(light0[8], 0.032f);
    glUniform1f(light0[9], coneCosine(12.5f));
    glUniform1f(light0[10], coneCosine(17.5f));

    send(viewPosLoc, cameraPos);

    for (int n = 2; n <= 5; ++n) {
        Vec3 c = lightColorThemes[controls.backgroundIndex][n - 2];
        lights[n - 1].ambient = c * 0.1f;
        lights[n - 1].diffuse = c;
        lights[n - 1].specular = c;
    }

    for (int n = 1; n <= 6; ++n) {
        GLint loc[11];
        for (int f = 0; f < 11; ++f) {
            char name[32];
            buildLightName(name, n, lightFieldSuffixes[f]);
            loc[f] = locate(name);
        }
        const Light& l = lights[n - 1];
        glUniform1i(loc[0], l.type);
        send(loc[1], l.direction);
        send(loc[2], l.position);
        send(loc[3], l.ambient);
        send(loc[4], l.diffuse);
        send(loc[5], l.specular);
        glUniform1f(loc[6], l.atn_cnst);
        glUniform1f(loc[7], l.atn_lin);
        glUniform1f(loc[8], l.atn_quad);
        glUniform1f(loc[9], l.cutOff);
        glUniform1f(loc[10], l.outerCutOff);
    }

    glUniform1i(locate("light_count"), static_cast<GLint>(lights.size()));
    glUniform1i(locate("renderingType"), controls.renderingType);
    frame.objectType = locate("objectType");
    glUniform1i(frame.objectType, 1);
    return frame;
}
