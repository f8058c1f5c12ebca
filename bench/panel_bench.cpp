// The F1 panel's share of a frame. Closed, the step drawFrame takes for it, which must cost
// nothing measurable and call no GL entry point; open, the whole frame with the panel
// built and drawn over it, until the driver has finished, beside the same frame without.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include "app/control_state.h"
#include "app/panel.h"
#include "app/viewer.h"
#include "scene/camera.h"

namespace {

// The panel draws from a viewer: the bench's window and scene in one.
Viewer& benchViewer()
{
    static Viewer viewer{};
    viewer.window = benchWindow();
    viewer.resources.scene = benchScene();
    return viewer;
}

void startState()
{
    controls = startControls();
    controls.renderingType = 7;
    camera = startCamera();
    benchClock = 0.0;
}

void panelClosed(benchmark::State& state)
{
    Viewer& viewer = benchViewer();
    startState();
    viewer.panel.open = false;
    viewer.panel.toggleAsked = false;
    for (auto _ : state) {
        drawPanel(viewer);
        benchmark::ClobberMemory();
    }
}

// range(0): 0 without the panel, 1 with it open (its default look: the scene's choices
// open, every other group folded).
void frameAndPanel(benchmark::State& state)
{
    Viewer& viewer = benchViewer();
    startState();
    const bool open = state.range(0) == 1;
    if (open != viewer.panel.open)
        viewer.panel.toggleAsked = true;
    for (int warm = 0; warm < 3; ++warm) {
        renderFrame(viewer.resources.scene, frameSettings(controls));
        drawPanel(viewer);
    }
    glFinish();
    for (auto _ : state) {
        benchClock += frameClockStep;
        renderFrame(viewer.resources.scene, frameSettings(controls));
        drawPanel(viewer);
        glFinish();
    }
    // The next benchmark finds the panel closed.
    if (viewer.panel.open) {
        viewer.panel.toggleAsked = true;
        drawPanel(viewer);
    }
}

}  // namespace

BENCHMARK(panelClosed)->Unit(benchmark::kNanosecond);
BENCHMARK(frameAndPanel)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("panel")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
