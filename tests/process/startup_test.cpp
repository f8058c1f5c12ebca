// The viewer started as a process: what it prints and how it ends with all its files, with
// none of them, and where no 3.3 core window can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>

#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;

namespace {

// (0.2, 0.3, 0.3) in 8 bits; 76.5 may round either way.
const Rgb firstBackground{51, 77, 77};

// The eight loads in their order; the transparent icon is loaded twice.
const char* const textureLines[] = {
    "Texture failed to load at path: resources/image_icon1.jpg\n",
    "Texture failed to load at path: resources/image_icon1_ambient.png\n",
    "Texture failed to load at path: resources/image_icon1_specular.png\n",
    "Texture failed to load at path: resources/image_icon1_normals.png\n",
    "Texture failed to load at path: resources/image_icon2_w_transparency.png\n",
    "Texture failed to load at path: resources/image_icon2_w_transparency_ambient.png\n",
    "Texture failed to load at path: resources/image_icon2_w_transparency_specular.png\n",
    "Texture failed to load at path: resources/image_icon2_w_transparency.png\n",
};

// A GL version of at least 3.3; Mesa names the core profile in the string.
void expectVersionLine(const std::string& line)
{
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"((\d+)\.(\d+)([ .].*)?)"))) << line;
    int major = std::stoi(m[1]), minor = std::stoi(m[2]);
    EXPECT_TRUE(major > 3 || (major == 3 && minor >= 3)) << line;
    if (line.find("Mesa") != std::string::npos) {
        EXPECT_NE(line.find("(Core Profile)"), std::string::npos) << line;
    }
}

}  // namespace

TEST(ViewerStartup, WithAllFilesPrintsOnlyTheVersionIgnoresArgumentsAndEndsOnEscape)
{
    ScratchRunDir dir(true, true);
    Child viewer;
    // Arguments that would mean something to many programs; the viewer takes none.
    Launch junk{
        {"--help", "-v", "", "resources/image_icon1.jpg", "Quorvalight_Multiple_Lights_Shader.vs"},
        {},
        {}};
    std::string window = startViewerWindow(viewer, dir.path(), junk);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);

    // The version line is not flushed, so on a pipe it arrives at exit; it is the only line.
    const std::string& out = viewer.out();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
    expectVersionLine(out.substr(0, out.size() - 1));
    EXPECT_EQ(viewer.err(), "");
}

// Sets (or, with nullptr, unsets) one of this process's variables until the scope ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Started from a shell with a Wayland display named and no runtime folder, the viewer still
// gets what an X11 session gives it, and its stderr stays clean under every GLFW.
TEST(ViewerStartup, RunsWithAnX11SessionsEnvironmentWhateverTheCallersIs)
{
    ScopedVariable wayland("WAYLAND_DISPLAY", "wayland-quorvalight-test");
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);

    Child shell;
    ASSERT_TRUE(shell.start("sh", ".",
                            {{"-c", "stat -c %a \"$XDG_RUNTIME_DIR\"; test -O \"$XDG_RUNTIME_DIR\" "
                                    "&& echo own; echo \"${WAYLAND_DISPLAY-unset}\""},
                             {},
                             {}}));
    ASSERT_TRUE(shell.waitForExit(seconds(10)));
    EXPECT_EQ(shell.out(), "700\nown\nunset\n");

    ScratchRunDir dir(true, true);
    Child viewer;
    std::string window = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(countOf(viewer.out(), "\n"), 1u) << viewer.out();
    EXPECT_EQ(viewer.err(), "");
}

TEST(ViewerStartup, WithoutShaderFilesOrImagesReportsEachAndStillClearsFrames)
{
    ScratchRunDir dir(false, false);
    Child viewer;
    std::string window = startViewerWindow(viewer, dir.path());
    ASSERT_FALSE(window.empty());
    // The last load failure is the last start-up line; the frame loop follows it.
    ASSERT_TRUE(viewer.waitForOutput(textureLines[7], 2, seconds(10))) << viewer.out();

    Rgb corner = waitForPixel(window, 4, 4, firstBackground, seconds(5));
    EXPECT_TRUE(near(corner, firstBackground)) << toString(corner);
    auto block = readPixels(window, 0, 0, 16, 16);
    ASSERT_EQ(block.size(), 256u);
    for (Rgb c : block)
        ASSERT_TRUE(near(c, firstBackground)) << toString(c);

    ASSERT_TRUE(sendDeleteWindow(window));
    ASSERT_TRUE(viewer.waitForExit(seconds(5))) << "still running after WM_DELETE_WINDOW";
    EXPECT_EQ(viewer.exitCode(), 0);

    const std::string& out = viewer.out();
    size_t at = 0;
    auto takeLine = [&] {
        size_t end = out.find('\n', at);
        std::string line = out.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? out.size() : end + 1;
        return line;
    };
    expectVersionLine(takeLine());
    // The vertex file is the first read; the line comes once.
    EXPECT_EQ(takeLine(), "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: "
                          "Quorvalight_Multiple_Lights_Shader.vs could not be read: No such file "
                          "or directory");
    // Both empty texts are compiled and linked, each report with the driver's log.
    const std::string separator = " -- --------------------------------------------------- -- ";
    for (const char* heading : {"ERROR::SHADER_COMPILATION_ERROR of type: VERTEX",
                                "ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT",
                                "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM"}) {
        ASSERT_EQ(takeLine(), heading) << out;
        int logLines = 0;
        while (at < out.size() && takeLine() != separator)
            ++logLines;
        EXPECT_GT(logLines, 0) << heading << " without the driver's log:\n" << out;
    }
    std::string loads;
    for (const char* line : textureLines)
        loads += line;
    EXPECT_EQ(out.substr(at), loads);
}

TEST(ViewerStartup, WithoutDisplayOrCoreContextEndsWithMinusOneAndPrintsNothing)
{
    struct Case {
        const char* what;
        Launch launch;
    };
    const Case cases[] = {
        {"DISPLAY unset", {{}, {"DISPLAY"}, {}}},
        {"driver capped at GL 3.2", {{}, {}, {{"MESA_GL_VERSION_OVERRIDE", "3.2"}}}},
    };
    ScratchRunDir dir(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Child viewer;
        ASSERT_TRUE(viewer.start(QUORVALIGHT_VIEWER, dir.path(), c.launch));
        ASSERT_TRUE(viewer.waitForExit(seconds(10)));
        EXPECT_EQ(viewer.exitCode(), 255);
        EXPECT_EQ(viewer.out(), "");
    }
}
