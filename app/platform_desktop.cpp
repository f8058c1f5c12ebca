// The desktop's GL loader and its blocking frame loop.
#include "app/platform.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/pair_builder.h"
#include "app/pair_helper.h"

int runAsHelper(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], pairHelperArgument) != 0)
        return -1;
    return runPairHelper(std::atoi(argv[2]));
}

bool loadGlEntryPoints()
{
    return gladLoadGL(reinterpret_cast<GLADloadfunc>(glfwGetProcAddress)) != 0;
}

void runFrameLoop(Viewer& viewer)
{
    // The close flag is asked before every frame, so Escape ends the loop at once.
    while (!glfwWindowShouldClose(viewer.window))
        drawFrame(viewer);
    // A pair still being tried may hold its thread for long: Escape does not wait for it.
    if (!stopPairBuilder(viewer)) {
        std::cout.flush();
        std::fflush(stdout);
        std::_Exit(0);
    }
    shutDown(viewer);
}
