// The per-frame rendering pass.
#include "lighting/frame.h"

#include "gpu/sphere.h"
#include "lighting/materials.h"
#include "scene/camera.h"
#include "scene/clock.h"

// clang-format off
const float backgroundColors[5][3] = {
    {0.2f, 0.3f, 0.3f},
    {0.75f, 0.52f, 0.3f},
    {0.1f, 0.1f, 0.1f},
    {0.0f, 0.0f, 0.0f},
    {0.9f, 0.9f, 0.9f},
};
// clang-format on

// clang-format off
const Vec3 objectPositions[10] = {
    {0.0f, 0.0f, 0.0f},
    {2.0f, 5.0f, -15.0f},
    {-1.5f, -2.2f, -2.5f},
    {-3.8f, -2.0f, -12.3f},
    {2.4f, -0.4f, -3.5f},
    {-1.7f, 3.0f, -7.5f},
    {1.3f, -2.0f, -2.5f},
    {1.5f, 2.0f, -2.5f},
    {1.5f, 0.2f, -1.5f},
    {-1.3f, 1.0f, -1.5f},
};
// clang-format on

// clang-format off
const Vec3 objectRotationAxes[10] = {
    {-0.618f, 0.471f, 0.63f},
    {0.061f, -0.979f, 0.193f},
    {-0.061f, 0.988f, -0.141f},
    {0.849f, -0.328f, 0.413f},
    {0.201f, 0.933f, 0.298f},
    {-0.488f, 0.859f, -0.154f},
    {-0.439f, -0.57f, -0.695f},
    {-0.157f, 0.793f, -0.589f},
    {0.424f, 0.727f, 0.541f},
    {-0.461f, 0.384f, 0.8f},
};
// clang-format on

LightMarkerModels makeLightMarkerModels(const SceneLights& lights)
{
    LightMarkerModels models{};
    // A translation alone, so each marker keeps the cube mesh's own size.
    for (int k = 0; k < 6; ++k)
        models[k] = translate(lights[k].position, identity);
    return models;
}

FrameResources makeFrameResources(GLuint programId, const TextureSet& textures,
                                  const Meshes& meshes)
{
    FrameResources scene{};
    scene.programId = programId;
    scene.unitTextures = unitTextures(textures);
    scene.quadVao = meshes.quadVao;
    scene.cubeVao = meshes.cubeVao;
    scene.sphereVao = meshes.sphereVao;
    buildSceneLights(scene.sceneLights);
    scene.lightMarkerModels = makeLightMarkerModels(scene.sceneLights);
    scene.lightControls = startLightControls();
    scene.materials = startMaterials();
    return scene;
}

void resetSceneValues(FrameResources& scene)
{
    // Light 6 keeps the camera's place and aim, which the next frame sets again anyway.
    Light carried = scene.sceneLights[5];
    buildSceneLights(scene.sceneLights);
    scene.sceneLights[5].position = carried.position;
    scene.sceneLights[5].direction = carried.direction;
    scene.lightControls = startLightControls();
    scene.materials = startMaterials();
}

void readyChosenMesh(Meshes& meshes, FrameResources& scene, const FrameSettings& settings)
{
    if (settings.meshToggle != 2)
        return;
    buildSphere(meshes);
    scene.sphereVao = meshes.sphereVao;
}

namespace {

struct MeshDraw {
    GLuint vao;
    GLsizei indexCount;
};

MeshDraw meshDraw(const FrameResources& scene, int meshToggle)
{
    switch (meshToggle) {
    case 1:
        return {scene.cubeVao, cubeIndexCount};
    case 2:
        return {scene.sphereVao, sphereIndexCount};
    default:
        return {scene.quadVao, quadIndexCount};
    }
}

}  // namespace

Mat4 instanceModel(int i, float t)
{
    // One radian per second; neighbours are 20 degrees apart in phase.
    float theta = t + radians(20.0f * static_cast<float>(i));
    return translate(objectPositions[i], rotate(theta, objectRotationAxes[i], identity));
}

FrameView currentFrameView()
{
    FrameView view{camera, {}, readSceneClock, 0};
    updateMovingLight(view.movingLightPos);
    return view;
}

FrameView heldFrameView(double sceneSeconds)
{
    return {camera, movingLightPosition(sceneSeconds, sceneSeconds), nullptr, sceneSeconds};
}

void renderFrame(FrameResources& scene, const FrameSettings& settings)
{
    renderFrame(scene, settings, currentFrameView());
}

void renderFrame(FrameResources& scene, const FrameSettings& settings, const FrameView& frameView)
{
    glPolygonMode(GL_FRONT_AND_BACK, settings.wireframeHeld ? GL_LINE : GL_FILL);
    const float* bg = backgroundColors[themeRow(settings.backgroundIndex)];
    glClearColor(bg[0], bg[1], bg[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glUseProgram(scene.programId);
    for (int u = 0; u < textureUnitCount; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glBindTexture(GL_TEXTURE_2D, scene.unitTextures[u]);
    }

    // Light 6 follows the camera, so it moves after the view is built from it.
    const Camera& eye = frameView.camera;
    Mat4 view = viewMatrix(eye);
    updateCameraLight(scene.sceneLights, eye);
    Mat4 projection = projectionMatrix(eye);
    Mat4 movingLightMarkerModel = translate(frameView.movingLightPos, identity);

    FrameLocations loc =
        uploadSceneUniforms(scene.programId, settings, view, projection, eye.position,
                            scene.sceneLights, scene.lightControls, frameView.movingLightPos);

    const MeshDraw mesh = meshDraw(scene, settings.meshToggle);
    glBindVertexArray(mesh.vao);
    for (int i = 0; i < 10; ++i) {
        applyInstanceMaterial(i, settings, scene.materials, loc.material);
        float t = static_cast<float>(frameView.instanceClock ? frameView.instanceClock()
                                                             : frameView.heldSeconds);
        uploadMatrix(loc.model, instanceModel(i, t));
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }

    if (settings.renderingType > 3) {
        glUniform1i(loc.objectType, 0);
        glBindVertexArray(scene.cubeVao);
        if (settings.renderingType < 12) {
            uploadMatrix(loc.model, movingLightMarkerModel);
            glDrawElements(GL_TRIANGLES, cubeIndexCount, GL_UNSIGNED_INT, nullptr);
        } else {
            // While a marker is drawn, "light_count" names the light it stands for.
            for (int k = 0; k < 6; ++k) {
                glUniform1i(glGetUniformLocation(scene.programId, "light_count"), k + 1);
                uploadMatrix(loc.model, scene.lightMarkerModels[k]);
                glDrawElements(GL_TRIANGLES, cubeIndexCount, GL_UNSIGNED_INT, nullptr);
            }
        }
    }
    // Nothing is unbound: the next frame sets everything again.
}
