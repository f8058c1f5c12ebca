// The seven lights: light 0, the moving light circling the scene, lights 1 to 6 in
// `sceneLights` (directional, four themed points, the camera's cone), and the per-frame upload
// of every frame-wide uniform, in which each light goes out the same way from a Light record.
// Locations are looked up by name on every upload.
#pragma once

#include <array>

#include "gpu/gl.h"

#include "lighting/frame_settings.h"
#include "scene/camera.h"
#include "scene/vecmath.h"

struct Light {
    int type;
    Vec3 direction;  // never normalised
    Vec3 position;
    Vec3 ambient;
    Vec3 diffuse;
    Vec3 specular;
    float atn_cnst;
    float atn_lin;
    float atn_quad;
    float cutOff;       // cosine of the inner cone half-angle
    float outerCutOff;  // cosine of the outer cone half-angle
};

// A cone's half-angle in degrees, as the user sets it, to the cosine a Light holds, and back.
float coneCosine(float degrees);
float coneDegrees(float cosine);

// Lights 1 to 6: light N is element N - 1.
using SceneLights = std::array<Light, 6>;

constexpr int lightCount = 7;

// What the user may change of the lights beyond the records of lights 1 to 6: light 0's own
// colours, attenuation and cone (its place, aim and type are the frame's), which lights
// shine, and the theme whose colours lights 2 to 5 took last, so that a colour set by hand
// holds until the theme changes.
struct LightControls {
    Light movingLight;
    std::array<bool, lightCount> on;
    int solo;          // -1, or the only light that shines
    int themeApplied;  // -1 until an upload writes a theme's colours
};

LightControls startLightControls();

// Whether light n (0 to 6) adds anything to the frame: on, and soloed if any is.
bool lightShines(const LightControls& controls, int n);

// Writes theme row `backgroundIndex` into lights 2 to 5, unless it was the last written.
void applyLightTheme(SceneLights& sceneLights, LightControls& controls, int backgroundIndex);

// Colours of lights 2 to 5 for each background index.
extern const Vec3 lightColorThemes[5][4];

// The theme row for a background index: the index itself, or the nearest row for one that no
// row has, so that no table is read past its end whatever the state holds.
int themeRow(int backgroundIndex);

constexpr float movingLightHeight = 0.95955354f;

void buildSceneLights(SceneLights& sceneLights);
void updateCameraLight(SceneLights& sceneLights, const Camera& cam);

// Light 0's place on its ellipse, from two clock readings.
Vec3 movingLightPosition(double t1, double t2);
void updateMovingLight(Vec3& movingLightPos);

// Writes "light[N]" and the suffix into `out`; no leading zeros, no heap.
void buildLightName(char (&out)[32], int n, const char* suffix);

struct MaterialLocations {
    GLint ambient, diffuse, specular, shinyNess;
};

// What the upload hands on to this frame's draws.
struct FrameLocations {
    GLint model;
    GLint objectType;
    MaterialLocations material;
};

// Sends view, projection, all seven lights, "viewPos", "light_count", "renderingType"
// and "objectType"; writes a changed theme's colours into sceneLights first. A light that
// does not shine goes out with black colours, so it adds nothing in any lit type.
FrameLocations uploadSceneUniforms(GLuint programId, const FrameSettings& settings,
                                   const Mat4& view, const Mat4& projection, Vec3 cameraPos,
                                   SceneLights& sceneLights, LightControls& lightControls,
                                   Vec3 movingLightPos);

void uploadMatrix(GLint location, const Mat4& m);

// The seven records as the upload sends them: light 0 placed on its ellipse with the frame's
// type, then lights 1 to 6, each darkened when it does not shine. The theme is the caller's
// to apply first, as the upload does.
std::array<Light, lightCount> sentLights(const FrameSettings& settings,
                                         const SceneLights& sceneLights,
                                         const LightControls& lightControls, Vec3 movingLightPos);
