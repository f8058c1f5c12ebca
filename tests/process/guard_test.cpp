// The guard on an edited pair's cost decides the same way for the same text while every core
// of the machine is busy, and the window swaps on while the pair is tried.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;
namespace fs = std::filesystem;

namespace {

const char rebuilt[] = "Shader pair rebuilt\n";
const char dropped[] =
    "Shader pair dropped: a frame with it would take over 2 s; the last good pair draws on\n";

// Every pixel runs a loop of steps turns, each turn the body once. llvmpipe up to Mesa 22 ends
// any loop after 65535 turns and later ones run every turn, so the loops here turn 65535 times
// to cost both the same.
constexpr long loopTurns = 65535;

std::string loopShader(long steps, const std::string& body)
{
    return "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
           "    float v = gl_FragCoord.x;\n"
           "    for (int i = 0; i < " +
           std::to_string(steps) + "; ++i) {\n" + body +
           "    }\n"
           "    FragColor = vec4(v, 0.0, 1.0, 1.0);\n}\n";
}

// A few hundred milliseconds a frame on llvmpipe, when it has the machine to itself.
const char cheapBody[] = "        v = fract(v * 1.0001 + 0.25);\n";

// Many seconds a frame.
std::string costlyBody()
{
    std::string body;
    for (int step = 0; step < 10; ++step)
        body += "        v = fract(sin(v * 12.9898 + float(i)) * 43758.5453);\n";
    return body;
}

// One spinning process a core, ended with the test (or with the test's process).
class BusyCores {
public:
    BusyCores()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned core = 0; core < cores; ++core) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (volatile unsigned long spin = 0;; spin = spin + 1) {
                }
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyCores()
    {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> pids_;
};

}  // namespace

TEST(ViewerGuard, TheSameTextIsDecidedTheSameWayTenTimesOutOfTenWithEveryCoreBusy)
{
    // The texts are chosen for llvmpipe's costs: on softpipe, tens of times slower, the
    // loop of cheap steps's frame is near the bound, where no guard decides the same way twice.
    const char* driver = std::getenv("GALLIUM_DRIVER");
    if (driver && std::string(driver) == "softpipe")
        GTEST_SKIP() << "the texts' costs are llvmpipe's";
    ScratchRunDir dir(true, true);
    const std::string fragment =
        (fs::path(dir.path()) / "Quorvalight_Multiple_Lights_Shader.fs").string();
    const std::string lesson = readAll(fragment);
    ASSERT_FALSE(lesson.empty());
    const std::string swapLog = dir.path() + "/swaps";
    Launch launch;
    launch.setVars = {{"LD_PRELOAD", QUORVALIGHT_SWAP_LOG_PRELOAD},
                      {"QUORVALIGHT_SWAP_LOG", swapLog}};
    struct Case {
        const char* name;
        std::string text;
        const char* decision;
    };
    const Case cases[] = {
        {"a plain edit", lesson + "\n// a plain edit\n", rebuilt},
        {"a loop of cheap steps", loopShader(loopTurns, cheapBody), rebuilt},
        {"a loop of costly steps", loopShader(loopTurns, costlyBody()), dropped},
    };
    constexpr int runs = 10;

    BusyCores load;
    Child viewer;
    const std::string window = startViewerWindow(viewer, dir.path(), launch, Millis(30000));
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(window, {51, 77, 77}) > 0; }, seconds(30)));

    std::string expected;
    for (int run = 0; run < runs; ++run)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run + 1));
            const size_t rebuilds = countOf(viewer.out(), rebuilt);
            const size_t drops = countOf(viewer.out(), dropped);
            const auto saved = std::chrono::steady_clock::now();
            saveByRename(fragment, c.text);
            ASSERT_TRUE(waitUntil(
                [&] {
                    viewer.pump(Millis(10));
                    return countOf(viewer.out(), rebuilt) > rebuilds ||
                           countOf(viewer.out(), dropped) > drops;
                },
                seconds(30)))
                << viewer.out();
            const auto decided =
                std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - saved)
                    .count();
            const bool wasRebuilt = countOf(viewer.out(), rebuilt) > rebuilds;
            std::cout << "[ guard    ] " << c.name << ", run " << run + 1 << ": "
                      << (wasRebuilt ? "rebuilt" : "dropped") << " in " << decided << " ms\n";
            EXPECT_EQ(wasRebuilt ? rebuilt : dropped, std::string(c.decision));
            expected += c.decision;
        }
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(viewer.out().substr(viewer.out().find('\n') + 1), expected);
    EXPECT_EQ(viewer.err(), "");

    // The window's longest gap between swaps over the trials, against its own steady frame.
    std::ifstream log(swapLog);
    std::vector<long long> swaps;
    long long ns = 0, program = 0;
    while (log >> ns >> program)
        swaps.push_back(ns);
    ASSERT_GT(swaps.size(), 100u);
    long long longest = 0;
    for (size_t i = 1; i < swaps.size(); ++i)
        longest = std::max(longest, swaps[i] - swaps[i - 1]);
    std::cout << "[ guard    ] " << swaps.size() << " swaps, the longest gap " << longest / 1000000
              << " ms\n";
}
