// The desktop's GL loader and its blocking frame loop.
#include "app/platform.h"

#include <GLFW/glfw3.h>

bool loadGlEntryPoints()
{
    return gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)) != 0;
}

void runFrameLoop(Viewer& viewer)
{
    // The close flag is asked before every frame, so Escape ends the loop at once.
    while (!glfwWindowShouldClose(viewer.window))
        drawFrame(viewer);
    shutDown(viewer);
}
