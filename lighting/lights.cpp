// Light set, light uniforms and the frame-wide upload.
#include "lighting/lights.h"

#include <cmath>

#include "scene/clock.h"

// Keeps the light records and sends them to the shader with the frame's matrices, camera position
// and switches. buildSceneLights and startLightControls fill the records; updateCameraLight and
// updateMovingLight refresh what moves, so they have to run before the upload that is to show it.
// uploadSceneUniforms then writes a changed theme into lights 2 to 5, sends a copy of each record,
// blackened if the light does not shine, and returns the locations the draws need. The glUniform
// calls act on the program in use, so that must be programId's.
float coneCosine(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(radians(degrees))));
}

float coneDegrees(float cosine)
{
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * 180.0 / 3.14159265358979);
}

namespace {

struct LightLocations {
    GLint type, direction, position, ambient, diffuse, specular;
    GLint atn_cnst, atn_lin, atn_quad, cutOff, outerCutOff;
};

// Looked up in this order for every light.
// clang-format off
const struct {
    const char* suffix;
    GLint LightLocations::*location;
} lightFields[11] = {
    {".type",        &LightLocations::type},
    {".direction",   &LightLocations::direction},
    {".position",    &LightLocations::position},
    {".ambient",     &LightLocations::ambient},
    {".diffuse",     &LightLocations::diffuse},
    {".specular",    &LightLocations::specular},
    {".atn_cnst",    &LightLocations::atn_cnst},
    {".atn_lin",     &LightLocations::atn_lin},
    {".atn_quad",    &LightLocations::atn_quad},
    {".cutOff",      &LightLocations::cutOff},
    {".outerCutOff", &LightLocations::outerCutOff},
};
// clang-format on

LightLocations locateLight(GLuint programId, int n)
{
    LightLocations loc{};
    for (const auto& field : lightFields) {
        // The longest name, such as light[6].outerCutOff, takes 20 characters and a terminator, so
        // it fits uncut.
        char name[32];
        buildLightName(name, n, field.suffix);
        // A name that is not an active uniform gives -1, and glUniform calls ignore that location
        // without an error.
        loc.*field.location = glGetUniformLocation(programId, name);
    }
    return loc;
}

// n runs from 1 to 6, so light 6 is element 5. Light 0 has no element here: its record is in
// LightControls, and n = 0 would index before the array.
Light& sceneLight(SceneLights& lights, int n) { return lights[n - 1]; }

void send(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

// Light 0 has always gone out position first, lights 1 to 6 direction first; the shader
// sees no difference, the recorded call order does.
enum class SendOrder { directionFirst, positionFirst };

void sendLight(const LightLocations& loc, const Light& l, SendOrder order)
{
    glUniform1i(loc.type, l.type);
    if (order == SendOrder::positionFirst) {
        send(loc.position, l.position);
        send(loc.direction, l.direction);
    } else {
        send(loc.direction, l.direction);
        send(loc.position, l.position);
    }
    send(loc.ambient, l.ambient);
    send(loc.diffuse, l.diffuse);
    send(loc.specular, l.specular);
    glUniform1f(loc.atn_cnst, l.atn_cnst);
    glUniform1f(loc.atn_lin, l.atn_lin);
    glUniform1f(loc.atn_quad, l.atn_quad);
    glUniform1f(loc.cutOff, l.cutOff);
    glUniform1f(loc.outerCutOff, l.outerCutOff);
}

// Light 0 is placed afresh each frame: on the ellipse, aimed at the world origin.
Light movingLight(const Light& values, Vec3 p, int type)
{
    Light l = values;
    l.type = type;
    // The aim is the origin minus the position, left at its full length. Its y comes from the
    // constant and not from p.y, so it meets the origin only while p lies at movingLightHeight, as
    // movingLightPosition places it.
    l.direction = {0 - p.x, -movingLightHeight, 0 - p.z};
    l.position = p;
    return l;
}

// What goes out for a light that does not shine: every term it feeds is a colour times
// something, so black colours take it out of every lit type and leave its record alone.
Light darkened(Light l)
{
    l.ambient = l.diffuse = l.specular = {0, 0, 0};
    return l;
}

// Works on a copy, so a light switched off keeps its stored colours and shows them again when it
// is switched on.
Light sentLight(const Light& l, const LightControls& controls, int n)
{
    return lightShines(controls, n) ? l : darkened(l);
}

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
    // Cosines fall as angles grow, so the inner cone has the larger value: about 0.976 for 12.5
    // degrees against 0.954 for 17.5.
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

LightControls startLightControls()
{
    // Zeroes light 0's direction and position too; movingLight fills both in at each upload.
    LightControls c{};
    Light& l = c.movingLight;
    l.type = 5;  // the frame's selectedLightType replaces it
    l.ambient = l.diffuse = l.specular = {1, 1, 1};
    l.atn_cnst = 1.0f;
    l.atn_lin = 0.09f;
    l.atn_quad = 0.032f;
    l.cutOff = coneCosine(12.5f);
    l.outerCutOff = coneCosine(17.5f);
    // The zeroed switches are all false, which would leave every light dark.
    c.on.fill(true);
    c.solo = -1;
    // Matches no background index, so the next upload writes its theme over the greys from
    // buildSceneLights. Rebuilding the lights without resetting this would leave them grey until
    // the index changed.
    c.themeApplied = -1;
    return c;
}

int themeRow(int backgroundIndex)
{
    return backgroundIndex < 0 ? 0 : backgroundIndex > 4 ? 4 : backgroundIndex;
}

// Solo does not override a light's own switch: with solo at 3 and on[3] false, no light shines at
// all.
bool lightShines(const LightControls& c, int n) { return c.on[n] && (c.solo < 0 || c.solo == n); }

void applyLightTheme(SceneLights& lights, LightControls& controls, int backgroundIndex)
{
    if (controls.themeApplied == backgroundIndex)
        return;
    for (int n = 2; n <= 5; ++n) {
        Vec3 c = lightColorThemes[themeRow(backgroundIndex)][n - 2];
        Light& themed = sceneLight(lights, n);
        themed.ambient = c * 0.1f;
        themed.diffuse = c;
        themed.specular = c;
    }
    controls.themeApplied = backgroundIndex;
}

void updateCameraLight(SceneLights& lights, const Camera& cam)
{
    Light& carried = sceneLight(lights, 6);
    carried.direction = cam.front;
    carried.position = cam.position;
}

// The ellipse is centred on x = 0, z = -3, with x within about 1.73 of it and z within about 5.87.
// Two readings of 0 give roughly (0, 0.96, 2.87).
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
    // Digits come out last first and are copied back in reverse: 12 is stored as 2, 1 and written
    // as 12. The do loop gives 0 its one digit. n must not be negative.
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        *p++ = digits[--count];
    *p++ = ']';
    // Keeps the last byte for the terminator; a suffix too long for the rest is cut off.
    char* end = out + sizeof out - 1;
    while (*suffix && p < end)
        *p++ = *suffix++;
    *p = '\0';
}

void uploadMatrix(GLint location, const Mat4& m)
{
    // GL_TRUE makes GL read the floats row by row, so this flag and Mat4's storage order have to
    // change together.
    glUniformMatrix4fv(location, 1, GL_TRUE, m.m.data());
}

FrameLocations uploadSceneUniforms(GLuint programId, const FrameSettings& settings,
                                   const Mat4& view, const Mat4& projection, Vec3 cameraPos,
                                   SceneLights& lights, LightControls& lightControls,
                                   Vec3 movingLightPos)
{
    auto locate = [programId](const char* name) { return glGetUniformLocation(programId, name); };

    FrameLocations frame{};
    frame.model = locate("model");
    GLint viewLoc = locate("view");
    GLint projectionLoc = locate("projection");
    LightLocations movingLightLocations = locateLight(programId, 0);
    frame.material.ambient = locate("material.ambient");
    frame.material.diffuse = locate("material.diffuse");
    frame.material.specular = locate("material.specular");
    frame.material.shinyNess = locate("material.shinyNess");
    GLint viewPosLoc = locate("viewPos");

    uploadMatrix(viewLoc, view);
    uploadMatrix(projectionLoc, projection);
    applyLightTheme(lights, lightControls, settings.backgroundIndex);
    const std::array<Light, lightCount> sent =
        sentLights(settings, lights, lightControls, movingLightPos);
    sendLight(movingLightLocations, sent[0], SendOrder::positionFirst);
    send(viewPosLoc, cameraPos);
    for (int n = 1; n <= 6; ++n)
        sendLight(locateLight(programId, n), sent[n], SendOrder::directionFirst);

    glUniform1i(locate("light_count"), static_cast<GLint>(lights.size()));
    glUniform1i(locate("renderingType"), settings.renderingType);
    frame.objectType = locate("objectType");
    glUniform1i(frame.objectType, 1);
    return frame;
}

std::array<Light, lightCount> sentLights(const FrameSettings& settings,
                                         const SceneLights& sceneLights,
                                         const LightControls& lightControls, Vec3 movingLightPos)
{
    std::array<Light, lightCount> sent{};
    sent[0] = sentLight(
        movingLight(lightControls.movingLight, movingLightPos, settings.selectedLightType),
        lightControls, 0);
    for (int n = 1; n < lightCount; ++n)
        sent[n] = sentLight(sceneLights[n - 1], lightControls, n);
    return sent;
}
