// What start-up hands on to the frame loop, and the two steps the loop runs over it.
// The loop that drives them is the platform's (app/platform.h).
#pragma once

#include "gpu/mesh.h"
#include "gpu/shader_reload.h"
#include "lighting/frame.h"

struct GLFWwindow;

struct Viewer {
    GLFWwindow* window;
    Meshes meshes;
    Scene scene;
    ShaderWatch shaderWatch;
};

// One frame: the held keys, the pass, the swap, then the events and the shader pair on disk,
// which change the next one. Returns what the poll of the pair did.
ReloadOutcome drawFrame(Viewer& viewer);

// Deletes the meshes and terminates the window library.
void shutDown(Viewer& viewer);
