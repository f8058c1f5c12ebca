// The bad-file table against the running viewer: each case in place of the viewer's own
// file, and the viewer must print exactly the case's lines after the version, draw frames
// (objects when its program linked, the clear colour alone when not), close on the
// window's close button and exit 0 with nothing on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>

#include "bad_input_cases.h"
#include "process/viewer_process.h"

namespace {

using namespace bad_input;
using namespace viewer_process;
namespace fs = std::filesystem;
using std::chrono::seconds;

const Rgb firstBackground{51, 77, 77};

// The eight loads in their order; the transparent icon is loaded twice.
const char* const loadOrder[8] = {
    "image_icon1.jpg",
    "image_icon1_ambient.png",
    "image_icon1_specular.png",
    "image_icon1_normals.png",
    "image_icon2_w_transparency.png",
    "image_icon2_w_transparency_ambient.png",
    "image_icon2_w_transparency_specular.png",
    "image_icon2_w_transparency.png",
};

const char vertexFile[] = "Quorvalight_Multiple_Lights_Shader.vs";
const char fragmentFile[] = "Quorvalight_Multiple_Lights_Shader.fs";

void place(const fs::path& path, const Entry& entry)
{
    fs::remove(path);
    if (entry.kind == Entry::File)
        std::ofstream(path, std::ios::binary) << entry.bytes;
    else if (entry.kind == Entry::Directory)
        fs::create_directory(path);
    else if (entry.kind == Entry::Fifo)
        mkfifo(path.c_str(), 0644);
    else if (entry.kind == Entry::LinkToZero)
        fs::create_symlink("/dev/zero", path);
}

struct ViewerRun {
    std::string out;      // stdout after the version line
    bool drewObjects;     // some pixel other than the clear colour appeared
    bool onlyBackground;  // a whole frame of the clear colour alone was seen
    std::chrono::steady_clock::duration firstFrame;  // from the start to a cleared frame
    long peakKilobytes;                              // the most memory the viewer held
};

// Starts the viewer in dir, watches its frames, closes it with the close button.
ViewerRun runViewer(const std::string& dir, bool expectObjects)
{
    ViewerRun run{"", false, false, {}, 0};
    Child viewer;
    const auto start = std::chrono::steady_clock::now();
    std::string window = startViewerWindow(viewer, dir);
    if (window.empty())
        return run;
    Rgb corner = waitForPixel(window, 4, 4, firstBackground, seconds(10));
    run.firstFrame = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(near(corner, firstBackground)) << "no frame cleared: " << toString(corner);
    // The objects turn, so a quad can be edge-on for a moment: look for a while.
    auto deadline = std::chrono::steady_clock::now() + seconds(expectObjects ? 5 : 0);
    do {
        auto pixels = readPixels(window, 0, 0, 800, 600);
        bool all = !pixels.empty();
        for (Rgb c : pixels)
            all = all && near(c, firstBackground);
        run.drewObjects = run.drewObjects || (!pixels.empty() && !all);
        run.onlyBackground = run.onlyBackground || all;
    } while (expectObjects && !run.drewObjects && std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(viewer.running()) << "the viewer ended by itself";

    EXPECT_TRUE(sendDeleteWindow(window));
    EXPECT_TRUE(viewer.waitForExit(seconds(10))) << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.err(), "");
    run.peakKilobytes = viewer.peakKilobytes();

    const std::string& out = viewer.out();
    size_t end = out.find('\n');
    EXPECT_NE(end, std::string::npos) << "no version line: " << out;
    if (end == std::string::npos)
        return run;
    EXPECT_TRUE(std::regex_match(out.substr(0, end), std::regex(R"(\d+\.\d+[ .].*)")))
        << "first line is not the GL version: " << out.substr(0, end);
    run.out = out.substr(end + 1);
    return run;
}

TEST(ViewerBadInput, ImagesEachPrintTheirLineAtEveryLoadAndTheObjectsAreStillDrawn)
{
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.name);
        ScratchRunDir dir(true, true);
        place(fs::path(dir.path()) / "resources" / c.file, c.make());
        std::string expected;
        for (const char* load : loadOrder)
            if (!c.loads && std::string(load) == c.file)
                expected += "Texture failed to load at path: resources/" + std::string(load) + "\n";

        ViewerRun run = runViewer(dir.path(), true);
        EXPECT_EQ(run.out, expected);
        EXPECT_TRUE(run.drewObjects) << "only the clear colour was drawn";
    }
}

// The inputs the fuzzer found, as many at once as there are image files: each prints the
// failure line at its loads and the viewer draws on with the rest, as soon and in as little
// memory as with its own files. Among them a few hundred bytes that claim 10765 x 15115
// texels, which would cost seconds and gigabytes.
TEST(ViewerBadInput, FuzzFindingsEachPrintTheFailureLineAndTheViewerRunsOn)
{
    std::vector<fs::path> findings;
    for (const auto& entry : fs::directory_iterator(QUORVALIGHT_FUZZ_REGRESSIONS))
        findings.push_back(entry.path());
    std::sort(findings.begin(), findings.end());
    ASSERT_FALSE(findings.empty()) << "no inputs in " << QUORVALIGHT_FUZZ_REGRESSIONS;
    // The seven distinct files, in their first load's order.
    const std::vector<std::string> files(loadOrder, loadOrder + 7);
    for (size_t first = 0; first < findings.size(); first += files.size()) {
        ScratchRunDir dir(true, true);
        std::set<std::string> replaced;
        std::string batch;
        for (size_t i = first; i < std::min(findings.size(), first + files.size()); ++i) {
            const std::string& name = files[i - first];
            place(fs::path(dir.path()) / "resources" / name, file(readAll(findings[i])));
            replaced.insert(name);
            batch += " " + findings[i].filename().string();
        }
        SCOPED_TRACE("findings:" + batch);
        std::string expected;
        for (const char* load : loadOrder)
            if (replaced.count(load))
                expected += "Texture failed to load at path: resources/" + std::string(load) + "\n";

        ViewerRun run = runViewer(dir.path(), true);
        EXPECT_EQ(run.out, expected);
        EXPECT_TRUE(run.drewObjects) << "only the clear colour was drawn";
        // Against a run with the viewer's own files just before, on the same driver, under the
        // same load and sanitizers: a decode of the claimed texels would cost seconds and
        // gigabytes more.
        ScratchRunDir ownFiles(true, true);
        const ViewerRun own = runViewer(ownFiles.path(), true);
        using std::chrono::milliseconds;
        const auto ms = [](auto d) { return std::chrono::duration_cast<milliseconds>(d).count(); };
        std::cout << "[ findings ] first frame " << ms(run.firstFrame) << " ms, peak "
                  << run.peakKilobytes << " kB; with the own files " << ms(own.firstFrame)
                  << " ms, " << own.peakKilobytes << " kB\n";
        EXPECT_LT(run.firstFrame, 3 * own.firstFrame) << "to the first frame";
        EXPECT_LT(run.peakKilobytes, 2 * own.peakKilobytes) << "kilobytes at the peak";
    }
}

// The two PNGs the script makes, far longer than any image the budget allows, each in place
// of the first image: its line, and the first frame and the peak memory of a run with the
// real image (unbounded: 5.8 to 21 s and 2.1 GB against 0.7 to 2.1 s and 0.1 GB). The time
// is held loosely, as the machine may be busy; the memory to the real run's plus 64 MiB.
TEST(ViewerBadInput, OversizedPngsCostWhatTheRealImageDoes)
{
    ScratchRunDir dir(true, true);
    const ViewerRun real = runViewer(dir.path(), true);
    ASSERT_EQ(real.out, "");
    const auto realMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(real.firstFrame).count();
    const fs::path made = fs::path(dir.path()) / "made";
    const std::string command = "python3 '" + std::string(QUORVALIGHT_MAKE_OVERSIZED) + "' '" +
                                dir.path() + "/resources/image_icon2_w_transparency.png' '" +
                                made.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name :
         {"data-chunk-of-1073741824-bytes.png", "8388608-one-byte-data-chunks.png"}) {
        SCOPED_TRACE(name);
        fs::rename(made / name, fs::path(dir.path()) / "resources" / "image_icon1.jpg");
        const ViewerRun run = runViewer(dir.path(), true);
        EXPECT_EQ(run.out, "Texture failed to load at path: resources/image_icon1.jpg\n");
        EXPECT_TRUE(run.drewObjects) << "only the clear colour was drawn";
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(run.firstFrame).count();
        std::printf("[ oversize ] %s: first frame %lld ms, peak %ld KB; the real image's %lld "
                    "ms, %ld KB\n",
                    name, static_cast<long long>(millis), run.peakKilobytes,
                    static_cast<long long>(realMillis), real.peakKilobytes);
        EXPECT_LT(millis, 2 * realMillis + 1000) << "milliseconds to the first frame";
        EXPECT_LT(run.peakKilobytes, real.peakKilobytes + 64L * 1024) << "kilobytes at the peak";
    }
}

TEST(ViewerBadInput, ShaderFilesEachPrintTheirReportsAndFramesGoOn)
{
    const fs::path run(QUORVALIGHT_RUN_DIR);
    const std::string ownVertex = readAll(run / vertexFile);
    const std::string ownFragment = readAll(run / fragmentFile);
    ASSERT_FALSE(ownVertex.empty());
    ASSERT_FALSE(ownFragment.empty());

    for (const ShaderCase& c : shaderCases()) {
        SCOPED_TRACE(c.name);
        ScratchRunDir dir(true, true);
        if (c.vertex)
            place(fs::path(dir.path()) / vertexFile, c.vertex(ownVertex));
        if (c.fragment)
            place(fs::path(dir.path()) / fragmentFile, c.fragment(ownFragment));
        const bool links = c.reports.empty() && !c.unread;

        ViewerRun result = runViewer(dir.path(), links);
        if (links) {
            EXPECT_TRUE(result.drewObjects) << "only the clear colour was drawn";
        } else {
            // Without a linked program every frame is the clear colour alone.
            EXPECT_TRUE(result.onlyBackground) << "drew with a program that did not link";
        }

        // The driver's logs are its own; their place and length are ours.
        const std::string& out = result.out;
        size_t at = 0;
        if (c.unread) {
            const std::string line =
                readFailureLine(c.unread == vertexTag ? vertexFile : fragmentFile, c.reason);
            ASSERT_EQ(out.compare(0, line.size(), line), 0) << out;
            at = line.size();
        }
        bool first = true;
        for (const std::string tag : c.reports) {
            const std::string heading = reportHeading(tag);
            ASSERT_EQ(out.compare(at, heading.size(), heading), 0)
                << "expected " << heading << "at " << at << " of:\n"
                << out;
            size_t end = out.find(separator, at + heading.size());
            ASSERT_NE(end, std::string::npos) << tag << " has no separator:\n" << out;
            const std::string log = out.substr(at + heading.size(), end - at - heading.size());
            EXPECT_FALSE(log.empty()) << tag << " has no driver log";
            EXPECT_EQ(log.find("ERROR::"), std::string::npos) << tag << " runs into:\n" << log;
            if (first && c.firstLogCut) {
                EXPECT_EQ(log.size(), 1023u) << tag;
            } else {
                EXPECT_LE(log.size(), 1023u) << tag;
            }
            first = false;
            at = end + sizeof separator - 1;
        }
        EXPECT_EQ(out.substr(at), "") << "printed beyond the reports";
    }
}

}  // namespace
