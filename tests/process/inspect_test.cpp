// Asking a pixel why in the running viewer, with real X input: F3 holds the scene's clock, a
// click on the picture prints the pick's line with the colour the frame drew, and F3 again
// lets the scene turn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;

namespace {

const std::vector<std::string> probe = {"keydown", "shift", "click", "5", "keyup", "shift"};
const char probeLine[] = "Shift held, ambientIntensity 0.1\n";

// Above the breakdown's window and right of the panel, where instance 7's cube turns.
constexpr int clickX = 590, clickY = 60;

// The upper right's channels in a row, so that two readings compare as a whole.
std::vector<int> upperRight(const std::string& window)
{
    std::vector<int> channels;
    for (const Rgb& p : readPixels(window, 380, 0, 420, 235))
        channels.insert(channels.end(), {p.r, p.g, p.b});
    return channels;
}

}  // namespace

TEST(ViewerInspect, F3HoldsTheClockAClickPrintsThePixelsTermsAndF3AgainLetsItRun)
{
    ScratchRunDir dir(true, true);
    Child viewer;
    const std::string window = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(focusWindow(window));
    const int probes = sendUntilPrinted(viewer, probe, probeLine);
    ASSERT_GT(probes, 0) << viewer.out();
    // Type 7, all three terms, on the cubes, which show a face at every turn.
    ASSERT_TRUE(xdo({"key", "s", "r", "r", "r", "r", "r", "r"}));

    // A new frame of a turning scene differs from `before`: on softpipe frames may come
    // seconds apart, so the wait is for any frame after it, not within a short gap.
    auto movedFrom = [&](const std::vector<int>& before) {
        return [&window, before] {
            const auto now = upperRight(window);
            return !now.empty() && !before.empty() && now != before;
        };
    };
    ASSERT_TRUE(waitUntil(movedFrom(upperRight(window)), seconds(30))) << "the scene does not turn";

    ASSERT_TRUE(xdo({"key", "F3"}));
    // F3 opens the panel in the frame it holds the clock, and frees the cursor.
    auto panelShown = [&] {
        const auto block = readPixels(window, 20, 60, 300, 400);
        const auto isBackground = [](Rgb c) { return near(c, {51, 77, 77}, 2); };
        const long background = std::count_if(block.begin(), block.end(), isBackground);
        return !block.empty() && background * 50 < long(block.size());
    };
    auto panelOpen = [&] { return panelShown() && !pointerHeldElsewhere(); };
    ASSERT_TRUE(waitUntil(panelOpen, seconds(30))) << "F3 did not open the panel";
    // Three readings half a second apart, longer than a frame takes even on softpipe.
    auto still = [&] {
        const auto a = upperRight(window);
        for (int k = 0; k < 2; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (a.empty() || upperRight(window) != a)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(still, seconds(30))) << "F3 did not hold the clock";
    const auto held = upperRight(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(upperRight(window), held) << "the held scene moved";

    const auto shown = readPixels(window, clickX, clickY, 1, 1);
    ASSERT_EQ(shown.size(), 1u);
    const std::string start =
        "Pixel (" + std::to_string(clickX) + ", " + std::to_string(600 - 1 - clickY) + "), ";
    // Clicked again until the line comes: a click before the panel is made is not seen.
    ASSERT_GT(sendUntilPrinted(viewer,
                               {"mousemove", "--window", window, std::to_string(clickX),
                                std::to_string(clickY), "click", "1"},
                               start),
              0)
        << viewer.out();

    const std::string& out = viewer.out();
    const size_t at = out.find(start);
    const std::string line = out.substr(at, out.find('\n', at) - at);
    int lesson[3] = {0, 0, 0}, drew[3] = {0, 0, 0};
    const size_t terms = line.find("the lesson's terms give (");
    ASSERT_NE(terms, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + terms,
                          "the lesson's terms give (%d, %d, %d), the frame drew (%d, %d, %d)",
                          &lesson[0], &lesson[1], &lesson[2], &drew[0], &drew[1], &drew[2]),
              6)
        << line;
    EXPECT_NE(line.find(" at type 7: "), std::string::npos) << line;
    // What the line says was drawn is what the window shows, and what the terms give.
    EXPECT_TRUE(near(Rgb{drew[0], drew[1], drew[2]}, shown[0]))
        << line << "; the window shows " << toString(shown[0]);
    EXPECT_TRUE(near(Rgb{lesson[0], lesson[1], lesson[2]}, Rgb{drew[0], drew[1], drew[2]}, 4))
        << line;

    ASSERT_TRUE(xdo({"key", "F3"}));
    // The frame that lets the pick go closes the panel and drops the vectors; the frames
    // after it move only if the clock runs.
    ASSERT_TRUE(waitUntil([&] { return !panelShown(); }, seconds(30))) << "F3 again left the panel";
    EXPECT_TRUE(waitUntil(movedFrom(upperRight(window)), seconds(30)))
        << "F3 again did not let the clock run";

    EXPECT_TRUE(pressUntilExit(viewer, "Escape"));
    EXPECT_EQ(viewer.exitCode(), 0);
    // After the probes' echoes, the pick's line, once a click that was seen, and nothing else.
    size_t from = viewer.out().find('\n') + 1;
    skipRepeats(viewer.out(), from, probeLine);
    EXPECT_GE(skipRepeats(viewer.out(), from, line + "\n"), 1);
    EXPECT_EQ(viewer.out().substr(from), "");
    EXPECT_EQ(viewer.err(), "");
}
