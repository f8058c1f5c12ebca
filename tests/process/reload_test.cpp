// The running viewer follows the fragment shader in its working folder: a save shows in the
// window, a broken save prints the compiler's report while the frame stays, and the lesson's
// file put back draws the lesson again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

const char fragmentName[] = "Quorvalight_Multiple_Lights_Shader.fs";
const char separator[] = "\n -- --------------------------------------------------- -- \n";
const char rebuilt[] = "Shader pair rebuilt\n";
const char dropped[] =
    "Shader pair dropped: a frame with it would take over 2 s; the last good pair draws on\n";
const char tooLarge[] =
    "Shader pair dropped: its build used more than 1 GiB; the last good pair draws on\n";
const char tooLong[] =
    "Shader pair dropped: its build took more than 10 s; the last good pair draws on\n";
// softpipe overflows its stack on the array, in the helper.
const char helperLost[] =
    "Shader pair dropped: its build ended the builder; the last good pair draws on\n";

// Compiles for gigabytes: a 100,000-element array that a loop fills.
const char arrayShader[] = "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
                           "    float a[100000];\n"
                           "    for (int i = 0; i < 100000; ++i)\n"
                           "        a[i] = float(i) * 0.5;\n"
                           "    FragColor = vec4(a[int(gl_FragCoord.x)], 0.0, 1.0, 1.0);\n}\n";

// 25 lines that expand to 2^24 terms.
std::string macroBombShader()
{
    std::string text = "#version 330 core\nout vec4 FragColor;\n#define M0 1.0\n";
    for (int level = 1; level <= 24; ++level)
        text += "#define M" + std::to_string(level) + " (M" + std::to_string(level - 1) + " + M" +
                std::to_string(level - 1) + ")\n";
    return text + "void main() { FragColor = vec4(M24, 0.0, 1.0, 1.0); }\n";
}

// Builds and links, then costs every pixel a chain of steps at each turn of a long loop:
// ten steps take many seconds a frame.
std::string longRunningShader(int steps)
{
    std::string text = "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
                       "    float v = gl_FragCoord.x;\n"
                       "    for (int i = 0; i < 60000; ++i) {\n";
    for (int step = 0; step < steps; ++step)
        text += "        v = fract(sin(v * 12.9898 + float(i)) * 43758.5453);\n";
    return text + "    }\n    FragColor = vec4(v, 0.0, 1.0, 1.0);\n}\n";
}

// The lesson draws: the objects cover part of the middle, and they turn from look to look.
bool lessonDrawing(const std::string& window)
{
    const std::vector<Rgb> before = readPixels(window, 200, 150, 400, 300);
    std::this_thread::sleep_for(Millis(300));
    const std::vector<Rgb> after = readPixels(window, 200, 150, 400, 300);
    long changed = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        changed += !near(before[i], after[i], 0);
    return !before.empty() && changed > 100 && pixelsNear(window, magenta) == 0;
}

// The viewer started in dir and drawing the lesson: its window, or "" after a failure
// recorded in the test.
std::string startOnTheLesson(Child& viewer, const ScratchRunDir& dir)
{
    std::string window = startViewerWindow(viewer, dir.path());
    if (!window.empty() && waitUntil([&] { return lessonDrawing(window); }, seconds(10)))
        return window;
    ADD_FAILURE() << "the lesson never drew; console:\n" << viewer.out();
    return "";
}

}  // namespace

TEST(ViewerReload, ASaveShowsABrokenSaveIsReportedWhileTheFrameStaysAndTheLessonComesBack)
{
    ScratchRunDir dir(true, true);
    const fs::path fragment = fs::path(dir.path()) / fragmentName;
    const std::string lesson = readAll(fragment.string());
    ASSERT_FALSE(lesson.empty());
    Child viewer;
    const std::string window = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(window.empty());
    // Drawing the lesson, in which nothing is pure magenta.
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(window, {51, 77, 77}) > 0; }, seconds(10)));
    EXPECT_EQ(pixelsNear(window, magenta), 0);

    // The ten quads turn; at any moment thousands of their pixels face the camera.
    const auto saved = Clock::now();
    saveByRename(fragment.string(), magentaFragmentShader);
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(window, magenta) > 5000; }, seconds(10)))
        << "the edit never showed; console:\n"
        << viewer.out();
    const auto shown = std::chrono::duration_cast<Millis>(Clock::now() - saved).count();
    std::cout << "[ reload   ] save to changed frame: " << shown << " ms\n";
    ASSERT_TRUE(viewer.waitForOutput(rebuilt, 1, seconds(5))) << viewer.out();

    // Truncated and rewritten with a line that is not GLSL.
    std::ofstream(fragment, std::ios::binary | std::ios::trunc)
        << "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(1.0) }\n";
    ASSERT_TRUE(
        viewer.waitForOutput("ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n", 1, seconds(10)))
        << viewer.out();
    // The last good program draws on, for as long as the broken file stands.
    for (int look = 0; look < 5; ++look) {
        EXPECT_GT(pixelsNear(window, magenta), 5000) << "look " << look;
        std::this_thread::sleep_for(Millis(200));
    }

    saveByRename(fragment.string(), lesson);
    ASSERT_TRUE(viewer.waitForOutput(rebuilt, 2, seconds(10))) << viewer.out();
    EXPECT_TRUE(waitUntil([&] { return pixelsNear(window, magenta) == 0; }, seconds(5)));

    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.err(), "");

    // The version line, the first rebuild, the broken save's two reports once each, the second.
    const std::string& out = viewer.out();
    size_t at = out.find('\n') + 1;
    ASSERT_EQ(out.compare(at, sizeof rebuilt - 1, rebuilt), 0) << out;
    at += sizeof rebuilt - 1;
    for (const char* heading : {"ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT\n",
                                "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n"}) {
        ASSERT_EQ(out.compare(at, std::strlen(heading), heading), 0) << out;
        at = out.find(separator, at);
        ASSERT_NE(at, std::string::npos) << out;
        at += sizeof separator - 1;
    }
    EXPECT_EQ(out.substr(at), rebuilt);
}

TEST(ViewerReload, HostileSavesAreRefusedAtOnceTheWindowDrawsOnAndTheLessonComesBack)
{
    ScratchRunDir dir(true, true);
    const std::string fragment = (fs::path(dir.path()) / fragmentName).string();
    const std::string lesson = readAll(fragment);
    ASSERT_FALSE(lesson.empty());
    const auto putBack = [&] {
        fs::remove_all(fragment);
        saveByRename(fragment, lesson);
    };
    enum Outcome { unread, reported, tooSlow, swollen };
    struct Case {
        const char* name;
        std::function<void()> save;
        Outcome outcome;
        const char* reason;  // why it was not read
        std::function<void()> restore;
        bool panel = false;  // F1 then opens the panel, which reads the fragment file too
    };
    const Case cases[] = {
        {"a FIFO, then F1",
         [&] {
             fs::remove(fragment);
             mkfifo(fragment.c_str(), 0644);
         },
         unread, "it is a FIFO, not a regular file", putBack, true},
        {"a link to /dev/zero",
         [&] {
             fs::remove(fragment);
             fs::create_symlink("/dev/zero", fragment);
         },
         unread, "it is a device, not a regular file", putBack},
        {"a folder",
         [&] {
             fs::remove(fragment);
             fs::create_directory(fragment);
         },
         unread, "it is a folder, not a regular file", putBack},
        {"2 MiB", [&] { saveByRename(fragment, lesson + "//" + std::string(2 << 20, '-')); },
         unread, "it is larger than 1 MiB (1048576 bytes), the most a shader file may hold",
         putBack},
        {"binary bytes", [&] { saveByRename(fragment, std::string(4096, '\x9c')); }, reported,
         nullptr, putBack},
        {"no permission, then given back", [&] { fs::permissions(fragment, fs::perms::none); },
         unread, "Permission denied",
         [&] { fs::permissions(fragment, fs::perms::owner_read | fs::perms::owner_write); }},
        {"a pair that runs long", [&] { saveByRename(fragment, longRunningShader(10)); }, tooSlow,
         nullptr, putBack},
        {"an array compile", [&] { saveByRename(fragment, arrayShader); }, swollen, nullptr,
         putBack},
        {"a macro bomb", [&] { saveByRename(fragment, macroBombShader()); }, swollen, nullptr,
         putBack},
    };
    // Root reads any file; the viewer is started without the two capabilities that let it.
    Launch launch;
    std::string program = QUORVALIGHT_VIEWER;
    if (geteuid() == 0) {
        launch.args = {"--inh-caps=-dac_override,-dac_read_search",
                       "--bounding-set=-dac_override,-dac_read_search", QUORVALIGHT_VIEWER};
        program = "setpriv";
    }
    Child viewer;
    const std::string window = startWindow(viewer, program, dir.path(), launch);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waitUntil([&] { return lessonDrawing(window); }, seconds(10)));
    // What the driver, the sanitizers and the builds take is the run's own: the lesson saved
    // as it is once for each case, as each case's restore builds it, opens the builder and
    // lets the driver's caches and the sanitizers' quarantine of freed blocks fill. The peak
    // then is the mark that the hostile saves may not swell far past.
    std::string expected;
    int rebuilds = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        saveByRename(fragment, lesson);
        ASSERT_TRUE(viewer.waitForOutput(rebuilt, ++rebuilds, seconds(10))) << viewer.out();
        expected += rebuilt;
    }
    const long peakBefore = viewer.peakKilobytesSoFar();
    ASSERT_GT(peakBefore, 0);

    // After the version line, which stdio holds until the first report flushes it.
    const auto afterVersion = [&] { return viewer.out().substr(viewer.out().find('\n') + 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reasonLine =
            c.outcome == unread
                ? std::string(fragmentName) + " could not be read: " + c.reason + "\n"
            : c.outcome == tooSlow ? dropped
                                   : "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n";
        const long peakAtSave = viewer.peakKilobytesSoFar();
        ASSERT_GT(peakAtSave, 0);
        // The bound that ends a swollen build first depends on how fast the compiler grows.
        const char* const swollenLines[] = {tooLarge, tooLong, helperLost};
        size_t before[3];
        for (int i = 0; i < 3; ++i)
            before[i] = countOf(viewer.out(), swollenLines[i]);
        const auto saved = Clock::now();
        c.save();
        if (c.outcome == swollen) {
            int seen = -1;
            ASSERT_TRUE(waitUntil(
                [&] {
                    viewer.pump(Millis(10));
                    for (int i = 0; i < 3; ++i)
                        if (countOf(viewer.out(), swollenLines[i]) > before[i])
                            seen = i;
                    return seen >= 0;
                },
                seconds(12)))
                << viewer.out();
            reasonLine = swollenLines[seen];
            const long grown = viewer.peakKilobytesSoFar() - peakAtSave;
            std::cout << "[ reload   ] " << c.name << ": the viewer's peak grew by " << grown
                      << " kB\n";
            EXPECT_LT(grown, 64L * 1024) << "kilobytes";
        } else {
            ASSERT_TRUE(viewer.waitForOutput(reasonLine, 1, seconds(10))) << viewer.out();
        }
        const auto reported = std::chrono::duration_cast<Millis>(Clock::now() - saved).count();
        std::cout << "[ reload   ] " << c.name << ": saved to reported in " << reported << " ms\n";
        // A window held by the save would show one frame for far longer.
        EXPECT_TRUE(waitUntil([&] { return lessonDrawing(window); }, seconds(2)))
            << "the window stopped drawing the lesson";
        if (c.panel) {
            ASSERT_TRUE(focusWindow(window));
            ASSERT_TRUE(xdo({"key", "F1"}));
            EXPECT_TRUE(waitUntil([&] { return lessonDrawing(window); }, seconds(2)))
                << "the window stopped drawing once the panel opened";
            ASSERT_TRUE(xdo({"key", "F1"}));
        }
        if (c.outcome == unread) {
            expected += "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: basic_ios::clear: iostream "
                        "error\n" +
                        reasonLine;
        } else if (c.outcome == tooSlow || c.outcome == swollen) {
            expected += reasonLine;
        } else {
            // The driver's logs are its own: the reports are taken as they came.
            const std::string out = afterVersion();
            const size_t from = expected.size();
            const size_t to =
                out.find(separator, out.find(reasonLine, from)) + sizeof separator - 1;
            ASSERT_EQ(out.compare(from, 50, "ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT\n"),
                      0)
                << out;
            expected += out.substr(from, to - from);
        }
        c.restore();
        ASSERT_TRUE(viewer.waitForOutput(rebuilt, ++rebuilds, seconds(10))) << viewer.out();
        expected += rebuilt;
        EXPECT_TRUE(waitUntil([&] { return lessonDrawing(window); }, seconds(5)));
        EXPECT_EQ(afterVersion(), expected);
    }

    // The viewer's own: its builds' helper has a bound of its own.
    const long peak = viewer.peakKilobytesSoFar();
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(countOf(viewer.out().substr(0, viewer.out().find('\n')), "Mesa"), 1u);
    EXPECT_EQ(afterVersion(), expected);
    EXPECT_EQ(viewer.err(), "");
    std::cout << "[ reload   ] the viewer's own peak memory before the hostile saves: "
              << peakBefore << " kB, over them: " << peak << " kB\n";
    EXPECT_LT(peak, 2 * peakBefore) << "kilobytes at the peak";
}

TEST(ViewerReload, EscapeWhileAPairIsBuildingEndsTheViewerAtOnce)
{
    ScratchRunDir dir(true, true);
    const std::string fragment = (fs::path(dir.path()) / fragmentName).string();
    const std::string lesson = readAll(fragment);
    Child viewer;
    const std::string window = startOnTheLesson(viewer, dir);
    ASSERT_FALSE(window.empty());

    // 900 KB of one long chain: seconds for the compiler.
    std::string large = "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
                        "    float v = gl_FragCoord.x;\n";
    for (int line = 0; line < 20000; ++line)
        large += "    v = v * 1.0001 + 0.25 * sin(v + " + std::to_string(line) + ".0);\n";
    saveByRename(fragment, large + "    FragColor = vec4(fract(v), 0.0, 1.0, 1.0);\n}\n");
    std::this_thread::sleep_for(Millis(500));
    EXPECT_TRUE(lessonDrawing(window)) << "the window stopped drawing while the pair built";

    ASSERT_TRUE(focusWindow(window));
    const auto asked = Clock::now();
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    const auto exited = std::chrono::duration_cast<Millis>(Clock::now() - asked).count();
    EXPECT_EQ(viewer.exitCode(), 0);
    // On a fast machine the build may have been judged before Escape came.
    const std::string out = viewer.out().substr(viewer.out().find('\n') + 1);
    EXPECT_TRUE(out == "" || out == dropped) << out;
    EXPECT_EQ(viewer.err(), "");

    // At once is as soon as a viewer with nothing building ends on this machine now: a busy
    // machine slows both alike, while waiting for the compile would take seconds more.
    saveByRename(fragment, lesson);
    Child idle;
    const std::string idleWindow = startOnTheLesson(idle, dir);
    ASSERT_FALSE(idleWindow.empty());
    ASSERT_TRUE(focusWindow(idleWindow));
    const auto idleAsked = Clock::now();
    ASSERT_TRUE(pressUntilExit(idle, "Escape"));
    const auto idleExited = std::chrono::duration_cast<Millis>(Clock::now() - idleAsked).count();
    std::cout << "[ reload   ] Escape during a build: ended in " << exited
              << " ms; with nothing building: " << idleExited << " ms\n";
    EXPECT_LT(exited, 2 * idleExited + 500);
}

TEST(ViewerReload, ASaveInStepsTruncatedThenWrittenGivesOneRebuildAndNoReport)
{
    ScratchRunDir dir(true, true);
    const std::string fragment = (fs::path(dir.path()) / fragmentName).string();
    const std::string lesson = readAll(fragment);
    Child viewer;
    const std::string window = startOnTheLesson(viewer, dir);
    ASSERT_FALSE(window.empty());

    // The pause between an editor's truncate and its write, up to the longest that waits.
    const int pausesMillis[] = {0, 60, 200, 400};
    const std::string painted = magentaFragmentShader;
    int rebuilds = 0;
    for (const int pause : pausesMillis) {
        for (const std::string* text : {&painted, &lesson}) {
            SCOPED_TRACE(std::to_string(pause) + " ms, " +
                         (text == &lesson ? "the lesson" : "magenta"));
            {
                std::ofstream file(fragment, std::ios::binary | std::ios::trunc);
                file.flush();
                std::this_thread::sleep_for(Millis(pause));
                file << *text;
            }
            ASSERT_TRUE(viewer.waitForOutput(rebuilt, ++rebuilds, seconds(10))) << viewer.out();
            if (text == &lesson)
                EXPECT_TRUE(waitUntil([&] { return lessonDrawing(window); }, seconds(5)));
            else
                EXPECT_TRUE(
                    waitUntil([&] { return pixelsNear(window, magenta) > 5000; }, seconds(5)));
        }
    }
    // Nothing late: a held report would come by now.
    std::this_thread::sleep_for(Millis(1000));
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    std::string lines;
    for (int i = 0; i < rebuilds; ++i)
        lines += rebuilt;
    EXPECT_EQ(viewer.out().substr(viewer.out().find('\n') + 1), lines);
    EXPECT_EQ(viewer.err(), "");
}

TEST(ViewerReload, ALaterSaveEndsABuildInProgressAndTakesItsPlace)
{
    ScratchRunDir dir(true, true);
    const std::string fragment = (fs::path(dir.path()) / fragmentName).string();
    Child viewer;
    const std::string window = startOnTheLesson(viewer, dir);
    ASSERT_FALSE(window.empty());

    // A first pair that holds its helper for seconds: llvmpipe compiles the array for the
    // full 10 s, where softpipe's compiler may crash on it at once and its trial of the long
    // pair takes seconds instead. The magenta pair takes a fraction of a second.
    const char* driver = std::getenv("GALLIUM_DRIVER");
    const bool softpipe = driver && std::string(driver) == "softpipe";
    saveByRename(fragment, softpipe ? longRunningShader(10) : std::string(arrayShader));
    std::this_thread::sleep_for(Millis(1000));
    const auto saved = Clock::now();
    saveByRename(fragment, magentaFragmentShader);
    ASSERT_TRUE(viewer.waitForOutput(rebuilt, 1, seconds(5))) << viewer.out();
    const auto shown = std::chrono::duration_cast<Millis>(Clock::now() - saved).count();
    std::cout << "[ reload   ] the later save rebuilt in " << shown << " ms\n";
    EXPECT_TRUE(waitUntil([&] { return pixelsNear(window, magenta) > 5000; }, seconds(5)));
    // Past the helper's own bound: nothing more comes of the long pair.
    std::this_thread::sleep_for(Millis(10000));
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.out().substr(viewer.out().find('\n') + 1), rebuilt);
    EXPECT_EQ(viewer.err(), "");
}
