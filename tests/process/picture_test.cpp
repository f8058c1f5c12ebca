// F12 in the running viewer: the picture beside the lesson's files holds what the window
// shows, the numbering passes a file already there without touching it, and each save
// prints its path on one line. F2's wipe shows in the window and the picture alike.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The viewer started through unshare in a mount namespace of its own, where script has made
// its folder what the test needs before it execs the viewer (the test's own folders stay as
// they are). false where the system gives no such namespace.
bool namespacesAvailable() { return std::system("unshare -rm true 2>/dev/null") == 0; }

Launch inNamespace(const std::string& script, std::vector<std::pair<std::string, std::string>> vars)
{
    return {{"-rm", "sh", "-c", script + " && exec \"$0\"", QUORVALIGHT_VIEWER}, {}, vars};
}

// Starts the viewer through unshare, saves twice with F12 (before the second, between()),
// quits with Escape; returns its lines after the probes'.
std::string savedTwice(Child& viewer, const std::string& dir, const Launch& launch,
                       const std::function<void()>& between)
{
    const std::string window = startWindow(viewer, "unshare", dir, launch);
    if (window.empty() || !focusWindow(window) || sendUntilPrinted(viewer, probe, probeLine) == 0)
        return "no window, or no probe line: " + viewer.out() + viewer.err();
    for (int save = 1; save <= 2; ++save) {
        if (save == 2)
            between();
        EXPECT_TRUE(xdo({"key", "F12"}));
        EXPECT_TRUE(viewer.waitForOutput("Picture ", save, Millis(15000))) << viewer.out();
    }
    EXPECT_TRUE(pressUntilExit(viewer, "Escape"));
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.err(), "");
    const std::string& out = viewer.out();
    size_t at = out.find('\n') + 1;
    EXPECT_GE(skipRepeats(out, at, probeLine), 1) << out;
    return out.substr(at);
}

// The lesson's folder mounted read-only, as an installed lesson is to its learner: the
// pictures go to the folder the desktop names for them, then, with none named, home.
TEST(ViewerPicture, F12InAReadOnlyFolderSavesInThePicturesFolderOrHome)
{
    if (!namespacesAvailable())
        GTEST_SKIP() << "no user and mount namespaces (unshare -rm) on this system";
    ScratchRunDir dir(true, true);
    ScratchRunDir home(false, false);
    fs::create_directories(home.path() + "/.config");
    fs::create_directory(home.path() + "/Bilder");
    const std::string userDirs = home.path() + "/.config/user-dirs.dirs";
    std::ofstream(userDirs) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

    Child viewer;
    Launch launch = inNamespace(
        "mount --bind \"$PWD\" \"$PWD\" && mount -o remount,bind,ro \"$PWD\" && cd \"$PWD\"",
        {{"HOME", home.path()}});
    launch.unsetVars = {"XDG_CONFIG_HOME"};
    const std::string out = savedTwice(viewer, dir.path(), launch, [&] { fs::remove(userDirs); });

    const std::string first = home.path() + "/Bilder/Quorvalight_Multiple_Lights_0001.png";
    const std::string second = home.path() + "/Quorvalight_Multiple_Lights_0001.png";
    EXPECT_EQ(out, "Picture saved: " + first + " (the lesson's folder is not writable)\n" +
                       "Picture saved: " + second + " (the lesson's folder is not writable)\n");
    for (const std::string& path : {first, second}) {
        const Picture picture = loadPicture(path);
        EXPECT_EQ(picture.pixels.size(), 800u * 600u) << path;
    }
    EXPECT_FALSE(fs::exists(dir.path() + "/Quorvalight_Multiple_Lights_0001.png"));
}

// The lesson on a small file system filled to the last page: the file is made, its first
// write refused, and the line gives the system's reason; nothing is left, so the next save
// tries the same name.
TEST(ViewerPicture, F12OnAFullFileSystemSaysSo)
{
    if (!namespacesAvailable())
        GTEST_SKIP() << "no user and mount namespaces (unshare -rm) on this system";
    ScratchRunDir dir(true, true);
    Child viewer;
    const Launch launch = inNamespace(
        "mkdir small && mount -t tmpfs -o size=2m tmpfs small && cp -R resources "
        "Quorvalight_Multiple_Lights_Shader.vs Quorvalight_Multiple_Lights_Shader.fs small/ && "
        "cd small && { dd if=/dev/zero of=filler bs=4096 2>/dev/null; true; }",
        {});
    const std::string out = savedTwice(viewer, dir.path(), launch, [] {});

    const std::string line = "Picture not saved: " + fs::canonical(dir.path()).string() +
                             "/small/Quorvalight_Multiple_Lights_0001.png: No space left on "
                             "device\n";
    EXPECT_EQ(out, line + line);
}

}  // namespace
