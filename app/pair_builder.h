// An edited shader pair built beside the window rather than in it: on the context of a
// hidden window that shares the viewer's objects, on a thread of its own, and drawn there
// before the window draws it. The window draws the last good program meanwhile. The trial
// draws give the driver its code for the program before the window's first frame needs it
// (llvmpipe keeps that code per context, but puts it in Mesa's disk cache, where the window's
// context finds it), and show what a frame with the pair costs, so that a pair whose frame
// would hold the window for more than two seconds never reaches it.
#pragma once

#include "app/platform.h"

// followShaderPair (app/platform.h) is the desktop's side of it: a settled change starts a
// build (the first one makes the builder), and a finished build that links and draws in time
// replaces the program at the frame it is taken. While nothing is edited it does what the
// polls do and makes no builder. Where no shared context can be made, it builds in the
// window's context as the polls always did.

// Ends the builder's thread and its hidden window. False while a build is still inside the
// driver: nothing can stop it, so the caller ends the process without waiting.
bool stopPairBuilder(Viewer& viewer);
