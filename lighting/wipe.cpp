// The wipe's two passes, its line and its labels.
#include "lighting/wipe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "lighting/type_texts.h"
#include "scene/clock.h"

namespace {

// A font of 3 x 5 pixels for the labels' characters, a row a number from the top, the
// left pixel the 4s bit.
struct Glyph {
    char character;
    unsigned char rows[5];
};

// clang-format off
const Glyph labelFont[] = {
    {' ', {0, 0, 0, 0, 0}},
    {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}},
    {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}},
    {'-', {0, 0, 7, 0, 0}},
    {'A', {2, 5, 7, 5, 5}},
    {'B', {6, 5, 6, 5, 6}},
    {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}},
    {'G', {7, 4, 5, 5, 7}},
    {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}},
    {'L', {4, 4, 4, 4, 7}},
    {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}},
    {'P', {6, 5, 6, 4, 4}},
    {'R', {6, 5, 6, 5, 5}},
    {'S', {7, 4, 7, 1, 7}},
    {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}},
    {'Y', {5, 5, 2, 2, 2}},
};
// clang-format on

constexpr int fontScale = 3;  // framebuffer pixels a font pixel, each way
constexpr int glyphAdvance = 4 * fontScale;
constexpr int glyphHeight = 5 * fontScale;
constexpr int labelPadding = 4;
constexpr int labelMargin = 6;  // from the top, from the side's left edge, between labels

// The line is a light stripe with a dark edge each side, seen on every theme.
constexpr int lineWidth = 4;
const float lineEdgeColour[3] = {0.05f, 0.05f, 0.05f};
const float lineColour[3] = {1.0f, 1.0f, 1.0f};
const float labelBackColour[3] = {0.05f, 0.05f, 0.05f};
const float labelTextColour[3] = {1.0f, 1.0f, 1.0f};

const Glyph* glyphOf(char c)
{
    for (const Glyph& g : labelFont)
        if (g.character == c)
            return &g;
    return &labelFont[0];
}

// At the top, from the side's left edge, but never past the frame's right edge: a side
// narrower than its label has it whole, over the line.
PixelRect labelBox(const char* text, int left, int width, int height)
{
    int w = static_cast<int>(std::strlen(text)) * glyphAdvance - fontScale + 2 * labelPadding;
    int h = glyphHeight + 2 * labelPadding;
    int x = std::max(std::min(left + labelMargin, width - labelMargin - w), 0);
    return {x, height - labelMargin - h, w, h};
}

void clearRect(const PixelRect& r, const float (&colour)[3])
{
    if (r.width <= 0 || r.height <= 0)
        return;
    glScissor(r.x, r.y, r.width, r.height);
    glClearColor(colour[0], colour[1], colour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void drawLabel(const char* text, const PixelRect& box)
{
    clearRect(box, labelBackColour);
    PixelRect cells[labelCellCount];
    int n = labelCells(text, box.x + labelPadding, box.y + box.height - labelPadding, cells);
    for (int i = 0; i < n; ++i)
        clearRect(cells[i], labelTextColour);
}

}  // namespace

void wipeLabelText(int renderingType, char (&text)[wipeLabelSize])
{
    int n = std::snprintf(text, sizeof text, "TYPE %d", renderingType);
    const char* name = typeText(renderingType).name;
    if (*name)
        text[n++] = ' ';
    // The font has capitals only.
    for (; *name && n + 1 < wipeLabelSize; ++name)
        text[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*name)));
    text[n] = '\0';
}

int labelCells(const char* text, int left, int top, PixelRect (&cells)[labelCellCount])
{
    int n = 0;
    for (int i = 0; text[i]; ++i) {
        const Glyph& g = *glyphOf(text[i]);
        int x = left + i * glyphAdvance;
        for (int row = 0; row < 5; ++row) {
            int y = top - (row + 1) * fontScale;
            // A run of lit pixels is one clear.
            for (int col = 0; col < 3; ++col) {
                if (!(g.rows[row] & (4 >> col)))
                    continue;
                int end = col;
                while (end + 1 < 3 && (g.rows[row] & (4 >> (end + 1))))
                    ++end;
                if (n < labelCellCount)
                    cells[n++] = {x + col * fontScale, y, (end - col + 1) * fontScale, fontScale};
                col = end;
            }
        }
    }
    return n;
}

WipeLayout wipeLayout(const char* leftLabel, const char* rightLabel, int linePercent, int width,
                      int height)
{
    WipeLayout layout{};
    layout.split = (width * linePercent + 50) / 100;
    layout.line = {layout.split - lineWidth / 2, 0, lineWidth, height};
    layout.leftLabel = labelBox(leftLabel, 0, width, height);
    layout.rightLabel = labelBox(rightLabel, layout.split + lineWidth / 2, width, height);
    // Near either edge the two would meet: the right side's goes a row lower.
    PixelRect& right = layout.rightLabel;
    if (right.x < layout.leftLabel.x + layout.leftLabel.width + labelMargin)
        right.y -= right.height + labelMargin;
    return layout;
}

WipeLayout wipeLayout(const WipeSettings& wipe, int width, int height)
{
    char left[wipeLabelSize], right[wipeLabelSize];
    wipeLabelText(wipe.leftType, left);
    wipeLabelText(wipe.rightType, right);
    return wipeLayout(left, right, wipe.linePercent, width, height);
}

namespace {

// The two passes at one clock reading, each under its side's scissor, then the marks.
void renderSides(FrameResources& scene, const FrameSettings (&sides)[2],
                 const GLuint (&programs)[2], const char* leftLabel, const char* rightLabel,
                 int linePercent)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    const WipeLayout layout = wipeLayout(leftLabel, rightLabel, linePercent, width, height);

    // Both sides see one clock reading: the pass reads the clock for each instance, and a
    // side drawn a moment later would show the objects turned on.
    const FrameView view = heldFrameView(readSceneClock());

    // The pass's own clear is held to its side by the scissor.
    glEnable(GL_SCISSOR_TEST);
    const GLuint drawing = scene.programId;
    scene.programId = programs[0];
    glScissor(0, 0, layout.split, height);
    renderFrame(scene, sides[0], view);
    scene.programId = programs[1];
    glScissor(layout.split, 0, width - layout.split, height);
    renderFrame(scene, sides[1], view);
    scene.programId = drawing;

    clearRect(layout.line, lineEdgeColour);
    clearRect({layout.line.x + 1, 0, lineWidth - 2, height}, lineColour);
    drawLabel(leftLabel, layout.leftLabel);
    drawLabel(rightLabel, layout.rightLabel);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace

void renderWipedFrame(FrameResources& scene, const FrameSettings& settings,
                      const WipeSettings& wipe)
{
    FrameSettings sides[2] = {settings, settings};
    sides[0].renderingType = wipe.leftType;
    sides[1].renderingType = wipe.rightType;
    char left[wipeLabelSize], right[wipeLabelSize];
    wipeLabelText(wipe.leftType, left);
    wipeLabelText(wipe.rightType, right);
    renderSides(scene, sides, {scene.programId, scene.programId}, left, right, wipe.linePercent);
}

void renderWipedFrame(FrameResources& scene, const FrameSettings& settings, const WipeSide& left,
                      const WipeSide& right, int linePercent)
{
    renderSides(scene, {settings, settings}, {left.program, right.program}, left.label, right.label,
                linePercent);
}
