// What the benchmarks share: one hidden 800 x 600 window whose 3.3 core context is current
// before any benchmark runs, the viewer's scene built once from the real assets, and a
// clock the benchmarks set themselves so that a run draws the same pictures every time.
#pragma once

#include <vector>

#include "lighting/frame.h"

FrameResources& benchScene();

struct GLFWwindow;
// The hidden window whose context the benchmarks draw in.
GLFWwindow* benchWindow();

// The reading that renderFrame and updateMovingLight get from readClock.
extern double benchClock;

// Each frame moves the clock on by the golden fraction of a turn, so any run of frames
// samples the instances' turn (and with it the quads' culling) evenly, and the same
// number of frames always draws the same pictures.
constexpr double frameClockStep = 6.283185307179586 * 0.6180339887498949;

// The median of a run's frame times: the figure a neighbour's load moves least.
double median(std::vector<double> values);
