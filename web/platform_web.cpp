// The browser's side of main: WebGL needs no loader, and the frame loop is a function the
// page calls each animation frame. Also the entry points the page script calls, and the
// clock pin of ?clock=SECONDS.
#include "app/platform.h"

#include <emscripten/emscripten.h>

#include <GLFW/glfw3.h>

#include "app/callbacks.h"
#include "app/control_state.h"
#include "scene/clock.h"

// web/library.js
extern "C" double webPinnedClock();
extern "C" void webShowControls(int renderingType, int meshToggle, int materialToggle,
                                int selectedLightType, int backgroundIndex);
extern "C" void webFrameLoopStarted();
extern "C" void webViewerStopped();

namespace {

double pinnedSeconds = 0;

double readPinnedClock() { return pinnedSeconds; }

void browserFrame(void* arg)
{
    Viewer& viewer = *static_cast<Viewer*>(arg);
    if (glfwWindowShouldClose(viewer.window)) {
        emscripten_cancel_main_loop();
        shutDown(viewer);
        webViewerStopped();
        return;
    }
    drawFrame(viewer);
    webShowControls(controls.renderingType, controls.meshToggle, controls.materialToggle,
                    controls.selectedLightType, controls.backgroundIndex);
}

}  // namespace

bool loadGlEntryPoints()
{
    // The browser's GL calls are linked in; a missing WebGL 2 fails window creation.
    return true;
}

void runFrameLoop(Viewer& viewer)
{
    double pinned = webPinnedClock();
    if (pinned >= 0) {
        pinnedSeconds = pinned;
        readClock = readPinnedClock;
    }
    webFrameLoopStarted();
    // Never returns: main's frame, and the viewer in it, stays on the stack.
    emscripten_set_main_loop_arg(browserFrame, &viewer, 0, 1);
}

// The page's wheel handler, one notch a step with the desktop's sign: the browser's GLFW
// hands on raw pixel deltas.
extern "C" EMSCRIPTEN_KEEPALIVE void webScroll(double yOffset)
{
    scrollCallback(nullptr, 0, yOffset);
}
