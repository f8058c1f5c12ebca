// Test main for the driver tests: creates the context before any test runs.
#include "gl/gl_test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/viewer_window.h"

namespace {

// Brings up GLFW, a hidden window, its context and glad in main(), in that order because each step
// needs the one before, and only then runs the tests. Driver errors arrive in onDebugMessage(),
// collect in glErrors and are handed out and cleared by takeGlErrors(). Around this stand helpers
// for scratch files, the working directory, GL state and small programs.
GLFWwindow* window = nullptr;
std::string glErrors;

void GLAPIENTRY onDebugMessage(GLenum source, GLenum type, GLuint /*id*/, GLenum /*severity*/,
                               GLsizei /*length*/, const GLchar* message, const void* /*user*/)
{
    // A rejected shader is reported by the compiler, not as a misuse of the API.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        glErrors += std::string(message) + "\n";
}

}  // namespace

GLFWwindow* testWindow() { return window; }

std::string takeGlErrors()
{
    // Waits until the driver has carried out the commands given so far, so that errors found on
    // the way are in the list before it is taken.
    glFinish();
    std::string errors;
    errors.swap(glErrors);
    return errors;
}

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvalight-XXXXXX").string();
    // mkdtemp replaces the six X in place with a unique ending, so pattern then holds the folder's
    // real path.
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

ScratchDir::~ScratchDir() { std::filesystem::remove_all(path_); }

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    // The name may contain folders: "a/b.png" needs a made first, since ofstream creates none.
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << bytes;
}

ScopedCwd::ScopedCwd(const std::string& dir) : saved_(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() { std::filesystem::current_path(saved_); }

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void resetFrameState()
{
    glDisable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
}

GLuint linkTestProgram(const char* vertexSource, const char* fragmentSource)
{
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource},
                                std::pair{GL_FRAGMENT_SHADER, fragmentSource}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader for deletion: it lives on while attached and goes with the
        // program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    // The compile status is not queried, as a shader that did not compile makes the link fail too.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // ctest lists the cases at its start, where there may be no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!glfwInit()) {
        std::cerr << "no display for the driver tests\n";
        return 1;
    }
    glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    window = makeViewerWindow(800, 600, "quorvalight tests", WindowShown::hidden);
    if (!window) {
        std::cerr << "no OpenGL 3.3 core context\n";
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)) || !GLAD_GL_KHR_debug) {
        std::cerr << "cannot load GL entry points with KHR_debug\n";
        return 1;
    }
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(onDebugMessage, nullptr);
    // Same fixed-function state as the viewer.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    int result = RUN_ALL_TESTS();
    glfwTerminate();
    return result;
}
