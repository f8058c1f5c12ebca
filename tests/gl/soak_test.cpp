// A long run of the frame loop while key, scroll and cursor events cycle every control:
// resident memory stays flat and no GL object is made or filled after start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <streambuf>

#include "app/callbacks.h"
#include "gl/gl_hook.h"
#include "gl/scene_fixture.h"

namespace {

// Takes the scroll echoes and keeps only their count, so nothing grows.
class CountingSink : public std::streambuf {
public:
    long lines = 0;

protected:
    int overflow(int c) override
    {
        lines += c == '\n';
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        lines += std::count(s, s + n, '\n');
        return n;
    }
};

long residentBytes()
{
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

// The names the driver hands out next, one of each kind; each probe uses its names up.
struct Names {
    GLuint texture, buffer, vertexArray, program;
};

// One new name of each kind, kept until deleteProbes.
Names makeProbes()
{
    Names n{};
    glGenTextures(1, &n.texture);
    glGenBuffers(1, &n.buffer);
    glGenVertexArrays(1, &n.vertexArray);
    n.program = glCreateProgram();  // shaders and programs share these names
    return n;
}

void deleteProbes(const Names& n)
{
    glDeleteTextures(1, &n.texture);
    glDeleteBuffers(1, &n.buffer);
    glDeleteVertexArrays(1, &n.vertexArray);
    glDeleteProgram(n.program);
}

// Every entry point that makes a GL object or fills one with data.
template <auto* Slot> using Watch = GlHook<NoHook, Slot>;
using Watched =
    GlHooks<Watch<&glad_glGenTextures>, Watch<&glad_glGenBuffers>, Watch<&glad_glGenVertexArrays>,
            Watch<&glad_glCreateShader>, Watch<&glad_glCreateProgram>,
            Watch<&glad_glGenFramebuffers>, Watch<&glad_glGenRenderbuffers>,
            Watch<&glad_glGenSamplers>, Watch<&glad_glGenQueries>, Watch<&glad_glBufferData>,
            Watch<&glad_glBufferSubData>, Watch<&glad_glTexImage2D>, Watch<&glad_glTexSubImage2D>,
            Watch<&glad_glGenerateMipmap>>;

struct WatchedCount {
    const char* name;
    long* calls;
};
const WatchedCount watchedCounts[] = {
    {"glGenTextures", &Watch<&glad_glGenTextures>::calls},
    {"glGenBuffers", &Watch<&glad_glGenBuffers>::calls},
    {"glGenVertexArrays", &Watch<&glad_glGenVertexArrays>::calls},
    {"glCreateShader", &Watch<&glad_glCreateShader>::calls},
    {"glCreateProgram", &Watch<&glad_glCreateProgram>::calls},
    {"glGenFramebuffers", &Watch<&glad_glGenFramebuffers>::calls},
    {"glGenRenderbuffers", &Watch<&glad_glGenRenderbuffers>::calls},
    {"glGenSamplers", &Watch<&glad_glGenSamplers>::calls},
    {"glGenQueries", &Watch<&glad_glGenQueries>::calls},
    {"glBufferData", &Watch<&glad_glBufferData>::calls},
    {"glBufferSubData", &Watch<&glad_glBufferSubData>::calls},
    {"glTexImage2D", &Watch<&glad_glTexImage2D>::calls},
    {"glTexSubImage2D", &Watch<&glad_glTexSubImage2D>::calls},
    {"glGenerateMipmap", &Watch<&glad_glGenerateMipmap>::calls},
};

// One event a frame, round and round: every key that changes a control, and scrolls
// with each modifier held, with Shift and Ctrl together, and with none (the zoom).
struct Event {
    int key;  // 0: a scroll
    int action;
    double offset;
    int echoes;  // lines it prints
};
// clang-format off
const Event eventCycle[] = {
    {GLFW_KEY_P, GLFW_PRESS, 0, 0},
    {GLFW_KEY_R, GLFW_PRESS, 0, 0},
    {GLFW_KEY_R, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_P, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_S, GLFW_PRESS, 0, 0},
    {GLFW_KEY_S, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_M, GLFW_PRESS, 0, 0},
    {GLFW_KEY_M, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_C, GLFW_PRESS, 0, 0},
    {GLFW_KEY_C, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_E, GLFW_PRESS, 0, 0},
    {GLFW_KEY_E, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_LEFT_SHIFT, GLFW_PRESS, 0, 0},
    {0, 0, 1, 1},
    {0, 0, -2, 1},
    {GLFW_KEY_LEFT_SHIFT, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_RIGHT_ALT, GLFW_PRESS, 0, 0},
    {0, 0, -1, 1},
    {0, 0, 3, 1},
    {GLFW_KEY_RIGHT_ALT, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_LEFT_CONTROL, GLFW_PRESS, 0, 0},
    {0, 0, 2, 1},
    {GLFW_KEY_RIGHT_SHIFT, GLFW_PRESS, 0, 0},
    {0, 0, 1, 2},  // Shift and Ctrl, then Ctrl
    {0, 0, -4, 2},
    {GLFW_KEY_RIGHT_SHIFT, GLFW_RELEASE, 0, 0},
    {GLFW_KEY_LEFT_CONTROL, GLFW_RELEASE, 0, 0},
    {0, 0, 1, 0},
    {0, 0, -1, 0},
    {GLFW_KEY_P, GLFW_REPEAT, 0, 0},  // a repeat changes nothing
};
// clang-format on
constexpr int cycleLength = sizeof eventCycle / sizeof eventCycle[0];

double soakClock = 0;
double readSoakClock() { return soakClock; }

class SoakTest : public SceneTest {};

TEST_F(SoakTest, ResidentMemoryStaysFlatAndNoGlObjectIsMadeWhileEveryControlCycles)
{
    // softpipe shades several times slower than llvmpipe: a tenth of the run there.
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool slowDriver = renderer.find("softpipe") != std::string::npos;
    int frames = slowDriver ? 2000 : 20000;
#if defined(__SANITIZE_ADDRESS__)
    // Freed blocks wait in the sanitizer's quarantine, so resident memory is not the
    // program's own there; the run still checks the objects and the sanitizers' findings.
    const bool residentMeaningful = false;
    frames = 2000;
#else
    const bool residentMeaningful = true;
#endif
    GLFWwindow* window = testWindow();
    CountingSink sink;
    std::streambuf* console = std::cout.rdbuf(&sink);
    readClock = readSoakClock;

    // Mesa up to 24 hands out one past the highest name it ever gave; Mesa 25 (Debian 13)
    // the lowest free one. The probes stay alive through the run, so on either a probe
    // after it lands one past the probe before only if nothing made in between is still
    // there (and, where deleted names are never reused, even if it was deleted again).
    const Names calibrate = makeProbes();
    const Names before = makeProbes();
    ASSERT_EQ(before.texture, calibrate.texture + 1) << "this driver reuses texture names";
    ASSERT_EQ(before.buffer, calibrate.buffer + 1) << "this driver reuses buffer names";
    ASSERT_EQ(before.vertexArray, calibrate.vertexArray + 1) << "reuses vertex array names";
    ASSERT_EQ(before.program, calibrate.program + 1) << "this driver reuses program names";

    // The draws are what is under test, not the shading: a small scissor box spares the
    // driver most of its pixels and changes no call. The warm-up and every 500th frame
    // are shaded whole, so the driver's buffers for a whole frame exist before the count.
    glScissor(384, 284, 32, 32);
    long echoes = 0;
    long residentAfterWarmUp = 0;
    long largestResident = 0;
    {
        Watched watched;
        for (int frame = 0; frame < frames; ++frame) {
            const Event& e = eventCycle[frame % cycleLength];
            if (e.key)
                keyCallback(window, e.key, 0, e.action, 0);
            else
                scrollCallback(window, 0, e.offset);
            echoes += e.echoes;
            // The cursor circles, so the camera turns round and back.
            const double angle = frame * 0.05;
            cursorPosCallback(window, 400 + 150 * std::cos(angle), 300 + 100 * std::sin(angle));

            soakClock += 1.0 / 60.0;
            if (frame < 100 || frame % 500 == 0)
                glDisable(GL_SCISSOR_TEST);
            else
                glEnable(GL_SCISSOR_TEST);
            processInput(window);
            renderFrame(scene, frameSettings(controls));
            glfwSwapBuffers(window);
            glfwPollEvents();

            if (frame == 99)
                residentAfterWarmUp = residentBytes();
            if (frame >= 99 && frame % 1000 == 0)
                largestResident = std::max(largestResident, residentBytes());
        }
    }
    glDisable(GL_SCISSOR_TEST);
    const long residentAtEnd = residentBytes();
    largestResident = std::max(largestResident, residentAtEnd);
    const Names after = makeProbes();
    for (const Names& n : {calibrate, before, after})
        deleteProbes(n);
    std::cout.rdbuf(console);

    for (const WatchedCount& w : watchedCounts)
        EXPECT_EQ(*w.calls, 0) << w.name << " called during the frames";
    EXPECT_EQ(after.texture, before.texture + 1) << "a texture was made";
    EXPECT_EQ(after.buffer, before.buffer + 1) << "a buffer was made";
    EXPECT_EQ(after.vertexArray, before.vertexArray + 1) << "a vertex array was made";
    EXPECT_EQ(after.program, before.program + 1) << "a shader or program was made";

    EXPECT_EQ(sink.lines, echoes) << "the scroll echoes did not all come";
    ASSERT_GT(residentAfterWarmUp, 0);
    std::cout << "[ soak     ] " << frames << " frames on " << renderer << ": resident "
              << residentAfterWarmUp / 1024 << " KiB after 100 frames, " << residentAtEnd / 1024
              << " KiB at the end, at most " << largestResident / 1024 << " KiB\n";
    if (residentMeaningful) {
        EXPECT_LT(largestResident - residentAfterWarmUp, 1024 * 1024)
            << "resident memory grew by more than 1 MiB";
    }
}

}  // namespace
