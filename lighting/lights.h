// The seven lights: light 0 circling the scene, lights 1 to 6 in `sceneLights`
// (directional, four themed points, the camera's cone), and the per-frame upload of
// every frame-wide uniform, in which each light goes out the same way from a Light record.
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

// Lights 1 to 6: light N is element N - 1.
using SceneLights = std::array<Light, 6>;

// Colours of lights 2 to 5 for each background index.
extern const Vec3 lightColorThemes[5][4];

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
// and "objectType"; writes the current theme colours into sceneLights first.
FrameLocations uploadSceneUniforms(GLuint programId, const FrameSettings& settings,
                                   const Mat4& view, const Mat4& projection, Vec3 cameraPos,
                                   SceneLights& sceneLights, Vec3 movingLightPos);

void uploadMatrix(GLint location, const Mat4& m);
