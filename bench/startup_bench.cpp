// Start-up figures, step by step as main runs them: the shader build, the meshes and the
// eight texture loads, and each of these cut into the parts that are the viewer's (image
// decoding) and the driver's (compile and link, upload and mipmaps, the shader variants
// that llvmpipe compiles at the first draws). Each iteration deletes what it made, so the driver
// holds no more objects at the end than at the start.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <stb/stb_image.h>

#include "app/control_state.h"
#include "gpu/image_file.h"
#include "gpu/lesson_files.h"
#include "gpu/mesh.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "scene/camera.h"

namespace {

const char* const vertexPath = lessonShaderPair.vertex;
const char* const fragmentPath = lessonShaderPair.fragment;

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
    FrameResources scene = benchScene();
    controls = startControls();
    benchClock = 0.0;
    for (auto _ : state) {
        Shader shader(vertexPath, fragmentPath);
        setSamplerUniforms(shader.programId);
        scene.programId = shader.programId;
        renderFrame(scene, frameSettings(controls));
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

// The decoder's share of textureSet (the file read, the checks in front of the decoder and
// the decode): the same eight files in the same order, no GL.
void textureDecode(benchmark::State& state)
{
    const auto& paths = lessonImageFiles;
    stbi_set_flip_vertically_on_load(1);
    for (auto _ : state) {
        for (const char* path : paths) {
            int width = 0, height = 0, channels = 0;
            unsigned char* pixels = loadImage(path, &width, &height, &channels);
            if (!pixels)
                state.SkipWithError(path);
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
}

// The driver's share of textureSet: the eight images, decoded once beforehand, uploaded
// with their mipmaps exactly as loadTexture does it.
void textureUpload(benchmark::State& state)
{
    struct Decoded {
        unsigned char* pixels;
        int width, height, channels;
    };
    std::vector<Decoded> images;
    stbi_set_flip_vertically_on_load(1);
    for (const char* path : lessonImageFiles) {
        Decoded d{};
        d.pixels = loadImage(path, &d.width, &d.height, &d.channels);
        if (!d.pixels)
            state.SkipWithError(path);
        images.push_back(d);
    }
    for (auto _ : state) {
        GLuint names[8] = {};
        glGenTextures(8, names);
        for (int i = 0; i < 8; ++i)
            if (images[i].pixels)
                uploadTexture(names[i], images[i].pixels, images[i].width, images[i].height,
                              images[i].channels);
        glDeleteTextures(8, names);
        glFinish();
    }
    for (const Decoded& d : images)
        stbi_image_free(d.pixels);
}

double frameMilliseconds(FrameResources& scene)
{
    auto start = std::chrono::steady_clock::now();
    renderFrame(scene, frameSettings(controls));
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The first frame drawn with a program just built, the build itself untimed: the frame,
// plus the machine code llvmpipe generates for its shader variants at the first draws
// (or fetches from its disk cache). warm_frame_ms is the next frame in the same state,
// so the difference is the variants' share.
void firstFrame(benchmark::State& state)
{
    FrameResources scene = benchScene();
    controls = startControls();
    camera = startCamera();
    benchClock = 0.0;
    std::vector<double> warm;
    for (auto _ : state) {
        state.PauseTiming();
        Shader shader(vertexPath, fragmentPath);
        setSamplerUniforms(shader.programId);
        scene.programId = shader.programId;
        glFinish();
        state.ResumeTiming();
        renderFrame(scene, frameSettings(controls));
        glFinish();
        state.PauseTiming();
        warm.push_back(frameMilliseconds(scene));
        glDeleteProgram(shader.programId);
        state.ResumeTiming();
    }
    std::sort(warm.begin(), warm.end());
    if (!warm.empty())
        state.counters["warm_frame_ms"] = warm[warm.size() / 2];
}

}  // namespace

BENCHMARK(shaderBuild)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(shaderToFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(meshes)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(textureSet)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(textureDecode)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(textureUpload)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(firstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
