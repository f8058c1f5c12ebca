// A pick's cost on the CPU: the breakdown of one pixel from the frame's own values (the ray
// against every drawn triangle, the maps sampled, seven lights), over a grid of pixels at
// types 7 and 12 on each mesh; and, once a run, the maps read back from the textures before
// the first pick.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include "app/control_state.h"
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
    Scene& scene = benchScene();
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

}  // namespace

BENCHMARK(pickOnePixel)
    ->Args({7, 0})
    ->Args({7, 1})
    ->Args({12, 0})
    ->Args({12, 1})
    ->ArgNames({"type", "mesh"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(readMapsBack)->Unit(benchmark::kMillisecond);
