// F12 in the running viewer: the picture beside the lesson's files holds what the window
// shows, the numbering passes a file already there without touching it, and each save
// prints its path on one line. F2's wipe shows in the window and the picture alike.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "gpu/image_file.h"
#include "process/viewer_process.h"

using namespace viewer_process;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> probe = {"keydown", "shift", "click", "5", "keyup", "shift"};
const char probeLine[] = "Shift held, ambientIntensity 0.1\n";

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

Picture loadPicture(const std::string& path)
{
    Picture p;
    int channels = 0;
    stbi_set_flip_vertically_on_load(false);
    unsigned char* data = loadImage(path.c_str(), &p.width, &p.height, &channels);
    if (!data)
        return p;
    for (int i = 0; i < p.width * p.height && channels == 3; ++i)
        p.pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
    stbi_image_free(data);
    return p;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Saves with F12 between two readings of the window. The clock is pinned, so the window
// shows the same frame before the key and after the save, and the picture must hold it in
// every pixel: a picture turned over, shifted, with its channels swapped or of another frame
// is off in many.
void expectPictureOfTheWindow(Child& viewer, const std::string& window, const std::string& path,
                              int saves)
{
    const std::vector<Rgb> before = readPixels(window, 0, 0, 800, 600);
    ASSERT_TRUE(xdo({"key", "F12"}));
    ASSERT_TRUE(viewer.waitForOutput("Picture saved: ", saves, Millis(15000))) << viewer.out();
    const std::vector<Rgb> after = readPixels(window, 0, 0, 800, 600);
    ASSERT_EQ(before.size(), 800u * 600u);
    ASSERT_EQ(after.size(), 800u * 600u);

    const Picture picture = loadPicture(path);
    ASSERT_EQ(picture.width, 800) << path;
    ASSERT_EQ(picture.height, 600) << path;
    ASSERT_EQ(picture.pixels.size(), 800u * 600u) << "not an RGB picture: " << path;
    long moved = 0, off = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        moved += !same(before[i], after[i]);
        off += !same(picture.pixels[i], after[i]);
    }
    std::printf("[ picture  ] %s: %ld of 480000 pixels moved, %ld off\n",
                fs::path(path).filename().c_str(), moved, off);
    EXPECT_EQ(moved, 0) << "the window changed while its clock stood still";
    EXPECT_EQ(off, 0) << "pixels of the picture not the window's";
}

TEST(ViewerPicture, F12SavesWhatTheWindowShowsUnderTheNextFreeNumber)
{
    ScratchRunDir dir(true, true);
    const std::string earlier = dir.path() + "/Quorvalight_Multiple_Lights_0001.png";
    std::ofstream(earlier) << "a learner's earlier picture";

    Child viewer;
    const std::string window = startViewerWindow(viewer, dir.path(), pinnedClock());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(focusWindow(window));
    const int probes = sendUntilPrinted(viewer, probe, probeLine);
    ASSERT_GT(probes, 0) << viewer.out();

    const std::string folder = fs::canonical(dir.path()).string();
    const std::string second = folder + "/Quorvalight_Multiple_Lights_0002.png";
    const std::string third = folder + "/Quorvalight_Multiple_Lights_0003.png";
    expectPictureOfTheWindow(viewer, window, second, 1);

    // The wipe's line stands at the middle, light between dark edges, in window and picture.
    ASSERT_TRUE(xdo({"key", "F2"}));
    const Rgb seen = waitForPixel(window, 399, 300, {255, 255, 255}, Millis(10000));
    EXPECT_TRUE(near(seen, {255, 255, 255})) << "no wipe line: " << toString(seen);
    expectPictureOfTheWindow(viewer, window, third, 2);
    const Picture wiped = loadPicture(third);
    ASSERT_EQ(wiped.pixels.size(), 800u * 600u);
    for (int y : {0, 300, 599}) {
        EXPECT_TRUE(same(wiped.pixels[y * 800 + 399], {255, 255, 255})) << "row " << y;
        EXPECT_TRUE(same(wiped.pixels[y * 800 + 400], {255, 255, 255})) << "row " << y;
        EXPECT_LT(wiped.pixels[y * 800 + 398].r, 20) << "row " << y;
    }

    EXPECT_TRUE(pressUntilExit(viewer, "Escape"));
    EXPECT_EQ(viewer.exitCode(), 0);
    const std::string& out = viewer.out();
    size_t at = out.find('\n') + 1;
    EXPECT_GE(skipRepeats(out, at, probeLine), 1) << out;
    EXPECT_EQ(out.substr(at), "Picture saved: " + second + "\nPicture saved: " + third + "\n");
    EXPECT_EQ(viewer.err(), "");
    EXPECT_EQ(readAll(earlier), "a learner's earlier picture");
}

}  // namespace
