// The running viewer follows the fragment shader in its working folder: a save shows in the
// window, a broken save prints the compiler's report while the frame stays, and the lesson's
// file put back draws the lesson again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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
