// The running viewer's window handled as a window manager and a user would: resized,
// minimised and restored while it draws, and closed the moment it appears.
#include <gtest/gtest.h>

#include <poll.h>

#include <functional>
#include <regex>
#include <thread>

#include "process/viewer_process.h"

// Last: the X headers define macros (None, Status, Bool) that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace viewer_process;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

const Rgb firstBackground{51, 77, 77};

// A connection of this test's own, for what a window manager does and xdotool cannot.
Display* ownDisplay()
{
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

// There is no window manager on the test display, so do what one does on iconify and on
// restore: unmap or map the window and set its WM_STATE.
void setIconified(const std::string& window, bool iconic)
{
    Display* d = ownDisplay();
    ASSERT_NE(d, nullptr);
    Window w = std::stoul(window);
    Atom wmState = XInternAtom(d, "WM_STATE", False);
    long state[2] = {iconic ? IconicState : NormalState, 0};
    if (iconic)
        XUnmapWindow(d, w);
    XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    if (!iconic)
        XMapWindow(d, w);
    XSync(d, False);
}

struct Frame {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first, as X holds them
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Frame grab(const std::string& window, int width, int height)
{
    return {width, height, readPixels(window, 0, 0, width, height)};
}

// Pixels other than the clear colour inside and outside the lower-left 800 x 600 of a
// window of the frame's size.
struct Split {
    int inside = 0;
    int outside = 0;
};

Split drawnPixels(const Frame& f)
{
    Split s;
    const int top = f.height - 600;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (near(f.at(x, y), firstBackground))
                continue;
            if (x < 800 && y >= top)
                ++s.inside;
            else
                ++s.outside;
        }
    return s;
}

}  // namespace

TEST(ViewerWindow, ResizedMinimisedAndRestoredItKeepsDrawingInTheLowerLeft800x600)
{
    ScratchRunDir dir(true, true);
    Child viewer;
    std::string window = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(near(waitForPixel(window, 4, 4, firstBackground, seconds(10)), firstBackground));

    // Grown: the clear reaches the whole window, the drawing only the viewport. The first
    // frame at the new size has drawn once the new strip shows the clear colour.
    ASSERT_TRUE(xdo({"windowsize", "--sync", window, "1000", "700"}));
    EXPECT_TRUE(near(waitForPixel(window, 990, 10, firstBackground, seconds(10)), firstBackground));
    Split grown;
    for (int sample = 0; sample < 10; ++sample) {
        Frame f = grab(window, 1000, 700);
        ASSERT_EQ(f.pixels.size(), 1000u * 700u);
        Split s = drawnPixels(f);
        grown.inside += s.inside;
        grown.outside += s.outside;
        std::this_thread::sleep_for(Millis(100));
    }
    EXPECT_GT(grown.inside, 0) << "nothing drawn in the lower-left 800 x 600";
    EXPECT_EQ(grown.outside, 0) << "drawn beyond the 800 x 600 viewport";

    // Minimised and restored: the loop goes on and draws into the window again.
    setIconified(window, true);
    std::this_thread::sleep_for(Millis(500));
    viewer.pump(Millis(0));
    ASSERT_TRUE(viewer.running()) << "ended while minimised";
    setIconified(window, false);
    EXPECT_TRUE(waitUntil(
        [&] {
            Frame f = grab(window, 1000, 700);
            return f.pixels.size() == 1000u * 700u && near(f.at(990, 10), firstBackground) &&
                   drawnPixels(f).inside > 0 && drawnPixels(f).outside == 0;
        },
        seconds(10)))
        << "no frame in the lower-left 800 x 600 after the restore";

    // Shrunk below the viewport, then back: nothing breaks.
    ASSERT_TRUE(xdo({"windowsize", "--sync", window, "300", "200"}));
    std::this_thread::sleep_for(Millis(300));
    ASSERT_TRUE(xdo({"windowsize", "--sync", window, "800", "600"}));
    EXPECT_TRUE(near(waitForPixel(window, 4, 4, firstBackground, seconds(10)), firstBackground));
    viewer.pump(Millis(0));
    ASSERT_TRUE(viewer.running());

    ASSERT_TRUE(sendDeleteWindow(window));
    ASSERT_TRUE(viewer.waitForExit(seconds(10))) << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.err(), "");
    EXPECT_TRUE(std::regex_match(viewer.out(), std::regex(R"(\d+\.\d+[ .][^\n]*\n)")))
        << "printed more than the version: " << viewer.out();
}

TEST(ViewerWindow, CloseButtonPressedAsTheWindowAppearsEndsWithZero)
{
    ScratchRunDir dir(true, true);
    Display* d = ownDisplay();
    ASSERT_NE(d, nullptr);
    // Watch the root for the map, so the close goes out before start-up is through.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, True);

    Child viewer;
    ASSERT_TRUE(viewer.start(QUORVALIGHT_VIEWER, dir.path(), {}));
    Window mapped = 0;
    auto deadline = Clock::now() + seconds(10);
    while (!mapped && Clock::now() < deadline && viewer.running()) {
        viewer.pump(Millis(0));
        if (!XPending(d)) {
            pollfd fd{ConnectionNumber(d), POLLIN, 0};
            poll(&fd, 1, 5);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != MapNotify)
            continue;
        char* name = nullptr;
        if (XFetchName(d, e.xmap.window, &name) && name) {
            if (std::string(name) == "Quorvalight_Multiple_Lights")
                mapped = e.xmap.window;
            XFree(name);
        }
    }
    XSelectInput(d, DefaultRootWindow(d), NoEventMask);
    ASSERT_NE(mapped, 0u) << "the window never mapped; exit " << viewer.exitCode() << ", "
                          << viewer.err();

    // Start-up still has the shaders and images ahead of it, so no frame shows yet.
    auto shown = readPixels(std::to_string(mapped), 4, 4, 1, 1);
    EXPECT_TRUE(shown.empty() || !near(shown[0], firstBackground)) << "a frame came first";
    ASSERT_TRUE(sendDeleteWindow(std::to_string(mapped)));
    ASSERT_TRUE(viewer.waitForExit(seconds(10))) << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.err(), "");
    EXPECT_TRUE(std::regex_match(viewer.out(), std::regex(R"(\d+\.\d+[ .][^\n]*\n)")))
        << "printed more than the version: " << viewer.out();
}
