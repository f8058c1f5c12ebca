// What the benchmarks share: one hidden 800 x 600 window whose 3.3 core context is current
// before any benchmark runs, the viewer's scene built once from the real assets, and a
// clock the benchmarks set themselves so that a run draws the same pictures every time.
#pragma once

#include "lighting/frame.h"

Scene& benchScene();

// The reading that renderFrame and updateMovingLight get from readClock.
extern double benchClock;
