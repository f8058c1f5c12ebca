// The wipe: one frame drawn twice, split at a line, rendering type A left of it and B
// right, or one type by two shader programs, with a thin line between and each side's
// label at its top, whole and inside the frame wherever the line is. The two passes share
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
// The same for two labels' texts.
WipeLayout wipeLayout(const char* leftLabel, const char* rightLabel, int linePercent, int width,
                      int height);

// The label's text for a rendering type, with its name where it has one: "TYPE 4",
// "TYPE 7 PHONG", "TYPE 8 BLINN-PHONG".
constexpr int wipeLabelSize = 24;
void wipeLabelText(int renderingType, char (&text)[wipeLabelSize]);

// The cells of a label's glyphs, at most labelCellCount, each a run of lit font pixels;
// returns how many. Shared by the pass and the tests that look for the label.
constexpr int labelCellCount = 256;
int labelCells(const char* text, int left, int top, PixelRect (&cells)[labelCellCount]);

// Both passes, the line and the labels into the back buffer; the caller swaps. The scissor
// test is off again afterwards.
void renderWipedFrame(FrameResources& scene, const FrameSettings& settings,
                      const WipeSettings& wipe);

// One side of a wipe of two programs: the program that draws it and its label.
struct WipeSide {
    GLuint program;
    const char* label;  // in the labels' font: capitals, digits, '-' and ' '
};

// The same at the settings' one type, the left side drawn by one program and the right by
// the other; the scene's program is put back afterwards.
void renderWipedFrame(FrameResources& scene, const FrameSettings& settings, const WipeSide& left,
                      const WipeSide& right, int linePercent);
