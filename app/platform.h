// The two steps of start-up and the loop that differ between the desktop
// (app/platform_desktop.cpp) and the browser (web/platform_web.cpp); the build picks the file.
#pragma once

#include "app/viewer.h"

// The arguments of a helper process (app/pair_helper.h): runs it and returns its exit code;
// -1 for the viewer's own arguments.
int runAsHelper(int argc, char** argv);

// Loads the GL entry points for the current context; false when that fails.
bool loadGlEntryPoints();

// Follows the shader pair on disk after a frame: the desktop builds an edit beside the
// window (app/pair_builder.h), the browser in its one context.
ReloadOutcome rebuildChangedPair(Viewer& viewer, double now);

// Runs drawFrame until the window is asked to close, then shutDown. The desktop blocks
// here; the browser calls one frame per animation frame and never returns to main.
void runFrameLoop(Viewer& viewer);
