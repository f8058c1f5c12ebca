// The wipe: one frame drawn twice, split at a line, rendering type A left of it and B
// right, with a thin line between and each side's type at its top. The two passes share
// the camera, the lights and one clock reading. Only the scissor and clears of the
// framebuffer are used for the line and the labels, so the wipe makes no GL object.
#pragma once

#include "lighting/frame.h"
#include "lighting/frame_settings.h"

// A rectangle of the framebuffer, from its bottom-left corner as GL counts.
struct PixelRect {
    int x, y, width, height;
};

// The wipe's layout in a viewport of width x height: the line's column (the first column
// of the right side), the line's rectangle, and the label of each side.
struct WipeLayout {
    int split;
    PixelRect line;
    PixelRect leftLabel;
    PixelRect rightLabel;
};
WipeLayout wipeLayout(const WipeSettings& wipe, int width, int height);

// The label's text for a rendering type: "TYPE 7".
void wipeLabelText(int renderingType, char (&text)[12]);

// The cells of a label's glyphs, at most labelCellCount, each a run of lit font pixels;
// returns how many. Shared by the pass and the tests that look for the label.
constexpr int labelCellCount = 128;
int labelCells(const char* text, int left, int top, PixelRect (&cells)[labelCellCount]);

// Both passes, the line and the labels into the back buffer; the caller swaps. The scissor
// test is off again afterwards.
void renderWipedFrame(Scene& scene, const FrameSettings& settings, const WipeSettings& wipe);
