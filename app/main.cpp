// Entry point: start-up, the frame loop and shutdown, each step in the order it runs.
// main owns every GL object and scene table; the callbacks reach only ControlState and
// the camera.
#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <iostream>

#include "app/callbacks.h"
#include "app/platform.h"
#include "gpu/mesh.h"
#include "gpu/shader.h"
#include "gpu/shader_reload.h"
#include "gpu/texture.h"
#include "lighting/frame.h"
#include "lighting/lights.h"
#include "scene/camera.h"

static const char windowTitle[] = "Quorvalight_Multiple_Lights";
static const char vertexShaderPath[] = "Quorvalight_Multiple_Lights_Shader.vs";
static const char fragmentShaderPath[] = "Quorvalight_Multiple_Lights_Shader.fs";

ReloadOutcome drawFrame(Viewer& viewer)
{
    // Callbacks run inside glfwPollEvents, so their changes show next frame; so does a
    // program rebuilt from an edited pair.
    processInput(viewer.window);
    renderFrame(viewer.scene);
    glfwSwapBuffers(viewer.window);
    glfwPollEvents();
    return pollShaderReload(viewer.shaderWatch, viewer.scene.programId, reloadClockSeconds());
}

void shutDown(Viewer& viewer)
{
    // The program and the textures go with the context.
    deleteMeshes(viewer.meshes);
    unwatchShaderPair(viewer.shaderWatch);
    glfwTerminate();
}

int main()
{
    // Start-up.
    if (!glfwInit())
        return -1;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
#ifdef __APPLE__
    // macOS offers a 3.3 core context only to a forward-compatible request.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
    GLFWwindow* window = glfwCreateWindow(800, 600, windowTitle, nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (!loadGlEntryPoints()) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        glfwTerminate();
        return -1;
    }
    // The only fixed-function state the program sets; the viewport keeps the
    // 800 x 600 the context started with.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    // The pair's stamps are taken before it is read, so an edit during the read is seen.
    ShaderWatch shaderWatch =
        watchShaderPair(vertexShaderPath, fragmentShaderPath, reloadClockSeconds());
    Shader shader(vertexShaderPath, fragmentShaderPath);
    Meshes meshes = buildMeshes();
    TextureSet textures = loadTextureSet();
    setSamplerUniforms(shader.programId);

    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glfwSetKeyCallback(window, keyCallback);
    glfwSetCursorPosCallback(window, cursorPosCallback);
    glfwSetScrollCallback(window, scrollCallback);

    Scene scene = makeScene(shader.programId, textures, meshes);

    // Frame loop, then shutdown.
    Viewer viewer{window, meshes, scene, shaderWatch};
    runFrameLoop(viewer);
    return 0;
}
