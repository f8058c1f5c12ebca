// A steady-state frame makes no heap allocation of the program's own: operator new and
// malloc are replaced for this whole test program and count on the test's thread while a
// frame's work runs. The driver may allocate inside its GL entry points; those calls are
// wrapped to pause the count, so what remains is our code and the libraries it calls.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/callbacks.h"
#include "app/inspect.h"
#include "app/pair_wipe.h"
#include "gl/gl_hook.h"
#include "gl/scene_fixture.h"
#include "gpu/lesson_files.h"
#include "gpu/pair_build.h"
#include "lighting/wipe.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Counting happens only on the thread that armed it, outside the driver: the driver's own
// threads and calls allocate as they like.
thread_local bool armedHere = false;
thread_local int driverDepth = 0;
long counted = 0;
void* firstCaller = nullptr;
size_t firstSize = 0;

void note(size_t size, void* caller)
{
    if (!armedHere || driverDepth > 0)
        return;
    if (counted++ == 0) {
        firstCaller = caller;
        firstSize = size;
    }
}

void* allocateOrThrow(size_t size, void* caller)
{
    note(size, caller);
    void* block = __libc_malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* allocateAligned(size_t size, size_t alignment, void* caller)
{
    note(size, caller);
    void* block = __libc_memalign(alignment, size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

// The C allocator, for every library in the process; glibc's own does the work.
extern "C" void* malloc(size_t size)
{
    note(size, __builtin_return_address(0));
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    note(count * size, __builtin_return_address(0));
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size)
{
    note(size, __builtin_return_address(0));
    return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }
extern "C" void* memalign(size_t alignment, size_t size)
{
    note(size, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    note(size, __builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    note(size, __builtin_return_address(0));
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : ENOMEM;
}

void* operator new(size_t size) { return allocateOrThrow(size, __builtin_return_address(0)); }
void* operator new[](size_t size) { return allocateOrThrow(size, __builtin_return_address(0)); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    note(size, __builtin_return_address(0));
    return __libc_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    note(size, __builtin_return_address(0));
    return __libc_malloc(size ? size : 1);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, static_cast<size_t>(alignment), __builtin_return_address(0));
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, static_cast<size_t>(alignment), __builtin_return_address(0));
}
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t) noexcept { __libc_free(block); }
void operator delete(void* block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { __libc_free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { __libc_free(block); }

namespace {

struct InDriver {
    static void enter() { ++driverDepth; }
    static void leave() { --driverDepth; }
};

// Every GL entry point that the frame pass, the upload and the materials call.
template <auto* Slot> using Paused = GlHook<InDriver, Slot>;
using DriverCalls =
    GlHooks<Paused<&glad_glPolygonMode>, Paused<&glad_glClearColor>, Paused<&glad_glClear>,
            Paused<&glad_glUseProgram>, Paused<&glad_glActiveTexture>, Paused<&glad_glBindTexture>,
            Paused<&glad_glGetUniformLocation>, Paused<&glad_glUniform1i>,
            Paused<&glad_glUniform1f>, Paused<&glad_glUniform3f>, Paused<&glad_glUniformMatrix4fv>,
            Paused<&glad_glBindVertexArray>, Paused<&glad_glDrawElements>>;

// Counts the allocations made by work() on this thread outside the driver.
struct Counted {
    long allocations;
    void* firstCaller;
    size_t firstSize;
};

template <typename Work> Counted countAllocations(Work work)
{
    counted = 0;
    firstCaller = nullptr;
    armedHere = true;
    work();
    armedHere = false;
    return {counted, firstCaller, firstSize};
}

std::string describe(const Counted& c)
{
    if (!c.allocations)
        return "none";
    Dl_info info{};
    std::string where = "?";
    if (dladdr(c.firstCaller, &info))
        where = std::string(info.dli_sname ? info.dli_sname : "(no symbol)") + " in " +
                (info.dli_fname ? info.dli_fname : "?");
    char address[32];
    std::snprintf(address, sizeof address, "%p", c.firstCaller);
    return std::to_string(c.allocations) + ", the first of " + std::to_string(c.firstSize) +
           " bytes from " + address + " (" + where + ")";
}

struct KeyEvent {
    int key;
    int action;
};

// A frame's worth of input: keys that step every control, scrolls with each modifier
// (echoed on the console) and without (the zoom), and a cursor move.
// clang-format off
const KeyEvent keySteps[] = {
    {GLFW_KEY_R, GLFW_PRESS},       {GLFW_KEY_R, GLFW_RELEASE},
    {GLFW_KEY_S, GLFW_PRESS},       {GLFW_KEY_S, GLFW_RELEASE},
    {GLFW_KEY_M, GLFW_PRESS},       {GLFW_KEY_M, GLFW_RELEASE},
    {GLFW_KEY_C, GLFW_PRESS},       {GLFW_KEY_C, GLFW_RELEASE},
    {GLFW_KEY_E, GLFW_PRESS},       {GLFW_KEY_E, GLFW_RELEASE},
    {GLFW_KEY_P, GLFW_PRESS},       {GLFW_KEY_P, GLFW_REPEAT},
};
// clang-format on
struct ScrollEvent {
    int modifier;  // 0: none
    int second;    // a second one held with it, or 0
    double offset;
};
// clang-format off
const ScrollEvent scrollSteps[] = {
    {GLFW_KEY_LEFT_SHIFT, 0, 1},
    {GLFW_KEY_LEFT_ALT, 0, -1},
    {GLFW_KEY_RIGHT_CONTROL, 0, 2},
    {GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_CONTROL, -1},
    {0, 0, 1},
};
// clang-format on

// Standard output goes to /dev/null at the descriptor, so the echoes take the stream
// library's real path without reaching the test log.
class SilencedStdout {
public:
    SilencedStdout()
    {
        std::fflush(stdout);
        saved_ = dup(1);
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        close(devNull);
    }
    ~SilencedStdout()
    {
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_ = -1;
};

class FrameAllocationTest : public SceneTest {};

TEST_F(FrameAllocationTest, NoneInProcessInputRenderFrameOrTheCallbacks)
{
    GLFWwindow* window = testWindow();
    readClock = glfwGetTime;
    struct Phase {
        const char* name;
        long allocations;
        std::string first;
    } phases[] = {{"processInput", 0, ""},      {"renderFrame", 0, ""},
                  {"keyCallback", 0, ""},       {"scrollCallback", 0, ""},
                  {"cursorPosCallback", 0, ""}, {"the inspector's steps", 0, ""}};
    auto record = [&phases](int phase, const Counted& c) {
        if (c.allocations && phases[phase].first.empty())
            phases[phase].first = describe(c);
        phases[phase].allocations += c.allocations;
    };

    // Sanity of the counter itself: it sees our allocations and not the driver's.
    {
        // Called through pointers the compiler cannot see through, so the pairs stay.
        void* (*volatile allocate)(size_t) = ::operator new;
        void* (*volatile cAllocate)(size_t) = malloc;
        Counted mine = countAllocations([&] { ::operator delete(allocate(8)); });
        EXPECT_EQ(mine.allocations, 1) << "the counter does not see operator new";
        Counted viaMalloc = countAllocations([&] { free(cAllocate(16)); });
        EXPECT_EQ(viaMalloc.allocations, 1) << "the counter does not see malloc";
        // The driver allocates for a new texture; with its entry points paused, none counts.
        auto makeTexture = [] {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &name);
        };
        EXPECT_GT(countAllocations(makeTexture).allocations, 0) << "nothing to tell apart";
        GlHooks<Paused<&glad_glGenTextures>, Paused<&glad_glBindTexture>,
                Paused<&glad_glDeleteTextures>>
            texturesPaused;
        Counted insideDriver = countAllocations(makeTexture);
        EXPECT_EQ(insideDriver.allocations, 0)
            << "counted inside the driver: " << describe(insideDriver);
    }

    {
        SilencedStdout silenced;
        DriverCalls paused;
        // Twelve frames of warm-up pass every rendering type once; the next twelve count.
        for (int frame = 0; frame < 24; ++frame) {
            const bool counting = frame >= 12;
            auto run = [&](int phase, auto work) {
                Counted c = countAllocations(work);
                if (counting)
                    record(phase, c);
            };
            run(0, [&] { processInput(window); });
            // No pick asked or standing: the inspector's steps only test their flags.
            run(5, [&] { inspectBeforePass(window); });
            run(1, [&] { renderFrame(scene, frameSettings(controls)); });
            run(5, [&] { inspectAfterPass(window, scene); });
            run(5, [&] { drawPickVectors(camera); });
            run(2, [&] {
                for (const KeyEvent& k : keySteps)
                    keyCallback(window, k.key, 0, k.action, 0);
                keyCallback(window, GLFW_KEY_P, 0, GLFW_RELEASE, 0);
            });
            for (const ScrollEvent& s : scrollSteps) {
                auto hold = [&](int action) {
                    for (int key : {s.modifier, s.second})
                        if (key)
                            keyCallback(window, key, 0, action, 0);
                };
                run(2, [&] { hold(GLFW_PRESS); });
                run(3, [&] { scrollCallback(window, 0, s.offset); });
                run(2, [&] { hold(GLFW_RELEASE); });
            }
            run(4, [&] { cursorPosCallback(window, 400 + 7 * frame, 300 - 5 * frame); });
            glfwSwapBuffers(window);
            glfwPollEvents();
        }
    }

    for (const Phase& p : phases)
        EXPECT_EQ(p.allocations, 0)
            << p.name << " allocated; the first call that did made " << p.first;
}

TEST_F(FrameAllocationTest, NoneInAWipedFrame)
{
    DriverCalls paused;
    GlHooks<Paused<&glad_glEnable>, Paused<&glad_glDisable>, Paused<&glad_glScissor>,
            Paused<&glad_glGetIntegerv>>
        wipeCallsPaused;
    controls.meshToggle = 1;
    // Twelve pairs of types and places of the line, once to warm up and once counted.
    long allocations = 0;
    std::string first;
    for (int frame = 0; frame < 24; ++frame) {
        const WipeSettings wipe = {frame % 12 + 1, (frame + 5) % 12 + 1, 5 + 7 * (frame % 12)};
        Counted c =
            countAllocations([&] { renderWipedFrame(scene, frameSettings(controls), wipe); });
        if (frame >= 12 && c.allocations && first.empty())
            first = describe(c);
        allocations += frame >= 12 ? c.allocations : 0;
    }
    EXPECT_EQ(allocations, 0) << "the wiped frame allocated; the first call that did made "
                              << first;
}

// The wipe of pairs builds the lesson's program at its first frame; every frame after, at
// every type and place of the line, allocates nothing.
TEST_F(FrameAllocationTest, NoneInTheWipeOfPairsAfterItsFirstFrame)
{
    DriverCalls paused;
    GlHooks<Paused<&glad_glEnable>, Paused<&glad_glDisable>, Paused<&glad_glScissor>,
            Paused<&glad_glGetIntegerv>>
        wipeCallsPaused;
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    Viewer viewer{};
    viewer.goodSources = {readFile(assets + "/Quorvalight_Multiple_Lights_Shader.vs"),
                          readFile(assets + "/Quorvalight_Multiple_Lights_Shader.fs"), true};
    viewer.resources.scene = scene;
    controls.meshToggle = 1;
    long allocations = 0;
    std::string first;
    for (int frame = 0; frame < 13; ++frame) {
        FrameSettings settings = frameSettings(controls);
        settings.renderingType = frame % 12 + 1;
        Counted c =
            countAllocations([&] { renderPairWipedFrame(viewer, settings, 5 + 7 * (frame % 12)); });
        if (frame >= 1 && c.allocations && first.empty())
            first = describe(c);
        allocations += frame >= 1 ? c.allocations : 0;
    }
    EXPECT_NE(viewer.lessonProgram, 0u);
    EXPECT_EQ(allocations, 0) << "a frame of the wipe of pairs allocated; the first call that "
                              << "did made " << first;
    glDeleteProgram(viewer.lessonProgram);
}

// The sphere is made at the first frame that shows it; every frame after, the check for it
// included, allocates nothing.
TEST_F(FrameAllocationTest, NoneInTheSpheresFramesAfterTheFirst)
{
    DriverCalls paused;
    controls.meshToggle = 2;
    long allocations = 0;
    std::string first;
    for (int frame = 0; frame < 24; ++frame) {
        controls.renderingType = frame % 12 + 1;
        Counted c = countAllocations([&] {
            const FrameSettings settings = frameSettings(controls);
            readyChosenMesh(meshes, scene, settings);
            renderFrame(scene, settings);
        });
        if (frame >= 12 && c.allocations && first.empty())
            first = describe(c);
        allocations += frame >= 12 ? c.allocations : 0;
    }
    EXPECT_NE(scene.sphereVao, 0u);
    EXPECT_EQ(allocations, 0) << "a sphere frame allocated; the first call that did made " << first;
}

TEST_F(FrameAllocationTest, NoneInTheShaderPairsPollsWhileNothingIsEdited)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const std::string vertex = assets + "/" + lessonShaderPair.vertex;
    const std::string fragment = assets + "/" + lessonShaderPair.fragment;
    ShaderWatch watch = watchShaderPair(vertex.c_str(), fragment.c_str(), 0);
    GLuint program = scene.programId;
    ShaderLogs logs;
    int outcomes = 0;
    // Every frame of a minute at 60 frames a second, with its 240 polls of both files.
    Counted c = countAllocations([&] {
        for (int frame = 1; frame <= 3600; ++frame)
            outcomes += static_cast<int>(rebuildChangedPair(watch, program, logs, frame / 60.0));
    });
    EXPECT_EQ(outcomes, 0) << "the untouched pair was rebuilt";
    EXPECT_EQ(c.allocations, 0) << "the polls allocated: " << describe(c);
    EXPECT_DOUBLE_EQ(watch.nextPoll, 60.0 + reloadPollSeconds) << "the files were not polled";
}

}  // namespace
