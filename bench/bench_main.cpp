// Benchmark main: makes the context and the scene, checks that a frame really draws,
// records the machine and the driver in the report's context, then runs the benchmarks.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/control_state.h"
#include "app/viewer_window.h"
#include "lighting/viewer_resources.h"
#include "scene/clock.h"

// Owns the clock, scene and window that the benchmarks reach through bench_env.h, and fills them
// in before the first benchmark runs. The order in main matters: a current context, the GL entry
// points, the working directory and clock hook, then the resources that need them all. A set-up
// check that does not pass goes through fail and ends the run with status 1, so no figures come
// from a scene that did not load or draw.
double benchClock = 0.0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

namespace {

FrameResources scene{};
GLFWwindow* window = nullptr;

// Takes the first "model name" line, skipping the colon and the space after it. If the file cannot
// be opened, the loop never runs and the result is "unknown".
std::string cpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    }
    return "unknown";
}

// The shader pair decides most of a frame's cost, so the report names the files it ran.
std::string shaderPairDigest(const char* vertexPath, const char* fragmentPath)
{
    // The hash runs on from one file to the next without marking the boundary; the sizes show
    // where it lies. A file that cannot be opened adds no bytes and reads "0 B".
    std::uint32_t hash = 2166136261u;  // FNV-1a over both files in turn
    std::string sizes;
    for (const char* path : {vertexPath, fragmentPath}) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Unsigned bytes keep values above 127 from being sign-extended into the upper bits of the
        // hash.
        for (unsigned char c : bytes)
            hash = (hash ^ c) * 16777619u;
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(bytes.size()) + " B";
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(hash));
    return std::string("fnv1a ") + hex + " (vs, fs: " + sizes + ")";
}

std::string glString(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

int fail(const char* why)
{
    std::fprintf(stderr, "quorvalight_bench: %s\n", why);
    glfwTerminate();
    return 1;
}

// Pixels of one cube frame that differ from the clear colour: proof that the default
// framebuffer of the hidden window is rasterised, not skipped.
int drawnPixels()
{
    // The frame pass reads the global controls, so they are set here and put back to the start
    // state before returning.
    controls = startControls();
    controls.meshToggle = 1;
    benchClock = 0.0;
    renderFrame(scene, frameSettings(controls));
    std::vector<unsigned char> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const float* bg = backgroundColors[0];
    int drawn = 0;
    for (size_t p = 0; p < pixels.size(); p += 4) {
        for (int c = 0; c < 3; ++c) {
            // Rounds to the nearest byte: 0.2 gives 51.5, cut to 51. A difference of 1 is
            // tolerated because the driver may round differently.
            int expected = static_cast<int>(bg[c] * 255.0f + 0.5f);
            if (std::abs(pixels[p + c] - expected) > 1) {
                ++drawn;
                // Counts a pixel once, however many of its channels differ.
                break;
            }
        }
    }
    controls = startControls();
    return drawn;
}

}  // namespace

FrameResources& benchScene() { return scene; }

GLFWwindow* benchWindow() { return window; }

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    if (!glfwInit())
        return fail("no display");
    window = makeViewerWindow(800, 600, "quorvalight bench", WindowShown::hidden);
    if (!window)
        return fail("no OpenGL 3.3 core context");
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)))
        return fail("cannot load the GL entry points");
    enableDepthAndCulling();

    // The viewer reads its files relative to the working directory.
    std::filesystem::current_path(QUORVALIGHT_ASSETS_DIR);
    readClock = [] { return benchClock; };

    ViewerResources built = buildViewerResources(lessonShaderPair);
    // The sphere too, which the viewer makes at its first frame, so no benchmark times its
    // making.
    FrameSettings sphere = frameSettings(startControls());
    sphere.meshToggle = 2;
    readyChosenMesh(built.meshes, built.scene, sphere);
    scene = built.scene;
    GLint linked = 0;
    glGetProgramiv(scene.programId, GL_LINK_STATUS, &linked);
    if (!linked)
        return fail("the shader pair does not link");
    for (GLuint texture : scene.unitTextures) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        if (width == 0)
            return fail("an image did not load");
    }

    int drawn = drawnPixels();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (drawn == 0 || viewport[2] != 800 || viewport[3] != 600 || glGetError() != GL_NO_ERROR)
        return fail("the check frame did not draw into an 800 x 600 viewport without error");

    benchmark::AddCustomContext("cpu_model", cpuModel());
    benchmark::AddCustomContext("gl_version", glString(GL_VERSION));
    benchmark::AddCustomContext("gl_renderer", glString(GL_RENDERER));
    const char* threads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("lp_num_threads", threads ? threads : "driver default");
    benchmark::AddCustomContext(
        "shader_pair", shaderPairDigest(lessonShaderPair.vertex, lessonShaderPair.fragment));
    benchmark::AddCustomContext("framebuffer", "default framebuffer of a hidden 800 x 600 window");
    benchmark::AddCustomContext("check_frame",
                                std::to_string(drawn) + " of 480000 pixels drawn (cube, type 1)");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    deleteMeshes(built.meshes);
    glfwTerminate();
    return 0;
}
