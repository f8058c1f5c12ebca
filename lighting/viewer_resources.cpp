// Start-up's GPU resources and scene, built in one place for every program that draws.
#include "lighting/viewer_resources.h"

#include <utility>

void enableDepthAndCulling()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

namespace {

void noStepReport(const char* /*step*/) {}

}  // namespace

ViewerResources buildViewerResources(const ShaderPair& files, BuildStepDone stepDone)
{
    if (!stepDone)
        stepDone = noStepReport;
    ViewerResources built{};
    Shader shader(files.vertex, files.fragment);
    built.shaderLogs = std::move(shader.logs);
    built.shaderSources = std::move(shader.sources);
    stepDone("shader");
    built.meshes = buildMeshes();
    stepDone("meshes");
    built.textures = loadTextureSet();
    setSamplerUniforms(shader.programId);
    stepDone("textures");
    built.scene = makeFrameResources(shader.programId, built.textures, built.meshes);
    stepDone("scene");
    return built;
}
