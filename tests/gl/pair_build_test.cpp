// The live reload against the driver: a copy of the lesson's pair in a scratch folder,
// edited the ways editors save, each edit followed by the frame that shows it; broken saves
// with start-up's reports and the last good program drawing on; the lesson put back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "gl/gl_hook.h"
#include "gl/scene_fixture.h"
#include "gpu/lesson_files.h"
#include "gpu/shader.h"
#include "gpu/pair_build.h"
#include "read_override.h"

namespace {

namespace fs = std::filesystem;

const char* const vertexName = lessonShaderPair.vertex;
const char* const fragmentName = lessonShaderPair.fragment;

std::string lessonFile(const char* name)
{
    return readFile(QUORVALIGHT_ASSETS_DIR "/" + std::string(name));
}

// A fragment shader that paints every fragment one colour, in bytes.
std::string paint(int r, int g, int b)
{
    return "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(" +
           std::to_string(r) + ".0, " + std::to_string(g) + ".0, " + std::to_string(b) +
           ".0, 255.0) / 255.0; }\n";
}

using Frame = std::vector<unsigned char>;

// Public, so that the save functions of the tables can use it.
class ShaderReloadTest : public SceneTest {
public:
    void SetUp() override
    {
        SceneTest::SetUp();
        controls.meshToggle = 1;  // the cube at the origin covers the middle of the frame
        dir.write(vertexName, lessonFile(vertexName));
        dir.write(fragmentName, lessonFile(fragmentName));
        // As start-up does it: the stamps, then the program and its samplers.
        watch = watchShaderPair(vertexPath.c_str(), fragmentPath.c_str(), now);
        ConsoleCapture console;
        Shader shader(vertexPath.c_str(), fragmentPath.c_str());
        setSamplerUniforms(shader.programId);
        scene.programId = shader.programId;
        ASSERT_EQ(console.text(), "");
    }

    void TearDown() override
    {
        unwatchShaderPair(watch);
        glUseProgram(0);
        glDeleteProgram(scene.programId);
        SceneTest::TearDown();
    }

    // The next frame's save lands past the file system's clock step, as a person's does.
    void save(const char* name, const std::string& text)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dir.write(name, text);
    }

    ReloadOutcome pollOnce()
    {
        now += reloadPollSeconds;
        return rebuildChangedPair(watch, scene.programId, logs, now);
    }

    // Polls as the frame loop does, a quarter second apart, until one does something or two
    // seconds have passed; what they printed goes to printed.
    ReloadOutcome pollAWhile()
    {
        ConsoleCapture console;
        ReloadOutcome outcome = ReloadOutcome::nothing;
        for (int poll = 0; poll < 8 && outcome == ReloadOutcome::nothing; ++poll)
            outcome = pollOnce();
        printed = console.text();
        return outcome;
    }

    // The frame as the viewer draws it, read from the back buffer before any swap.
    Frame frame()
    {
        renderFrame(scene, frameSettings(controls));
        Frame rgb(size_t{800} * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return rgb;
    }

    static std::string middle(const Frame& rgb)
    {
        const size_t at = (size_t{300} * 800 + 400) * 3;
        return std::to_string(rgb[at]) + " " + std::to_string(rgb[at + 1]) + " " +
               std::to_string(rgb[at + 2]);
    }

    // What start-up prints for the pair as it is on disk now; its logs go to startUpLogs.
    std::string startUpReports()
    {
        ConsoleCapture console;
        Shader shader(vertexPath.c_str(), fragmentPath.c_str());
        glDeleteProgram(shader.programId);
        startUpLogs = shader.logs;
        return console.text();
    }

    ScratchDir dir;
    const std::string vertexPath = dir.file(vertexName);
    const std::string fragmentPath = dir.file(fragmentName);
    double now = 100.0;
    ShaderWatch watch{};
    ShaderLogs logs;  // what the polls hand back for the page's marks
    ShaderLogs startUpLogs;
    std::string printed;
};

TEST_F(ShaderReloadTest, EachWayOfSavingShowsFromTheNextFrameOn)
{
    struct Case {
        const char* name;
        std::function<void(ShaderReloadTest&, const std::string&)> save;
        int r, g, b;
    };
    const Case cases[] = {
        {"written in place",
         [](ShaderReloadTest& t, const std::string& text) {
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             // Over the old bytes without truncating, then cut to the new length.
             std::fstream(t.fragmentPath, std::ios::in | std::ios::out | std::ios::binary) << text;
             fs::resize_file(t.fragmentPath, text.size());
         },
         255, 0, 0},
        {"truncated and rewritten",
         [](ShaderReloadTest& t, const std::string& text) { t.save(fragmentName, text); }, 0, 255,
         0},
        {"written beside and renamed over",
         [](ShaderReloadTest& t, const std::string& text) {
             const std::string beside = std::string(fragmentName) + ".swp";
             t.save(beside.c_str(), text);
             fs::rename(t.dir.file(beside), t.fragmentPath);
         },
         0, 0, 255},
        {"deleted, polled while missing, then written",
         [](ShaderReloadTest& t, const std::string& text) {
             fs::remove(t.fragmentPath);
             ConsoleCapture console;
             EXPECT_EQ(t.pollOnce(), ReloadOutcome::nothing);
             EXPECT_EQ(console.text(), "") << "the gap was read";
             t.save(fragmentName, text);
         },
         255, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GLuint before = scene.programId;
        c.save(*this, paint(c.r, c.g, c.b));
        ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt);
        EXPECT_EQ(printed, std::string(reloadedLine) + "\n");
        EXPECT_NE(scene.programId, before);
        EXPECT_FALSE(glIsProgram(before)) << "the old program was kept";
        EXPECT_EQ(middle(frame()),
                  std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
    }
}

TEST_F(ShaderReloadTest, ABrokenSavePrintsStartUpsReportsOnceAndTheLastGoodProgramDrawsOn)
{
    struct Case {
        const char* name;
        std::function<void(ShaderReloadTest&)> breakPair;
    };
    const Case cases[] = {
        {"a fragment line that is not GLSL",
         [](ShaderReloadTest& t) {
             t.save(fragmentName, "#version 330 core\nvoid main() { this is not glsl }\n");
         }},
        {"a vertex stage that does not compile",
         [](ShaderReloadTest& t) {
             t.save(vertexName, "#version 330 core\nvoid main() { ; x }\n");
         }},
        {"a stage without main: the link fails",
         [](ShaderReloadTest& t) {
             t.save(fragmentName,
                    "#version 330 core\nout vec4 c;\nvoid shade() { c = vec4(1); }\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(vertexName, lessonFile(vertexName));
        save(fragmentName, paint(0, 128, 255));
        ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt);
        EXPECT_EQ(logs.vertex + logs.fragment, "") << "a good build left marks";
        const GLuint good = scene.programId;
        const Frame goodFrame = frame();
        ASSERT_EQ(middle(goodFrame), "0 128 255");

        c.breakPair(*this);
        const std::string expected = startUpReports();
        ASSERT_NE(expected, "") << "start-up reports nothing for this pair";
        EXPECT_EQ(pollAWhile(), ReloadOutcome::failed);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(logs.vertex, startUpLogs.vertex);
        EXPECT_EQ(logs.fragment, startUpLogs.fragment);
        EXPECT_EQ(scene.programId, good);
        EXPECT_TRUE(frame() == goodFrame) << "the frame changed; middle " << middle(frame());
        // Reported once: the next polls see the same broken pair and leave it.
        EXPECT_EQ(pollAWhile(), ReloadOutcome::nothing);
        EXPECT_EQ(printed, "");
    }
}

TEST_F(ShaderReloadTest, TheLessonPutBackDrawsTheFirstFrameAgain)
{
    const Frame first = frame();
    save(fragmentName, paint(255, 0, 255));
    ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt);
    ASSERT_EQ(middle(frame()), "255 0 255");

    save(fragmentName, lessonFile(fragmentName));
    ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt);
    EXPECT_TRUE(frame() == first) << "middle " << middle(frame()) << " against " << middle(first);
    // Start-up's tie of the samplers to units 0 to 9, on the new program.
    for (int unit = 0; unit < textureUnitCount; ++unit) {
        GLint value = -1;
        glGetUniformiv(scene.programId,
                       glGetUniformLocation(scene.programId, samplerUniformNames[unit]), &value);
        EXPECT_EQ(value, unit) << samplerUniformNames[unit];
    }
}

TEST_F(ShaderReloadTest, HostileSavesAreRefusedAtOnceWhileTheLessonDrawsAndItsRestoreBuilds)
{
    const Frame first = frame();
    const auto putBack = [](ShaderReloadTest& t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fs::remove_all(t.fragmentPath);
        t.dir.write(fragmentName, lessonFile(fragmentName));
    };
    struct Case {
        const char* name;
        std::function<void(ShaderReloadTest&)> save;
        const char* reason;  // nullptr: read, and the compiler's reports follow
        std::function<void(ShaderReloadTest&)> restore;
    };
    // Unlike start-up, which compiles the empty texts of a failed read, the reload compiles
    // nothing and says which file and why.
    const Case cases[] = {
        {"the fragment file deleted and not written again",
         [](ShaderReloadTest& t) { fs::remove(t.fragmentPath); }, "No such file or directory",
         putBack},
        {"a FIFO",
         [](ShaderReloadTest& t) {
             fs::remove(t.fragmentPath);
             ASSERT_EQ(mkfifo(t.fragmentPath.c_str(), 0644), 0);
         },
         "it is a FIFO, not a regular file", putBack},
        {"a link to /dev/zero",
         [](ShaderReloadTest& t) {
             fs::remove(t.fragmentPath);
             fs::create_symlink("/dev/zero", t.fragmentPath);
         },
         "it is a device, not a regular file", putBack},
        {"a folder",
         [](ShaderReloadTest& t) {
             fs::remove(t.fragmentPath);
             fs::create_directory(t.fragmentPath);
         },
         "it is a folder, not a regular file", putBack},
        {"2 MiB of comment",
         [](ShaderReloadTest& t) {
             t.save(fragmentName, lessonFile(fragmentName) + "//" + std::string(2 << 20, '-'));
         },
         "it is larger than 1 MiB (1048576 bytes), the most a shader file may hold", putBack},
        {"binary bytes",
         [](ShaderReloadTest& t) {
             std::string bytes(4096, '\0');
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(1 + (i * 131) % 255);
             t.save(fragmentName, bytes);
         },
         nullptr, putBack},
        {"no permission, then given back with the bytes untouched",
         [](ShaderReloadTest& t) {
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             fs::permissions(t.fragmentPath, fs::perms::none);
         },
         "Permission denied",
         [](ShaderReloadTest& t) {
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             fs::permissions(t.fragmentPath, fs::perms::owner_read | fs::perms::owner_write);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GLuint good = scene.programId;
        c.save(*this);
        std::string expected;
        if (c.reason) {
            expected = "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: basic_ios::clear: iostream "
                       "error\n" +
                       fragmentPath + " could not be read: " + c.reason + "\n";
        } else {
            expected = startUpReports();
            EXPECT_EQ(expected.rfind("ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT\n", 0), 0u)
                << expected;
        }
        const auto started = std::chrono::steady_clock::now();
        {
            NoReadOverride asAnyUser;
            EXPECT_EQ(pollAWhile(), ReloadOutcome::failed);
        }
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                  1.0)
            << "the polls waited";
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(scene.programId, good);
        EXPECT_TRUE(frame() == first) << "the lesson stopped drawing; middle " << middle(frame());

        c.restore(*this);
        ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt) << printed;
        EXPECT_EQ(printed, std::string(reloadedLine) + "\n");
        EXPECT_NE(scene.programId, good);
        EXPECT_TRUE(frame() == first)
            << "middle " << middle(frame()) << " against " << middle(first);
    }
}

TEST_F(ShaderReloadTest, WhereTheSystemReportsSavesOneIsBuiltBeforeAPollIsDue)
{
#ifdef __linux__
    ASSERT_NE(watch.events, -1) << "no change reports on this folder";
#endif
    save(fragmentName, paint(255, 0, 0));
    ConsoleCapture console;
    const double saved = now;
    ReloadOutcome outcome = ReloadOutcome::nothing;
    // Frames 20 ms apart; the first poll is due a quarter second after the watch began.
    while (outcome == ReloadOutcome::nothing && now - saved < reloadPollSeconds - 0.03) {
        now += 0.02;
        outcome = rebuildChangedPair(watch, scene.programId, logs, now);
    }
    EXPECT_EQ(outcome, ReloadOutcome::rebuilt);
    EXPECT_EQ(console.text(), std::string(reloadedLine) + "\n");
    EXPECT_GE(now - saved, reloadEventSettleSeconds);
    EXPECT_EQ(middle(frame()), "255 0 0");
}

// A hook type of this file's own, so that its counts are not another test's.
struct ReloadHook : NoHook {};
using CreateShader = GlHook<ReloadHook, &glad_glCreateShader>;
using CreateProgram = GlHook<ReloadHook, &glad_glCreateProgram>;
using GetProgram = GlHook<ReloadHook, &glad_glGetProgramiv>;
using DeleteProgram = GlHook<ReloadHook, &glad_glDeleteProgram>;
using UseProgram = GlHook<ReloadHook, &glad_glUseProgram>;

long programCalls()
{
    return CreateShader::calls + CreateProgram::calls + GetProgram::calls + DeleteProgram::calls +
           UseProgram::calls;
}

TEST_F(ShaderReloadTest, PollsWithNothingEditedMakeNoGlCallAndPrintNothing)
{
    const GLuint program = scene.programId;
    const long before = programCalls();
    {
        GlHooks<CreateShader, CreateProgram, GetProgram, DeleteProgram, UseProgram> hooks;
        ConsoleCapture console;
        for (int frameNumber = 0; frameNumber < 200; ++frameNumber) {
            now += 0.016;
            EXPECT_EQ(rebuildChangedPair(watch, scene.programId, logs, now),
                      ReloadOutcome::nothing);
        }
        EXPECT_EQ(console.text(), "");
    }
    EXPECT_EQ(programCalls(), before);
    EXPECT_EQ(scene.programId, program);
    // The same hooks see a rebuild, so they would have seen one above.
    save(fragmentName, paint(1, 2, 3));
    GlHooks<CreateShader, CreateProgram, GetProgram, DeleteProgram, UseProgram> hooks;
    ASSERT_EQ(pollAWhile(), ReloadOutcome::rebuilt);
    EXPECT_GE(programCalls() - before, 5);
}

}  // namespace
