// The running viewer driven with real X input: scroll echoes on the console, and what keys
// do to the frame, read back from the window's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include <X11/Xlib.h>

#include "lighting/wipe.h"
#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

namespace {

// Shift and one notch toward the user: ambientIntensity already sits at its lower limit, so
// the probe changes nothing, and its echo shows that the frame loop handles input.
const std::vector<std::string> probe = {"keydown", "shift", "click", "5", "keyup", "shift"};
const char probeLine[] = "Shift held, ambientIntensity 0.1\n";

// Clear colours of backgroundIndex 0 to 4 in 8 bits (x.5 values may round either way).
const Rgb backgrounds[] = {{51, 77, 77}, {191, 133, 77}, {26, 26, 26}, {0, 0, 0}, {230, 230, 230}};

class ViewerControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = startViewerWindow(viewer, dir.path());
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(focusWindow(window));
        probes = sendUntilPrinted(viewer, probe, probeLine);
        ASSERT_GT(probes, 0) << "the probe was never echoed: " << viewer.out();
    }

    // Ends the viewer with Escape and returns what it printed after the probe echoes.
    std::string finish()
    {
        EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
        EXPECT_EQ(viewer.exitCode(), 0);
        const std::string& out = viewer.out();
        size_t at = out.find('\n') + 1;
        const int echoes = skipRepeats(out, at, probeLine);
        // Lost probes print nothing, and each one seen was sent before any later input.
        EXPECT_GE(echoes, 1) << out;
        EXPECT_LE(echoes, probes) << out;
        return out.substr(at);
    }

    // Holds key down for hold, and on a slow driver for as long again after the effect first
    // shows as hold lasts past repeatsFrom. Once effectShows() first holds, every later sample
    // must hold too, also while the display repeats the key; returns the samples taken during
    // repeats.
    int holdKey(const std::string& key, Millis hold, Millis repeatsFrom,
                const std::function<bool()>& effectShows)
    {
        const auto down = Clock::now();
        if (!xdo({"keydown", key}))
            return 0;
        auto end = down + hold;
        const auto giveUp = end + seconds(5);
        bool seen = false;
        int lost = 0, duringRepeats = 0;
        while (Clock::now() < end || (!seen && Clock::now() < giveUp)) {
            bool shows = effectShows();
            lost += seen && !shows;
            if (shows && !seen)
                end = std::max(end, Clock::now() + (hold - repeatsFrom));
            seen = seen || shows;
            duringRepeats += seen && Clock::now() - down > repeatsFrom;
            std::this_thread::sleep_for(Millis(20));
        }
        xdo({"keyup", key});
        EXPECT_TRUE(seen) << key << " held: its effect never showed";
        EXPECT_EQ(lost, 0) << key << " held: its effect went away in " << lost << " samples";
        return duringRepeats;
    }

    ScratchRunDir dir{true, true};
    Child viewer;
    std::string window;
    int probes = 0;
};

}  // namespace

TEST_F(ViewerControls, ScrollEchoesFollowTheHeldModifiersAndAPlainNotchPrintsNothing)
{
    // Button 4 is a notch away from the user, which GLFW reports as +1.
    struct Step {
        std::vector<std::string> input;
        const char* lines;
    };
    const Step steps[] = {
        {{"click", "4"}, ""},
        {{"keydown", "shift", "click", "4", "keyup", "shift"},
         "Shift held, ambientIntensity 0.2\n"},
        {{"keydown", "alt", "click", "5", "keyup", "alt"}, "Alt held, diffuseIntensity 0.9\n"},
        {{"keydown", "shift", "keydown", "ctrl", "click", "4", "keyup", "ctrl", "keyup", "shift"},
         "Shift and Ctrl held, specularShiny_log 6, specularShinyness 64\n"
         "Ctrl held, specularIntensity 0.6\n"},
    };
    std::string expected;
    for (const Step& step : steps) {
        ASSERT_TRUE(xdo(step.input));
        expected += step.lines;
        if (*step.lines) {
            ASSERT_TRUE(viewer.waitForOutput(step.lines, 1, seconds(5))) << viewer.out();
        }
    }
    // The whole output at exit: a notch that printed anything would show here.
    EXPECT_EQ(finish(), expected);
}

TEST_F(ViewerControls, KeysChangeTheFrameAndHeldKeysActOnce)
{
    KeyRepeat repeat = keyRepeat();
    ASSERT_TRUE(repeat.on) << "X key autorepeat is off, so held keys would not repeat";
    const Millis hold = repeat.delay + 10 * repeat.interval;
    const Millis repeatsFrom = repeat.delay + repeat.interval;
    auto corner = [&] {
        auto p = readPixels(window, 4, 4, 1, 1);
        return p.empty() ? Rgb{-1, -1, -1} : p[0];
    };

    Rgb first = waitForPixel(window, 4, 4, backgrounds[0], seconds(5));
    EXPECT_TRUE(near(first, backgrounds[0])) << toString(first);

    // S: the cube replaces the quad, whose back face is culled for most of a turn.
    ASSERT_TRUE(xdo({"key", "s"}));
    auto filled = [&] {
        double share = middleBackgroundShare(window, backgrounds[0]);
        return share >= 0 && share < 0.05;
    };
    auto wireframe = [&] { return middleBackgroundShare(window, backgrounds[0]) >= 0.25; };
    ASSERT_TRUE(waitUntil(filled, seconds(5))) << middleBackgroundShare(window, backgrounds[0]);

    // P draws lines while held, through the repeats, and fills again once released.
    EXPECT_GE(holdKey("p", hold, repeatsFrom, wireframe), 3);
    EXPECT_TRUE(waitUntil(filled, seconds(5))) << middleBackgroundShare(window, backgrounds[0]);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(filled()) << middleBackgroundShare(window, backgrounds[0]);
        std::this_thread::sleep_for(Millis(30));
    }

    // E held steps the theme once however long the display repeats it.
    EXPECT_GE(holdKey("e", hold, repeatsFrom, [&] { return near(corner(), backgrounds[1]); }), 3);
    EXPECT_TRUE(near(corner(), backgrounds[1])) << toString(corner());

    // Four more presses go through the other themes and back to the first.
    for (int index : {2, 3, 4, 0}) {
        ASSERT_TRUE(xdo({"key", "e"}));
        Rgb seen = waitForPixel(window, 4, 4, backgrounds[index], seconds(5));
        EXPECT_TRUE(near(seen, backgrounds[index])) << "theme " << index << ": " << toString(seen);
    }

    // No key prints anything.
    EXPECT_EQ(finish(), "");
}

// Space stands the scene still, the camera's timing running on, and Space again lets it run.
TEST_F(ViewerControls, SpacePausesTheScenesClockAndSpaceAgainRunsIt)
{
    auto middle = [&] { return readPixels(window, 250, 150, 300, 300); };
    auto same = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        return !a.empty() && a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](Rgb x, Rgb y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
    };
    // The time between new pictures of the running scene on this machine now: on a slow
    // driver a frame takes seconds, and the picture stands still between them.
    auto frameGap = [&] {
        std::vector<Rgb> last = middle();
        int changes = 0;
        Clock::time_point first{};
        const auto asked = Clock::now();
        while (changes < 3 && Clock::now() - asked < seconds(30)) {
            std::this_thread::sleep_for(Millis(20));
            std::vector<Rgb> now = middle();
            if (!same(now, last)) {
                if (changes++ == 0)
                    first = Clock::now();
                last = std::move(now);
            }
        }
        return changes < 3 ? Millis(0)
                           : std::chrono::duration_cast<Millis>(Clock::now() - first) / 2;
    };
    // Whether the picture stays as it is for the span.
    auto stillFor = [&](Millis span) {
        const std::vector<Rgb> start = middle();
        for (const auto from = Clock::now(); Clock::now() - from < span;) {
            std::this_thread::sleep_for(Millis(50));
            if (!same(middle(), start))
                return false;
        }
        return !start.empty();
    };
    ASSERT_TRUE(xdo({"key", "s"}));
    const Millis gap = frameGap();
    ASSERT_GT(gap.count(), 0) << "the scene never moved";
    const Millis span = std::max(Millis(500), 3 * gap);

    // The frame in flight when Space comes still shows the clock running; after it, none may.
    ASSERT_TRUE(xdo({"key", "space"}));
    ASSERT_TRUE(waitUntil([&] { return stillFor(span); }, seconds(60))) << "Space did not pause";
    EXPECT_TRUE(stillFor(2 * span)) << "the paused scene moved";

    ASSERT_TRUE(xdo({"key", "space"}));
    EXPECT_FALSE(stillFor(2 * span)) << "Space again did not let it run";
    EXPECT_EQ(finish(), "");
}

// The wipe's labels, "TYPE 7 PHONG" and "TYPE 8 BLINN-PHONG", whole inside the frame from the
// line's first position to its last, and the open panel over neither.
TEST_F(ViewerControls, WipeLabelsStayWholeInsideTheFrameAndClearOfThePanel)
{
    auto labelsWhole = [&](int percent) {
        const WipeLayout layout = wipeLayout({7, 8, percent}, 800, 600);
        const std::vector<Rgb> band = readPixels(window, 0, 0, 800, 100);
        if (band.empty())
            return false;
        // GL counts rows from the bottom; the window's pixels from the top.
        auto at = [&](int x, int glY) { return band[static_cast<size_t>((599 - glY) * 800 + x)]; };
        const std::pair<int, const PixelRect*> sides[2] = {{7, &layout.leftLabel},
                                                           {8, &layout.rightLabel}};
        for (const auto& [type, box] : sides) {
            char text[wipeLabelSize];
            wipeLabelText(type, text);
            PixelRect cells[labelCellCount];
            const int n = labelCells(text, box->x + 4, box->y + box->height - 4, cells);
            for (int k = 0; k < n; ++k)
                if (!near(at(cells[k].x + 1, cells[k].y + 1), {255, 255, 255}, 2))
                    return false;
            for (int x : {box->x, box->x + box->width - 1})
                if (!near(at(x, box->y), {13, 13, 13}, 3))
                    return false;
        }
        return true;
    };
    auto panelOpen = [&] {
        // Over the picture's left, below the labels, the panel hides the background.
        auto block = readPixels(window, 20, 80, 300, 400);
        long background = std::count_if(block.begin(), block.end(),
                                        [](Rgb c) { return near(c, backgrounds[0], 2); });
        return !block.empty() && background < static_cast<long>(block.size()) / 50;
    };

    ASSERT_TRUE(xdo({"key", "F2"}));
    EXPECT_TRUE(waitUntil([&] { return labelsWhole(50); }, seconds(10))) << "at 50 %";
    ASSERT_TRUE(xdo({"key", "F1"}));
    ASSERT_TRUE(waitUntil(panelOpen, seconds(10))) << "the panel did not open";
    EXPECT_TRUE(labelsWhole(50)) << "the panel lies over a label";
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(xdo({"key", "bracketleft"}));
    EXPECT_TRUE(waitUntil([&] { return labelsWhole(5); }, seconds(10))) << "at 5 %";
    for (int i = 0; i < 18; ++i)
        ASSERT_TRUE(xdo({"key", "bracketright"}));
    EXPECT_TRUE(waitUntil([&] { return labelsWhole(95); }, seconds(10))) << "at 95 %";
    EXPECT_EQ(finish(), "");
}

TEST_F(ViewerControls, F1OpensThePanelWithTheCursorFreeAndClosesItAgain)
{
    // The panel's place at the left below the wipe's labels, clear of the corner the theme
    // is read from.
    auto panelBackgroundShare = [&] {
        auto block = readPixels(window, 20, 80, 300, 400);
        if (block.empty())
            return -1.0;
        long count = std::count_if(block.begin(), block.end(),
                                   [](Rgb c) { return near(c, backgrounds[0], 2); });
        return static_cast<double>(count) / static_cast<double>(block.size());
    };
    auto corner = [&] {
        auto p = readPixels(window, 790, 4, 1, 1);
        return p.empty() ? Rgb{-1, -1, -1} : p[0];
    };
    auto closed = [&] { return panelBackgroundShare() > 0.6 && pointerHeldElsewhere(); };
    auto open = [&] {
        double share = panelBackgroundShare();
        return share >= 0 && share < 0.02 && !pointerHeldElsewhere();
    };
    ASSERT_TRUE(waitUntil(closed, seconds(5)))
        << panelBackgroundShare() << ", pointer held " << pointerHeldElsewhere();

    ASSERT_TRUE(xdo({"key", "F1"}));
    EXPECT_TRUE(waitUntil(open, seconds(10)))
        << panelBackgroundShare() << ", pointer held " << pointerHeldElsewhere();
    // The keys keep their meaning while it is open.
    ASSERT_TRUE(xdo({"key", "e"}));
    Rgb seen = waitForPixel(window, 790, 4, backgrounds[1], seconds(5));
    EXPECT_TRUE(near(seen, backgrounds[1])) << toString(seen);
    ASSERT_TRUE(xdo({"key", "e", "e", "e", "e"}));
    seen = waitForPixel(window, 790, 4, backgrounds[0], seconds(5));
    EXPECT_TRUE(near(seen, backgrounds[0])) << toString(corner());

    ASSERT_TRUE(xdo({"key", "F1"}));
    EXPECT_TRUE(waitUntil(closed, seconds(10)))
        << panelBackgroundShare() << ", pointer held " << pointerHeldElsewhere();
    // And once more: made the first time, only shown the second.
    ASSERT_TRUE(xdo({"key", "F1"}));
    EXPECT_TRUE(waitUntil(open, seconds(10))) << panelBackgroundShare();
    ASSERT_TRUE(xdo({"key", "F1"}));
    EXPECT_TRUE(waitUntil(closed, seconds(10))) << panelBackgroundShare();

    // Opening and closing print nothing, and the viewer ends as ever.
    EXPECT_EQ(finish(), "");
}

// The panel's code of the type on screen is the file as last saved, without F1 again.
TEST_F(ViewerControls, ThePanelsCodeFollowsEachSave)
{
    const std::string fragment = dir.path() + "/Quorvalight_Multiple_Lights_Shader.fs";
    const std::string lesson = readAll(fragment);
    const std::string mark = "// Type 1: the vertex colours, unlit.";
    ASSERT_NE(lesson.find(mark), std::string::npos);
    // The scene stands still, so that only the panel can change the pixels under it.
    ASSERT_TRUE(xdo({"key", "space", "F1"}));
    auto panel = [&] { return readPixels(window, 8, 80, 380, 500); };
    auto same = [](const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        return !a.empty() && a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](Rgb x, Rgb y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
    };
    std::vector<Rgb> before;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = panel();
            std::this_thread::sleep_for(Millis(300));
            return same(before, panel());
        },
        seconds(10)))
        << "the panel never stood still";

    // A comment of type 1's block, so that the picture stays as it was.
    std::string edited = lesson;
    edited.replace(edited.find(mark), mark.size(), "// Type 1: the colours of the corners.");
    saveByRename(fragment, edited);
    ASSERT_TRUE(viewer.waitForOutput("Shader pair rebuilt\n", 1, seconds(10))) << viewer.out();
    EXPECT_TRUE(waitUntil([&] { return !same(before, panel()); }, seconds(5)))
        << "the panel still shows the code before the save";
    EXPECT_EQ(finish(), "Shader pair rebuilt\n");
}

// With the window library's clock standing still, every frame is no time after the last; the
// panel opens and draws, frames go on, and the viewer still ends on Escape with 0.
TEST(ViewerPanel, OpensAndDrawsWithTheClockStandingStill)
{
    ScratchRunDir dir{true, true};
    Child viewer;
    std::string window = startViewerWindow(viewer, dir.path(), pinnedClock());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(focusWindow(window));
    auto backgroundShare = [&] {
        auto block = readPixels(window, 20, 80, 300, 400);
        long count = std::count_if(block.begin(), block.end(),
                                   [](Rgb c) { return near(c, backgrounds[0], 2); });
        return block.empty() ? -1.0
                             : static_cast<double>(count) / static_cast<double>(block.size());
    };
    ASSERT_TRUE(waitUntil([&] { return backgroundShare() > 0.6; }, seconds(10)))
        << backgroundShare();
    ASSERT_TRUE(xdo({"key", "F1"}));
    EXPECT_TRUE(
        waitUntil([&] { return backgroundShare() >= 0 && backgroundShare() < 0.02; }, seconds(10)))
        << backgroundShare();
    ASSERT_TRUE(xdo({"key", "e"}));
    Rgb seen = waitForPixel(window, 790, 4, backgrounds[1], seconds(5));
    EXPECT_TRUE(near(seen, backgrounds[1])) << toString(seen);
    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0) << viewer.err();
    EXPECT_EQ(viewer.out().find("Assertion"), std::string::npos) << viewer.out();
}
