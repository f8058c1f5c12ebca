// Start-up figures, step by step as main runs them: the shader build, the meshes and the
// eight texture loads. Each iteration deletes what it made, so the driver holds no more
// objects at the end than at the start.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <stb/stb_image.h>

#include "app/control_state.h"
#include "gpu/mesh.h"
#include "gpu/shader.h"
#include "gpu/texture.h"

namespace {

const char* const vertexPath = "Quorvalight_Multiple_Lights_Shader.vs";
const char* const fragmentPath = "Quorvalight_Multiple_Lights_Shader.fs";

void deleteTextureSet(const TextureSet& set)
{
    const GLuint names[8] = {set.icon1Texture,         set.icon1AmbientTexture,
                             set.icon1SpecularTexture, set.icon1NormalTexture,
                             set.icon2Texture,         set.icon2AmbientTexture,
                             set.icon2SpecularTexture, set.icon2NormalTexture};
    glDeleteTextures(8, names);
}

// Read, compile and link. llvmpipe leaves the machine code of its shader variants to the
// first draw, which shaderToFirstFrame adds.
void shaderBuild(benchmark::State& state)
{
    for (auto _ : state) {
        Shader shader(vertexPath, fragmentPath);
        glFinish();
        state.PauseTiming();
        glDeleteProgram(shader.programId);
        state.ResumeTiming();
    }
}

// The shader build, the sampler uniforms and the first frame drawn with the new program.
void shaderToFirstFrame(benchmark::State& state)
{
    Scene scene = benchScene();
    controls = startControls();
    benchClock = 0.0;
    for (auto _ : state) {
        Shader shader(vertexPath, fragmentPath);
        setSamplerUniforms(shader.programId);
        scene.programId = shader.programId;
        renderFrame(scene);
        glFinish();
        state.PauseTiming();
        glDeleteProgram(shader.programId);
        state.ResumeTiming();
    }
}

void meshes(benchmark::State& state)
{
    for (auto _ : state) {
        Meshes built = buildMeshes();
        deleteMeshes(built);
        glFinish();
    }
}

// Decode, upload and mipmaps of all eight; the mipmaps run on llvmpipe's worker threads,
// hence the glFinish.
void textureSet(benchmark::State& state)
{
    for (auto _ : state) {
        TextureSet set = loadTextureSet();
        deleteTextureSet(set);
        glFinish();
    }
}

// The decoder's share of textureSet: the same eight files in the same order, no GL.
void textureDecode(benchmark::State& state)
{
    static const char* const paths[8] = {
        "resources/image_icon1.jpg",
        "resources/image_icon1_ambient.png",
        "resources/image_icon1_specular.png",
        "resources/image_icon1_normals.png",
        "resources/image_icon2_w_transparency.png",
        "resources/image_icon2_w_transparency_ambient.png",
        "resources/image_icon2_w_transparency_specular.png",
        "resources/image_icon2_w_transparency.png",
    };
    stbi_set_flip_vertically_on_load(1);
    for (auto _ : state) {
        for (const char* path : paths) {
            int width = 0, height = 0, channels = 0;
            unsigned char* pixels = stbi_load(path, &width, &height, &channels, 0);
            if (!pixels)
                state.SkipWithError(path);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
}

}  // namespace

BENCHMARK(shaderBuild)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(shaderToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(meshes)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(textureSet)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(textureDecode)->UseRealTime()->Unit(benchmark::kMillisecond);
