// The Windows build unpacked from its zip and run under wine on the test display: the DLLs
// the exe imports, its console and exit codes against the desktop viewer's, real key and
// wheel events, an edit of the shader pair followed, pictures saved with F12, and the
// frames of the cross-built gallery tool at a pinned clock against the native build's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "process/viewer_process.h"
#include "reference_tolerance.h"

namespace {

using namespace viewer_process;
namespace fs = std::filesystem;
using std::chrono::seconds;

const Launch underWine{{}, {}, {{"WINEPREFIX", QUORVALIGHT_WINE_PREFIX}, {"WINEDEBUG", "-all"}}};

// Clear colours of backgroundIndex 0 in 8 bits.
const Rgb firstBackground{51, 77, 77};

// Shift and one notch toward the user: ambientIntensity already sits at its lower limit, so
// the probe changes nothing, and its echo shows that the frame loop handles input.
const std::vector<std::string> probe = {"keydown", "shift", "click", "5", "keyup", "shift"};
const char probeLine[] = "Shift held, ambientIntensity 0.1\n";

// A GL version of at least 3.3 in the core profile, as Mesa names it.
void expectVersionLine(const std::string& line)
{
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"((\d+)\.(\d+) \(Core Profile\) .*)")))
        << line;
    int major = std::stoi(m[1]), minor = std::stoi(m[2]);
    EXPECT_TRUE(major > 3 || (major == 3 && minor >= 3)) << line;
}

// The mean of all channels over the same block.
double middleBrightness(const std::string& client)
{
    auto block = readPixels(client, 390, 290, 21, 21);
    double sum = 0;
    for (Rgb c : block)
        sum += c.r + c.g + c.b;
    return block.empty() ? -1 : sum / (3.0 * static_cast<double>(block.size()));
}

TEST(WindowsZip, TheExeImportsOnlyWindowsOwnDlls)
{
    const std::set<std::string> windowsOwn = {
        "advapi32.dll", "gdi32.dll",    "imm32.dll",   "kernel32.dll", "msvcrt.dll",
        "ole32.dll",    "opengl32.dll", "shell32.dll", "user32.dll",   "winmm.dll",
    };
    Child objdump;
    ASSERT_TRUE(objdump.start("x86_64-w64-mingw32-objdump", ".",
                              {{"-p", QUORVALIGHT_WINDOWS_EXE}, {}, {}}));
    ASSERT_TRUE(objdump.waitForExit(seconds(30)));
    ASSERT_EQ(objdump.exitCode(), 0) << objdump.err();

    std::set<std::string> imports;
    const std::regex dllName(R"(DLL Name: (\S+))");
    const std::string& out = objdump.out();
    for (std::sregex_iterator m(out.begin(), out.end(), dllName), end; m != end; ++m) {
        std::string name = (*m)[1];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        imports.insert(name);
    }
    EXPECT_TRUE(imports.count("kernel32.dll")) << "no import table read from:\n" << out;
    for (const std::string& name : imports)
        EXPECT_TRUE(windowsOwn.count(name)) << name << " does not come with Windows";
}

TEST(WindowsViewer, FromTheZipsFolderDrawsFollowsKeysAndTheWheelAndEndsOnEscape)
{
    // The working directory is the exe's own folder, as when Explorer starts it.
    Child viewer;
    std::string frame = startViewerWindow(viewer, QUORVALIGHT_RUN_DIR);
    ASSERT_FALSE(frame.empty());
    const std::string client = childWindow(frame);
    ASSERT_FALSE(client.empty()) << "wine drew no client window into " << frame;
    ASSERT_TRUE(focusWindow(frame));
    const int probes = sendUntilPrinted(viewer, probe, probeLine);
    ASSERT_GT(probes, 0) << "the probe was never echoed: " << viewer.out();

    Rgb corner = waitForPixel(client, 4, 4, firstBackground, seconds(2));
    EXPECT_TRUE(near(corner, firstBackground)) << toString(corner);

    // S: the cube at the origin covers the middle at every angle, where the quad, edge-on or
    // culled for much of its turn, does not.
    ASSERT_TRUE(xdo({"key", "s"}));
    auto filled = [&] {
        double share = middleBackgroundShare(client, firstBackground);
        return share >= 0 && share < 0.05;
    };
    ASSERT_TRUE(waitUntil(filled, seconds(2))) << middleBackgroundShare(client, firstBackground);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(filled()) << middleBackgroundShare(client, firstBackground);
        std::this_thread::sleep_for(Millis(50));
    }

    // R five times: rendering type 6 draws the specular terms alone, black but for the
    // highlights, where type 1's vertex colours and types 2 to 5 and 7 on are all bright.
    const double vertexColours = middleBrightness(client);
    EXPECT_GT(vertexColours, 40);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(xdo({"key", "r"}));
    EXPECT_TRUE(waitUntil([&] { return middleBrightness(client) < 20; }, seconds(2)))
        << "type 1: " << vertexColours << ", now " << middleBrightness(client);

    // Shift and Alt with the wheel (button 4 away from the user, 5 toward).
    const char* const echoes = "Shift held, ambientIntensity 0.2\n"
                               "Alt held, diffuseIntensity 0.9\n";
    ASSERT_TRUE(xdo({"keydown", "shift", "click", "4", "keyup", "shift"}));
    ASSERT_TRUE(xdo({"keydown", "alt", "click", "5", "keyup", "alt"}));
    EXPECT_TRUE(viewer.waitForOutput(echoes, 1, seconds(5))) << viewer.out();

    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);

    // The whole console: the version, the probes' echoes, the two echoes, nothing else.
    const std::string& out = viewer.out();
    const size_t versionEnd = out.find('\n');
    ASSERT_NE(versionEnd, std::string::npos) << out;
    expectVersionLine(out.substr(0, versionEnd));
    size_t at = versionEnd + 1;
    const int seen = skipRepeats(out, at, probeLine);
    EXPECT_GE(seen, 1) << out;
    EXPECT_LE(seen, probes) << out;
    EXPECT_EQ(out.substr(at), echoes);
}

// Runs program from dir until its window shows, then ends it with Escape; returns stdout.
std::string runUntilEscape(const std::string& program, const std::string& dir)
{
    Child viewer;
    const std::string window = startWindow(viewer, program, dir);
    if (window.empty())
        return "";
    EXPECT_TRUE(focusWindow(window));
    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << program << " still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0) << program;
    return viewer.out();
}

TEST(WindowsViewer, AMissingImageAndABrokenShaderGiveTheDesktopViewersLines)
{
    ScratchRunDir dir(true, true);
    const fs::path run(dir.path());
    fs::remove(run / "resources" / "image_icon1.jpg");
    const fs::path fragment = run / "Quorvalight_Multiple_Lights_Shader.fs";
    std::string broken = readAll(fragment) + "\nvoid broken() { undeclaredName = 1.0; }\n";
    std::ofstream(fragment, std::ios::binary) << broken;

    const std::string desktop = runUntilEscape(QUORVALIGHT_NATIVE_VIEWER, dir.path());
    const std::string windows = runUntilEscape(QUORVALIGHT_VIEWER, dir.path());

    // The same driver compiles for both, so even its logs must come out the same.
    EXPECT_EQ(windows, desktop);
    const size_t versionEnd = desktop.find('\n');
    ASSERT_NE(versionEnd, std::string::npos) << desktop;
    const std::string reports = desktop.substr(versionEnd + 1);
    const std::string fragmentHeading = "ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT\n";
    EXPECT_EQ(reports.compare(0, fragmentHeading.size(), fragmentHeading), 0) << reports;
    EXPECT_NE(reports.find("ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n"), std::string::npos)
        << reports;
    const std::string textureLine = "Texture failed to load at path: resources/image_icon1.jpg\n";
    ASSERT_GE(reports.size(), textureLine.size());
    EXPECT_EQ(reports.substr(reports.size() - textureLine.size()), textureLine) << reports;
}

TEST(WindowsViewer, FollowsAnEditOfTheFragmentShaderBesideIt)
{
    // A copy of the zip's folder, so the other tests keep the lesson as shipped.
    ScratchRunDir dir(true, true);
    const std::string fragment = dir.path() + "/Quorvalight_Multiple_Lights_Shader.fs";
    Child viewer;
    const std::string frame = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(frame.empty());
    const std::string client = childWindow(frame);
    ASSERT_FALSE(client.empty()) << "wine drew no client window into " << frame;
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(client, firstBackground) > 0; }, seconds(10)));
    EXPECT_EQ(pixelsNear(client, magenta), 0);

    saveByRename(fragment, magentaFragmentShader);
    EXPECT_TRUE(waitUntil([&] { return pixelsNear(client, magenta) > 5000; }, seconds(10)))
        << viewer.out();
    // A broken save: the compiler's report, and the magenta program drawing on.
    std::ofstream(fragment, std::ios::binary | std::ios::trunc)
        << "#version 330 core\nvoid main() {\n";
    EXPECT_TRUE(
        viewer.waitForOutput("ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n", 1, seconds(10)))
        << viewer.out();
    EXPECT_GT(pixelsNear(client, magenta), 5000);

    ASSERT_TRUE(focusWindow(frame));
    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    const std::string& out = viewer.out();
    const std::string reports = out.substr(out.find('\n') + 1);
    const std::string rebuiltThenFragment =
        "Shader pair rebuilt\nERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT\n";
    EXPECT_EQ(reports.compare(0, rebuiltThenFragment.size(), rebuiltThenFragment), 0) << out;
    EXPECT_EQ(countOf(out, "ERROR::"), 2u) << out;
}

// A PNG's width and height from its header, or 0 x 0 when the bytes are not a PNG's. The
// signature holds a CR LF and a lone LF: a picture written in text mode loses it.
std::pair<int, int> pngSize(const std::string& bytes)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        int v = 0;
        for (size_t i = at; i < at + 4; ++i)
            v = v * 256 + static_cast<unsigned char>(bytes[i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(WindowsViewer, F12SavesNumberedPicturesBesideTheLessonAndNeverOverAnEarlierOne)
{
    ScratchRunDir dir(true, true);
    const fs::path run(dir.path());
    std::ofstream(run / "Quorvalight_Multiple_Lights_0001.png") << "a learner's earlier picture";
    Child viewer;
    const std::string frame = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(frame.empty());
    ASSERT_TRUE(focusWindow(frame));
    ASSERT_GT(sendUntilPrinted(viewer, probe, probeLine), 0) << viewer.out();
    ASSERT_TRUE(xdo({"key", "F12"}));
    ASSERT_TRUE(viewer.waitForOutput("Picture saved: ", 1, seconds(10))) << viewer.out();
    ASSERT_TRUE(xdo({"key", "F2", "F12"}));
    ASSERT_TRUE(viewer.waitForOutput("Picture saved: ", 2, seconds(10))) << viewer.out();
    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);

    // Wine gives the folder as a drive path, Z: for the root.
    const std::string& out = viewer.out();
    size_t at = out.find('\n') + 1;
    EXPECT_GE(skipRepeats(out, at, probeLine), 1) << out;
    EXPECT_TRUE(std::regex_match(
        out.substr(at),
        std::regex(R"(Picture saved: [A-Z]:\\.*\\Quorvalight_Multiple_Lights_0002\.png\n)"
                   R"(Picture saved: [A-Z]:\\.*\\Quorvalight_Multiple_Lights_0003\.png\n)")))
        << out;
    EXPECT_EQ(readAll((run / "Quorvalight_Multiple_Lights_0001.png").string()),
              "a learner's earlier picture");
    for (const char* name :
         {"Quorvalight_Multiple_Lights_0002.png", "Quorvalight_Multiple_Lights_0003.png"})
        EXPECT_EQ(pngSize(readAll((run / name).string())), std::make_pair(800, 600)) << name;
}

TEST(WindowsViewer, WithoutACoreContextEndsWithMinusOneAndPrintsNothing)
{
    Child viewer;
    Launch capped{{}, {}, {{"MESA_GL_VERSION_OVERRIDE", "3.2"}}};
    ASSERT_TRUE(viewer.start(QUORVALIGHT_VIEWER, QUORVALIGHT_RUN_DIR, capped));
    ASSERT_TRUE(viewer.waitForExit(seconds(20)));
    EXPECT_EQ(viewer.exitCode(), 255);
    EXPECT_EQ(viewer.out(), "");
    EXPECT_EQ(viewer.err(), "");
}

// A binary PPM as the gallery tool writes it; empty when it is not one of 800 x 600.
std::string ppmPixels(const fs::path& path)
{
    std::string bytes = readAll(path);
    std::istringstream header(bytes);
    std::string magic;
    int width = 0, height = 0, top = 0;
    header >> magic >> width >> height >> top;
    if (magic != "P6" || width != 800 || height != 600 || top != 255)
        return "";
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    return bytes.size() == start + 800 * 600 * 3 ? bytes.substr(start) : "";
}

TEST(WindowsGallery, FramesAtAPinnedClockMatchTheNativeBuildsWithinTheReferenceTolerance)
{
    ScratchRunDir out(false, false);
    const fs::path nativeTiles = fs::path(out.path()) / "native";
    const fs::path windowsTiles = fs::path(out.path()) / "windows";
    // Both draw with the images and shader pair from the zip.
    Child native;
    ASSERT_TRUE(native.start(QUORVALIGHT_NATIVE_GALLERY, out.path(),
                             {{QUORVALIGHT_RUN_DIR, nativeTiles.string()}, {}, {}}));
    ASSERT_TRUE(native.waitForExit(seconds(120)));
    ASSERT_EQ(native.exitCode(), 0) << native.err();
    Child windows;
    Launch gallery = underWine;
    gallery.args = {QUORVALIGHT_WINDOWS_GALLERY, QUORVALIGHT_RUN_DIR, windowsTiles.string()};
    ASSERT_TRUE(windows.start("wine", out.path(), gallery));
    ASSERT_TRUE(windows.waitForExit(seconds(120)));
    ASSERT_EQ(windows.exitCode(), 0) << windows.err();

    std::istringstream list(readAll(nativeTiles / "tiles.txt"));
    std::string line;
    int compared = 0;
    while (std::getline(list, line)) {
        const std::string name = fs::path(line.substr(0, line.find('\t'))).filename().string();
        const std::string a = ppmPixels(nativeTiles / name), b = ppmPixels(windowsTiles / name);
        ASSERT_FALSE(a.empty()) << "native " << name;
        ASSERT_FALSE(b.empty()) << "windows " << name;
        int largest = 0, pixelsOff = 0;
        for (size_t p = 0; p < a.size(); p += 3) {
            int off = 0;
            for (size_t c = 0; c < 3; ++c)
                off = std::max(off, std::abs(static_cast<unsigned char>(a[p + c]) -
                                             static_cast<unsigned char>(b[p + c])));
            largest = std::max(largest, off);
            pixelsOff += off > 0;
        }
        EXPECT_LE(largest, reference_tolerance::largestChannelOff) << name;
        EXPECT_LE(pixelsOff, reference_tolerance::mostPixelsOff) << name;
        ++compared;
    }
    // Every tile the native tool drew, and the cross-built tool drew as many.
    EXPECT_GT(compared, 0);
    const std::string windowsList = readAll(windowsTiles / "tiles.txt");
    EXPECT_EQ(std::count(windowsList.begin(), windowsList.end(), '\n'), compared);
}

}  // namespace
