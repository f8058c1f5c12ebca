// A pick's cost on the CPU: the breakdown of one pixel from the frame's own values (the ray
// against every drawn triangle, the maps sampled, seven lights), over a grid of pixels at
// types 7 and 12 on each mesh; and, once a run, the maps read back from the textures before
// the first pick; and the frame to the driver's finish with a pick standing against the
// frame without one, drawn in turns.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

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

// The start's view at range(0)'s rendering type and range(1)'s mesh, drawn once at clock 0,
// and the facts a pick reads from that frame.
FrameFacts startFrameFacts(const benchmark::State& state)
{
    controls = startControls();
    controls.renderingType = static_cast<int>(state.range(0));
    controls.meshToggle = static_cast<int>(state.range(1));
    camera = startCamera();
    benchClock = 0.0;
    FrameResources& scene = benchScene();
    renderFrame(scene, frameSettings(controls));
    return frameFacts(scene, frameSettings(controls), camera, 0.0f, movingLightPosition(0.0, 0.0),
                      800, 600);
}

// range(0): the rendering type; range(1): the mesh.
void pickOnePixel(benchmark::State& state)
{
    const FrameFacts facts = startFrameFacts(state);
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

double frameMilliseconds(FrameResources& scene, bool standing)
{
    inspectState.standing = standing;
    auto start = std::chrono::steady_clock::now();
    renderFrame(scene, frameSettings(controls));
    drawPickVectors(camera);
    glFinish();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// range(0): the rendering type; range(1): the mesh. The pick near the frame's centre. Each
// iteration draws one frame with the pick standing (its vectors drawn after the pass) and one
// without, in alternating order, so that a neighbour's load falls on both alike. Time is the frame
// with the pick; the counters are the medians and their ratio.
void frameWithPick(benchmark::State& state)
{
    const FrameFacts facts = startFrameFacts(state);
    FrameResources& scene = benchScene();
    inspectState = {};
    // The lit pixel nearest the centre on a grid of 20-pixel steps: a marker may stand there.
    int best = -1;
    for (int py = 20; py < 600; py += 20) {
        for (int px = 20; px < 800; px += 20) {
            const int far = (px - 400) * (px - 400) + (py - 300) * (py - 300);
            if (best >= 0 && far >= best)
                continue;
            const Breakdown b = breakDownPixel(facts, benchMaps(), px, py);
            if (b.kind == PixelKind::lit) {
                inspectState.breakdown = b;
                best = far;
            }
        }
    }
    if (best < 0) {
        state.SkipWithError("no lit pixel");
        return;
    }
    for (int warm = 0; warm < 3; ++warm) {
        frameMilliseconds(scene, true);
        frameMilliseconds(scene, false);
    }
    std::vector<double> with, without;
    bool withFirst = true;
    for (auto _ : state) {
        double w, o;
        if (withFirst) {
            w = frameMilliseconds(scene, true);
            o = frameMilliseconds(scene, false);
        } else {
            o = frameMilliseconds(scene, false);
            w = frameMilliseconds(scene, true);
        }
        withFirst = !withFirst;
        with.push_back(w);
        without.push_back(o);
        state.SetIterationTime(w / 1000.0);
    }
    const double mw = median(with), mo = median(without);
    state.counters["with_ms"] = mw;
    state.counters["without_ms"] = mo;
    state.counters["ratio"] = mw / mo;
    inspectState = {};
}

}  // namespace

BENCHMARK(frameWithPick)
    ->ArgsProduct({{7, 12}, {1, 2}})
    ->ArgNames({"type", "mesh"})
    ->Iterations(31)
    ->UseManualTime()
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
