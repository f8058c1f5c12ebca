// Renders the gallery's tiles with the viewer's own start-up and frame pass into an
// offscreen 800 x 600 target at a pinned clock: the twelve rendering types, the five
// colour themes and the six types of light 0, each written as a PPM file, listed with
// its label in tiles.txt.
//
// Usage: quorvalight_gallery <assets folder> <output folder> [clock seconds]
#include <glad/gl.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/control_state.h"
#include "app/viewer_window.h"
#include "lighting/viewer_resources.h"
#include "scene/camera.h"
#include "scene/clock.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;

double pinnedClock = 1.2;  // a pose where light 0 lights instance 0 from the side
double readPinnedClock() { return pinnedClock; }

struct Tile {
    const char* file;
    const char* label;
    int renderingType;
    int backgroundIndex;
    int selectedLightType;
};

// Row by row as the sheet lays them out, six to a row.
const Tile tiles[] = {
    {"type01", "1 vertex colour", 1, 0, 5},
    {"type02", "2 set 1 picture", 2, 0, 5},
    {"type03", "3 set 2 over set 1", 3, 0, 5},
    {"type04", "4 ambient", 4, 0, 5},
    {"type05", "5 diffuse", 5, 0, 5},
    {"type06", "6 specular", 6, 0, 5},
    {"type07", "7 Phong", 7, 0, 5},
    {"type08", "8 Blinn-Phong", 8, 0, 5},
    {"type09", "9 set 1 lighting maps", 9, 0, 5},
    {"type10", "10 set 1 normal map", 10, 0, 5},
    {"type11", "11 set 2 cut out", 11, 0, 5},
    {"type12", "12 everything", 12, 0, 5},
    {"theme0", "theme 0 (type 12)", 12, 0, 5},
    {"theme1", "theme 1", 12, 1, 5},
    {"theme2", "theme 2", 12, 2, 5},
    {"theme3", "theme 3", 12, 3, 5},
    {"theme4", "theme 4", 12, 4, 5},
    {"blank", "", 0, 0, 0},  // rendering type 0: a white slot ends the themes' row
    {"light0", "light 0 type 0 off (type 7)", 7, 0, 0},
    {"light1", "1 directional", 7, 0, 1},
    {"light2", "2 point", 7, 0, 2},
    {"light3", "3 hard-edged spot", 7, 0, 3},
    {"light4", "4 attenuated point", 7, 0, 4},
    {"light5", "5 soft spot", 7, 0, 5},
};

// Bottom-up rows as GL reads them; PPM wants them top-down.
bool writePpm(const std::string& path, const std::vector<unsigned char>& rgb)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * width * 3]),
                  width * 3);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: quorvalight_gallery <assets folder> <output folder> [clock seconds]\n";
        return 2;
    }
    const std::filesystem::path outDir = std::filesystem::absolute(argv[2]);
    if (argc == 4)
        pinnedClock = std::atof(argv[3]);
    std::filesystem::create_directories(outDir);

    if (!glfwInit()) {
        std::cerr << "no display\n";
        return 1;
    }
    GLFWwindow* window =
        makeViewerWindow(width, height, "quorvalight gallery", WindowShown::hidden);
    if (!window) {
        std::cerr << "no OpenGL 3.3 core context\n";
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress))) {
        std::cerr << "cannot load GL entry points\n";
        glfwTerminate();
        return 1;
    }
    enableDepthAndCulling();

    // The viewer reads its shader pair and images relative to the working directory.
    std::filesystem::current_path(argv[1]);
    ViewerResources built = buildViewerResources(lessonShaderPair);
    FrameResources& scene = built.scene;
    readClock = readPinnedClock;

    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::cerr << "offscreen target incomplete\n";
        return 1;
    }
    glViewport(0, 0, width, height);

    std::ofstream list(outDir / "tiles.txt");
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const Tile& tile : tiles) {
        const std::string file = (outDir / (std::string(tile.file) + ".ppm")).string();
        list << file << "\t" << tile.label << "\n";
        if (tile.renderingType == 0) {
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            controls = startControls();
            controls.meshToggle = 1;
            controls.renderingType = tile.renderingType;
            controls.backgroundIndex = tile.backgroundIndex;
            controls.selectedLightType = tile.selectedLightType;
            camera = startCamera();
            renderFrame(scene, frameSettings(controls));
        }
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (!writePpm(file, rgb)) {
            std::cerr << "cannot write " << file << "\n";
            return 1;
        }
    }

    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    deleteMeshes(built.meshes);
    glfwTerminate();
    return 0;
}
