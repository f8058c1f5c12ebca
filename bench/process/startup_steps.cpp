// The viewer's start-up once, in a fresh process as a user meets it, each step timed to
// glFinish: the window and context, the shader build, the meshes, the image decode (ours),
// the texture upload with mipmaps (the driver's, with the variants it compiles for them),
// the first frame (with the variants llvmpipe compiles at the first draws), its swap, and a
// second frame for comparison. The benchmark binary cannot show these: its check frame has
// paid every first-in-process cost before any benchmark runs. Run from the viewer's run
// folder; prints one "step ms" line each, or exits 1 on the first failure.
#include <glad/gl.h>

#include <GLFW/glfw3.h>

#include <stb/stb_image.h>

#include <chrono>
#include <cstdio>

#include "app/control_state.h"
#include "gpu/image_file.h"
#include "gpu/mesh.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "lighting/frame.h"
#include "texture_paths.h"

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
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(800, 600, "start-up steps", nullptr, nullptr);
    if (!window)
        return fail("no 3.3 core window");
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)))
        return fail("no GL entry points");
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFinish();
    step("window");

    Shader shader("Quorvalight_Multiple_Lights_Shader.vs", "Quorvalight_Multiple_Lights_Shader.fs");
    glFinish();
    step("shader");

    Meshes meshes = buildMeshes();
    glFinish();
    step("meshes");

    struct Decoded {
        unsigned char* pixels;
        int width, height, channels;
    } images[8] = {};
    stbi_set_flip_vertically_on_load(1);
    for (int i = 0; i < 8; ++i) {
        Decoded& d = images[i];
        d.pixels = loadImage(texturePaths[i], &d.width, &d.height, &d.channels);
        if (!d.pixels)
            return fail(texturePaths[i]);
    }
    step("decode");

    GLuint names[8] = {};
    for (int i = 0; i < 8; ++i) {
        glGenTextures(1, &names[i]);
        uploadTexture(names[i], images[i].pixels, images[i].width, images[i].height,
                      images[i].channels);
        stbi_image_free(images[i].pixels);
    }
    glFinish();
    step("upload");

    const TextureSet textures{names[0], names[1], names[2], names[3],
                              names[4], names[5], names[6], names[7]};
    setSamplerUniforms(shader.programId);
    Scene scene = makeScene(shader.programId, textures, meshes);
    controls = startControls();
    renderFrame(scene);
    glFinish();
    step("first_frame");

    glfwSwapBuffers(window);
    step("swap");
    const auto shown = mark;

    renderFrame(scene);
    glFinish();
    step("second_frame");

    if (glGetError() != GL_NO_ERROR)
        return fail("a GL error is pending");
    std::printf("main_to_first_swap %.1f\n",
                std::chrono::duration<double, std::milli>(shown - start).count());
    glfwTerminate();
    return 0;
}
