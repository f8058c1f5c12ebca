// The viewer's shader pair against a plain per-fragment Phong pair, drawn through the same
// frame pass in the same state: every rendering type on both meshes. Each iteration draws
// one frame with each pair at the same clock reading, in alternating order, so that a
// neighbour's load falls on both alike; the counters are medians over the iterations.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/control_state.h"
#include "gpu/lesson_files.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "scene/camera.h"

namespace {

GLuint buildPair(const std::string& vertexPath, const std::string& fragmentPath)
{
    Shader shader(vertexPath.c_str(), fragmentPath.c_str());
    setSamplerUniforms(shader.programId);
    return shader.programId;
}

// The plain pair, and the pair to hold against it: the viewer's, or the one in the folder
// that QUORVALIGHT_BENCH_CANDIDATE_DIR names (a scratch copy with a part taken out). The
// folder that QUORVALIGHT_BENCH_YARDSTICK_DIR names holds a pair that stands in for the
// plain one, so that two versions of the viewer's pair are drawn in turns in one process.
struct Pairs {
    GLuint viewer;
    GLuint plain;
};

const Pairs& pairs()
{
    static const Pairs built = [] {
        Pairs p{benchScene().programId, 0};
        if (const char* dir = std::getenv("QUORVALIGHT_BENCH_CANDIDATE_DIR")) {
            std::string d(dir);
            p.viewer =
                buildPair(d + "/" + lessonShaderPair.vertex, d + "/" + lessonShaderPair.fragment);
        }
        if (const char* dir = std::getenv("QUORVALIGHT_BENCH_YARDSTICK_DIR")) {
            std::string d(dir);
            p.plain =
                buildPair(d + "/" + lessonShaderPair.vertex, d + "/" + lessonShaderPair.fragment);
        } else {
            p.plain = buildPair(QUORVALIGHT_BENCH_DIR "/plain/plain_phong.vs",
                                QUORVALIGHT_BENCH_DIR "/plain/plain_phong.fs");
        }
        return p;
    }();
    return built;
}

double frameMilliseconds(FrameResources& scene, GLuint program)
{
    scene.programId = program;
    auto start = std::chrono::steady_clock::now();
    renderFrame(scene, frameSettings(controls));
    glFinish();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// range(0): the rendering type; range(1): the mesh (0 the quad, 1 the cube, 2 the sphere).
// Time is the viewer pair's frame; plain_ms the plain pair's; ratio their medians' ratio.
void pairFrame(benchmark::State& state)
{
    FrameResources scene = benchScene();
    const Pairs& p = pairs();
    controls = startControls();
    controls.renderingType = static_cast<int>(state.range(0));
    controls.meshToggle = static_cast<int>(state.range(1));
    camera = startCamera();
    benchClock = 0.0;
    // The first draws in a new state have llvmpipe compile its shader variants.
    for (int warm = 0; warm < 3; ++warm) {
        frameMilliseconds(scene, p.viewer);
        frameMilliseconds(scene, p.plain);
    }
    std::vector<double> viewer, plain;
    bool viewerFirst = true;
    for (auto _ : state) {
        benchClock += frameClockStep;
        double v, q;
        if (viewerFirst) {
            v = frameMilliseconds(scene, p.viewer);
            q = frameMilliseconds(scene, p.plain);
        } else {
            q = frameMilliseconds(scene, p.plain);
            v = frameMilliseconds(scene, p.viewer);
        }
        viewerFirst = !viewerFirst;
        viewer.push_back(v);
        plain.push_back(q);
        state.SetIterationTime(v / 1000.0);
    }
    double mv = median(viewer), mp = median(plain);
    state.counters["viewer_ms"] = mv;
    state.counters["plain_ms"] = mp;
    state.counters["ratio"] = mv / mp;
}

void everyState(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0, 1, 2}})->ArgNames({"type", "mesh"});
}

}  // namespace

BENCHMARK(pairFrame)
    ->Apply(everyState)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
