// The viewer's start-up once, in a fresh process as a user meets it, each step timed to
// glFinish: the window and context, the shader build, the meshes, the textures (our image
// decode, then the driver's upload with mipmaps and the variants it compiles for them), the
// scene, the first frame (with the variants llvmpipe compiles at the first draws), its swap,
// and a second frame for comparison. The benchmark binary cannot show these: its check frame has
// paid every first-in-process cost before any benchmark runs. Run from the viewer's run
// folder; prints one "step ms" line each, or exits 1 on the first failure.
#include <glad/gl.h>

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>

#include "app/control_state.h"
#include "app/viewer_window.h"
#include "lighting/viewer_resources.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point mark;

void step(const char* name)
{
    const auto now = Clock::now();
    std::printf("%s %.1f\n", name, std::chrono::duration<double, std::milli>(now - mark).count());
    mark = now;
}

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

}  // namespace

int main()
{
    const auto start = Clock::now();
    mark = start;
    if (!glfwInit())
        return fail("no window library");
    GLFWwindow* window = makeViewerWindow(800, 600, "start-up steps", WindowShown::visible);
    if (!window)
        return fail("no 3.3 core window");
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)))
        return fail("no GL entry points");
    enableDepthAndCulling();
    glFinish();
    step("window");

    // Start-up's own build, each of its steps timed to glFinish.
    ViewerResources built = buildViewerResources(lessonShaderPair, [](const char* name) {
        glFinish();
        step(name);
    });
    controls = startControls();
    renderFrame(built.scene, frameSettings(controls));
    glFinish();
    step("first_frame");

    glfwSwapBuffers(window);
    step("swap");
    const auto shown = mark;

    renderFrame(built.scene, frameSettings(controls));
    glFinish();
    step("second_frame");

    if (glGetError() != GL_NO_ERROR)
        return fail("a GL error is pending");
    for (GLuint texture : built.scene.unitTextures) {
        GLint width = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        if (width == 0)
            return fail("an image did not load");
    }
    std::printf("main_to_first_swap %.1f\n",
                std::chrono::duration<double, std::milli>(shown - start).count());
    glfwTerminate();
    return 0;
}
