// The wipe against the single-type frames it is cut from: each side equals the same side
// of its type's own frame, both drawn at one clock reading, with the line and the labels
// over them and nothing else.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/pair_wipe.h"
#include "lighting/wipe.h"

namespace {

constexpr int width = 800, height = 600;

double steppingReading = 0;
// Each read a quarter second later: a pass that read the clock itself would show it.
double readSteppingClock()
{
    double reading = steppingReading;
    steppingReading += 0.25;
    return reading;
}

bool inside(const PixelRect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

class WipeTest : public OffscreenSceneTest {
protected:
    static std::vector<unsigned char> read()
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return pixels;
    }

    std::vector<unsigned char> single(int type)
    {
        FrameSettings settings = frameSettings(controls);
        settings.renderingType = type;
        renderFrame(scene, settings);
        return read();
    }
};

// Mean absolute error over the columns from .. to - 1, channels as 0 to 1.
double meanError(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int from,
                 int to)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = from; x < to; ++x)
            for (int c = 0; c < 3; ++c) {
                size_t i = static_cast<size_t>((y * width + x) * 3 + c);
                sum += std::abs(a[i] - b[i]) / 255.0;
            }
    return sum / (static_cast<double>(to - from) * height * 3);
}

TEST_F(WipeTest, EachSideIsItsTypesFrameUnderTheLineAndLabels)
{
    struct Case {
        int left, right, linePercent, meshToggle;
        bool steppingClock;  // else pinned at 1.3 s
    };
    const Case cases[] = {
        {7, 8, 50, 0, false},  {7, 8, 50, 1, false}, {1, 12, 30, 1, false},
        {12, 4, 95, 1, false}, {9, 10, 5, 0, false}, {7, 8, 65, 1, true},
    };
    for (const Case& c : cases) {
        char name[96];
        std::snprintf(name, sizeof name, "types %d | %d, line %d%%, mesh %d, %s clock", c.left,
                      c.right, c.linePercent, c.meshToggle,
                      c.steppingClock ? "stepping" : "pinned");
        SCOPED_TRACE(name);
        controls.meshToggle = c.meshToggle;
        const WipeSettings wipe = {c.left, c.right, c.linePercent};
        const WipeLayout layout = wipeLayout(wipe, width, height);

        double heldAt = 1.3;
        if (c.steppingClock) {
            steppingReading = heldAt = 2.0;
            readClock = readSteppingClock;
        } else {
            pinClock(heldAt);
        }
        renderWipedFrame(scene, frameSettings(controls), wipe);
        const std::vector<unsigned char> wiped = read();
        if (c.steppingClock) {
            EXPECT_EQ(readClock, readSteppingClock) << "the running clock was not put back";
            EXPECT_EQ(steppingReading, heldAt + 0.25) << "the wipe read the clock more than once";
        }
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the scissor test was left on";

        // The single frames at the reading the wipe held.
        pinClock(heldAt);
        const std::vector<unsigned char> left = single(c.left);
        const std::vector<unsigned char> right = single(c.right);

        const double leftError = meanError(wiped, left, 0, layout.split);
        const double rightError = meanError(wiped, right, layout.split, width);
        std::printf("[ wipe     ] %s: MAE left %.5f, right %.5f\n", name, leftError, rightError);
        // The marks alone make up the error: at most their share of the side, each of their
        // pixels off by no more than the whole range.
        const bool wide = c.linePercent >= 30 && c.linePercent <= 70;
        long marks[2] = {0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                marks[x < layout.split ? 0 : 1] += inside(layout.line, x, y) ||
                                                   inside(layout.leftLabel, x, y) ||
                                                   inside(layout.rightLabel, x, y);
        EXPECT_LE(leftError, static_cast<double>(marks[0]) / (layout.split * height));
        EXPECT_LE(rightError, static_cast<double>(marks[1]) / ((width - layout.split) * height));

        // Outside the marks every pixel is its side's; the types do differ on each side,
        // so a side drawn with the other's type would not pass.
        long off = 0, sidesDiffer[2] = {0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (inside(layout.line, x, y) || inside(layout.leftLabel, x, y) ||
                    inside(layout.rightLabel, x, y))
                    continue;
                const bool isLeft = x < layout.split;
                const std::vector<unsigned char>& own = isLeft ? left : right;
                const std::vector<unsigned char>& other = isLeft ? right : left;
                size_t i = static_cast<size_t>((y * width + x) * 3);
                for (int ch = 0; ch < 3; ++ch) {
                    off += wiped[i + ch] != own[i + ch];
                    sidesDiffer[isLeft ? 0 : 1] += own[i + ch] != other[i + ch];
                }
            }
        EXPECT_EQ(off, 0) << "channels off their type's frame outside the line and labels";
        if (wide) {
            EXPECT_GT(sidesDiffer[0], 0) << "the two types look alike on the left";
            EXPECT_GT(sidesDiffer[1], 0) << "the two types look alike on the right";
        }

        // The line: its light middle over the whole height, its dark edges beside it.
        for (int y : {0, height / 2, height - 1}) {
            size_t middle = static_cast<size_t>((y * width + layout.line.x + 1) * 3);
            size_t edge = static_cast<size_t>((y * width + layout.line.x) * 3);
            EXPECT_EQ(wiped[middle], 255) << "no light line at row " << y;
            EXPECT_LT(wiped[edge], 20) << "no dark edge at row " << y;
        }
        // Each label: a dark box with the lit cells of its text, the first the T's bar.
        const PixelRect* labels[2] = {&layout.leftLabel, &layout.rightLabel};
        for (int side = 0; side < 2; ++side) {
            const PixelRect& box = *labels[side];
            char text[wipeLabelSize];
            wipeLabelText(side == 0 ? c.left : c.right, text);
            PixelRect cells[labelCellCount];
            const int n = labelCells(text, box.x + 4, box.y + box.height - 4, cells);
            ASSERT_GT(n, 10) << text;
            // Whole, wherever the line is: every cell lit, in the frame.
            long lit = 0, litSeen = 0;
            for (int k = 0; k < n; ++k)
                for (int y = cells[k].y; y < cells[k].y + cells[k].height; ++y)
                    for (int x = cells[k].x; x < cells[k].x + cells[k].width; ++x) {
                        ++lit;
                        litSeen += x >= 0 && x < width &&
                                   wiped[static_cast<size_t>((y * width + x) * 3)] == 255;
                    }
            EXPECT_EQ(litSeen, lit) << text << ": cells not lit";
            for (int x : {box.x, box.x + box.width - 1}) {
                const size_t corner = static_cast<size_t>((box.y * width + x) * 3);
                EXPECT_LT(wiped[corner], 20) << text << ": no dark box at column " << x;
            }
        }
    }
}

// The wipe of pairs: at one type, each side is its own program's frame, the lesson's left of
// the line (built at the first wiped frame) or while an exercise is open its solution's, and
// the program that draws right of it; the scene's program is left as it was.
TEST_F(WipeTest, EachSideOfThePairWipeIsItsOwnProgramsFrame)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const std::string lesson = readFile(assets + "/Quorvalight_Multiple_Lights_Shader.fs");
    auto edited = [&lesson](const char* from, const char* to) {
        std::string text = lesson;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, std::strlen(from), to);
    };
    // The learner's edit halves the diffuse term; the "solution" wraps it.
    const GLuint edit =
        buildEditedPair(edited("return max(dot(n, l), 0.0);", "return 0.5 * max(dot(n, l), 0.0);"));
    const GLuint solution = buildEditedPair(
        edited("return max(dot(n, l), 0.0);", "return max((dot(n, l) + 0.5) / 1.5, 0.0);"));
    ASSERT_NE(edit, 0u);
    ASSERT_NE(solution, 0u);

    Viewer viewer{};
    viewer.goodSources = {readFile(assets + "/Quorvalight_Multiple_Lights_Shader.vs"), lesson,
                          true};
    struct Case {
        int type, linePercent, meshToggle;
        bool exerciseOpen;
        const char *leftLabel, *rightLabel;
    };
    const Case cases[] = {
        {7, 50, 1, false, "LESSON", "EDITED"},
        {5, 30, 0, false, "LESSON", "EDITED"},
        {12, 95, 1, false, "LESSON", "EDITED"},
        {5, 50, 1, true, "TARGET", "YOURS"},
    };
    for (const Case& c : cases) {
        char name[96];
        std::snprintf(name, sizeof name, "type %d, line %d%%, mesh %d, %s", c.type, c.linePercent,
                      c.meshToggle, c.exerciseOpen ? "exercise open" : "no exercise");
        SCOPED_TRACE(name);
        controls.meshToggle = c.meshToggle;
        FrameSettings settings = frameSettings(controls);
        settings.renderingType = c.type;
        scene.programId = edit;
        viewer.resources.scene = scene;
        viewer.solutionProgram = c.exerciseOpen ? solution : 0;
        pinClock(1.3);
        renderPairWipedFrame(viewer, settings, c.linePercent);
        const std::vector<unsigned char> wiped = read();
        EXPECT_EQ(viewer.resources.scene.programId, edit) << "the drawing program not put back";
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the scissor test was left on";
        ASSERT_NE(viewer.lessonProgram, 0u) << "the lesson's pair did not build";
        const PairWipeSides sides =
            pairWipeSides(viewer.lessonProgram, viewer.solutionProgram, edit);
        EXPECT_STREQ(sides.left.label, c.leftLabel);
        EXPECT_STREQ(sides.right.label, c.rightLabel);

        auto frameOf = [&](GLuint drawing) {
            scene.programId = drawing;
            renderFrame(scene, settings);
            return read();
        };
        const std::vector<unsigned char> left =
            frameOf(c.exerciseOpen ? solution : viewer.lessonProgram);
        const std::vector<unsigned char> right = frameOf(edit);
        const WipeLayout layout =
            wipeLayout(c.leftLabel, c.rightLabel, c.linePercent, width, height);
        auto marked = [&layout](int x, int y) {
            return inside(layout.line, x, y) || inside(layout.leftLabel, x, y) ||
                   inside(layout.rightLabel, x, y);
        };

        const double leftError = meanError(wiped, left, 0, layout.split);
        const double rightError = meanError(wiped, right, layout.split, width);
        std::printf("[ pairs    ] %s: MAE left %.5f, right %.5f\n", name, leftError, rightError);
        long marks[2] = {0, 0}, off = 0, sidesDiffer = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool isLeft = x < layout.split;
                if (marked(x, y)) {
                    ++marks[isLeft ? 0 : 1];
                    continue;
                }
                const std::vector<unsigned char>& own = isLeft ? left : right;
                const size_t i = static_cast<size_t>((y * width + x) * 3);
                for (int ch = 0; ch < 3; ++ch) {
                    off += wiped[i + ch] != own[i + ch];
                    sidesDiffer += left[i + ch] != right[i + ch];
                }
            }
        EXPECT_LE(leftError, static_cast<double>(marks[0]) / (layout.split * height));
        EXPECT_LE(rightError, static_cast<double>(marks[1]) / ((width - layout.split) * height));
        EXPECT_EQ(off, 0) << "channels off their program's frame outside the line and labels";
        // The two programs draw apart at these types, so a side drawn by the other's would
        // not pass.
        EXPECT_GT(sidesDiffer, 1000) << "the two programs look alike";

        // Each label whole: every cell of its text lit.
        const PixelRect* boxes[2] = {&layout.leftLabel, &layout.rightLabel};
        const char* texts[2] = {c.leftLabel, c.rightLabel};
        for (int side = 0; side < 2; ++side) {
            PixelRect cells[labelCellCount];
            const int n = labelCells(texts[side], boxes[side]->x + 4,
                                     boxes[side]->y + boxes[side]->height - 4, cells);
            ASSERT_GT(n, 10) << texts[side];
            long unlit = 0;
            for (int k = 0; k < n; ++k)
                for (int y = cells[k].y; y < cells[k].y + cells[k].height; ++y)
                    for (int x = cells[k].x; x < cells[k].x + cells[k].width; ++x)
                        unlit += wiped[static_cast<size_t>((y * width + x) * 3)] != 255;
            EXPECT_EQ(unlit, 0) << texts[side] << ": cells not lit";
        }
    }
    glDeleteProgram(viewer.lessonProgram);
    glDeleteProgram(edit);
    glDeleteProgram(solution);
}

TEST(WipeLabel, TextAndLayout)
{
    struct Case {
        int type;
        const char* text;
    } texts[] = {{1, "TYPE 1"}, {7, "TYPE 7 PHONG"}, {8, "TYPE 8 BLINN-PHONG"}, {12, "TYPE 12"}};
    for (const Case& c : texts) {
        char text[wipeLabelSize];
        wipeLabelText(c.type, text);
        EXPECT_STREQ(text, c.text);
    }
    // The line's column is the share of the width, rounded; the labels sit 6 pixels in from
    // each side's edge and from the top.
    const WipeLayout layout = wipeLayout({7, 12, 33}, width, height);
    EXPECT_EQ(layout.split, 264);
    EXPECT_EQ(layout.line.x, 262);
    EXPECT_EQ(layout.line.width, 4);
    EXPECT_EQ(layout.leftLabel.x, 6);
    EXPECT_EQ(layout.rightLabel.x, 266 + 6);
    EXPECT_EQ(layout.leftLabel.y + layout.leftLabel.height, height - 6);
    EXPECT_EQ(layout.rightLabel.y, layout.leftLabel.y);
    // Twelve characters of 12 pixels less the last gap of 3, and 4 of padding each side.
    EXPECT_EQ(layout.leftLabel.width, 12 * 12 - 3 + 8);
    EXPECT_EQ(layout.rightLabel.width, 7 * 12 - 3 + 8);
}

// At every line position both labels are whole inside the frame and clear of each other;
// near an edge the right side's label goes a row lower rather than out of the frame.
TEST(WipeLabel, BothWholeInsideTheFrameAtEveryLinePosition)
{
    auto inFrame = [](const PixelRect& r) {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
    };
    auto apart = [](const PixelRect& a, const PixelRect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
               b.y + b.height <= a.y;
    };
    for (int percent = wipeLineFirst; percent <= wipeLineLast; percent += wipeLineStep)
        for (const WipeSettings& wipe : {WipeSettings{7, 8, percent}, WipeSettings{8, 7, percent},
                                         WipeSettings{12, 1, percent}}) {
            SCOPED_TRACE("types " + std::to_string(wipe.leftType) + " | " +
                         std::to_string(wipe.rightType) + ", line " + std::to_string(percent));
            const WipeLayout layout = wipeLayout(wipe, width, height);
            EXPECT_TRUE(inFrame(layout.leftLabel));
            EXPECT_TRUE(inFrame(layout.rightLabel));
            EXPECT_TRUE(apart(layout.leftLabel, layout.rightLabel));
        }
    // Where the right side has room, its label is at the top, right of the line.
    const WipeLayout wide = wipeLayout({7, 8, 50}, width, height);
    EXPECT_EQ(wide.rightLabel.x, 400 + 2 + 6);
    EXPECT_EQ(wide.rightLabel.y, wide.leftLabel.y);
    // At 95 % it stands against the frame's right edge, over the line.
    const WipeLayout narrow = wipeLayout({7, 8, 95}, width, height);
    EXPECT_EQ(narrow.rightLabel.x + narrow.rightLabel.width, width - 6);
    EXPECT_LT(narrow.rightLabel.x, narrow.line.x);
}

}  // namespace
