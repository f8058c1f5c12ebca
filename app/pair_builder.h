// An edited shader pair built beside the window rather than in it: in a helper process of its
// own (app/pair_helper.h) with bounds on its memory and time, tried there against the last
// good pair, so that no compile can swell or hold the viewer and a pair whose frame would
// hold the window for more than two seconds never reaches it. Where the helper cannot run
// (Windows, or a helper that failed to start), on the context of a hidden window that shares
// the viewer's objects, on a thread of its own, tried there alone. The window draws the last
// good program meanwhile, and builds its own copy of a pair that tried in time: the driver's
// disk cache hands it the code made for the trial.
#pragma once

#include "app/platform.h"

// rebuildChangedPair (app/platform.h) is the desktop's side of it: a settled change starts a
// build (the first one makes the builder), a newer one ends a build in the helper and takes
// its place, and a finished build that links and draws in time replaces the program at the
// frame it is taken. While nothing is edited it does what the polls do and makes no builder.
// Where neither the helper nor a shared context can be had, it builds in the window's
// context as the polls always did.

// Ends the builder's thread, its helper or its hidden window. False while a build is still
// inside the hidden window's driver: nothing can stop it, so the caller ends the process
// without waiting. A build in the helper ends with the helper.
bool stopPairBuilder(Viewer& viewer);
