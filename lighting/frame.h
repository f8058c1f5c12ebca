// The frame pass: clear, bind, upload, then ten turning instances of the chosen mesh
// and the light markers that the rendering type asks for.
#pragma once

#include <array>

#include "gpu/gl.h"

#include "gpu/mesh.h"
#include "gpu/texture.h"
#include "lighting/frame_settings.h"
#include "lighting/lights.h"
#include "lighting/materials.h"
#include "scene/camera.h"
#include "scene/vecmath.h"

extern const float backgroundColors[5][3];
extern const Vec3 objectPositions[10];
extern const Vec3 objectRotationAxes[10];  // unit length to three decimals, used as they stand

using LightMarkerModels = std::array<Mat4, 6>;

// What the pass draws with, built by buildViewerResources and held for the whole run.
struct FrameResources {
    GLuint programId;
    std::array<GLuint, textureUnitCount> unitTextures;
    GLuint quadVao;
    GLuint cubeVao;
    GLuint sphereVao;  // 0 until readyChosenMesh first finds the sphere chosen
    SceneLights sceneLights;
    LightMarkerModels lightMarkerModels;  // fixed at start-up: light 6's stays at the origin
    // What the user may change beyond the controls; the pass reads them as it reads the lights.
    LightControls lightControls;
    SceneMaterials materials;
};

// Puts the lights, the switches and the materials back to the lesson's start; the marker
// matrices stay, as they were made once from the start positions.
void resetSceneValues(FrameResources& scene);

LightMarkerModels makeLightMarkerModels(const SceneLights& sceneLights);

// Gathers what the pass needs, then builds the light set and the fixed marker matrices.
FrameResources makeFrameResources(GLuint programId, const TextureSet& textures,
                                  const Meshes& meshes);

// The sphere built in the current context (buildSphere) and handed to the scene, once the
// settings choose it; nothing otherwise. Every context that draws a frame asks before it.
void readyChosenMesh(Meshes& meshes, FrameResources& scene, const FrameSettings& settings);

// Instance i's model matrix at clock reading t: turned about its own origin, then placed.
Mat4 instanceModel(int i, float t);

// Where a frame is seen from and when. The window's frames read the program-wide camera and
// clocks as they draw; a frame drawn on another thread takes a copy made beforehand.
struct FrameView {
    Camera camera;
    Vec3 movingLightPos;
    // Read once an instance, so the instances turn as it runs; null for a frame whose
    // instances all stand at heldSeconds, as the wipe's halves and a trial's turns do.
    double (*instanceClock)();
    double heldSeconds;
};

// The program-wide camera, the moving light now and the scene's clock.
FrameView currentFrameView();

// The program-wide camera, with the moving light and every instance where the scene stands
// at sceneSeconds.
FrameView heldFrameView(double sceneSeconds);

// One frame into the back buffer, as the settings say; the caller swaps.
void renderFrame(FrameResources& scene, const FrameSettings& settings);
void renderFrame(FrameResources& scene, const FrameSettings& settings, const FrameView& view);
