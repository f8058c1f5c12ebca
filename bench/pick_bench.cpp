// A pick's cost on the CPU: the breakdown of one pixel from the frame's own values (the ray
// against every drawn triangle, the maps sampled, seven lights), over a grid of pixels at
// types 7 and 12 on each mesh; and, once a run, the maps read back from the textures before
// the first pick; and the frame to the driver's finish with a pick's vectors standing and
// without.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include "app/control_state.h"
#include "app/inspect.h"
#include "lighting/breakdown.h"
#include "scene/camera.h"

namespace {

MapImages& benchMaps()
{
    static MapImages maps;
    static bool read = false;
    if (!read) {
        readMapImages(benchScene().unitTextures, maps);
        read = true;
    }
    return maps;
}

// range(0): the rendering type; range(1): the mesh.
void pickOnePixel(benchmark::State& state)
{
    controls = startControls();
    controls.renderingType = static_cast<int>(state.range(0));
    controls.meshToggle = static_cast<int>(state.range(1));
    camera = startCamera();
    benchClock = 0.0;
    FrameResources& scene = benchScene();
    renderFrame(scene, frameSettings(controls));
    const double t = 0.0;
    const FrameFacts facts = frameFacts(scene, frameSettings(controls), camera,
                                        static_cast<float>(t), movingLightPosition(t, t), 800, 600);
    const MapImages& maps = benchMaps();
    // Pixels spread over the frame, objects and background alike.
    int k = 0;
    for (auto _ : state) {
        const int x = (k * 37) % 800, y = (k * 53) % 600;
        ++k;
        Breakdown b = breakDownPixel(facts, maps, x, y);
        benchmark::DoNotOptimize(b);
    }
}

void readMapsBack(benchmark::State& state)
{
    MapImages maps;
    for (auto _ : state) {
        readMapImages(benchScene().unitTextures, maps);
        benchmark::DoNotOptimize(maps);
    }
}

// range(0): the mesh; range(1): 1 with the pick's vectors drawn after the pass. Type 7, the
// pick at the frame's centre, on instance 0.
void frameWithPick(benchmark::State& state)
{
    controls = startControls();
    controls.renderingType = 7;
    controls.meshToggle = static_cast<int>(state.range(0));
    camera = startCamera();
    benchClock = 0.0;
    FrameResources& scene = benchScene();
    renderFrame(scene, frameSettings(controls));
    const FrameFacts facts = frameFacts(scene, frameSettings(controls), camera, 0.0f,
                                        movingLightPosition(0.0, 0.0), 800, 600);
    inspectState = {};
    inspectState.breakdown = breakDownPixel(facts, benchMaps(), 400, 300);
    inspectState.standing = state.range(1) == 1;
    for (int warm = 0; warm < 3; ++warm) {
        renderFrame(scene, frameSettings(controls));
        drawPickVectors(camera);
    }
    glFinish();
    for (auto _ : state) {
        renderFrame(scene, frameSettings(controls));
        drawPickVectors(camera);
        glFinish();
    }
    if (inspectState.standing && inspectState.breakdown.kind != PixelKind::lit)
        state.SkipWithError("the centre pixel is not lit");
    inspectState = {};
}

}  // namespace

BENCHMARK(frameWithPick)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"mesh", "vectors"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pickOnePixel)
    ->Args({7, 0})
    ->Args({7, 1})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Args({7, 2})
    ->Args({12, 2})
    ->ArgNames({"type", "mesh"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(readMapsBack)->Unit(benchmark::kMillisecond);
