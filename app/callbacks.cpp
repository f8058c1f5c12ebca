// GLFW shells over the control and camera handlers.
#include "app/callbacks.h"

// The loader's header before GLFW's, which would declare GL itself.
#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <iostream>

#include "app/control_state.h"
#include "app/inspect.h"
#include "app/panel.h"
#include "scene/camera.h"

void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    if (inspectTakesKey(key, action))
        return;
    if (panelTakesKey(window, key, scancode, action, mods))
        return;
    if (handleKey(controls, key, action))
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void cursorPosCallback(GLFWwindow* window, double x, double y)
{
    // The pointer is free while the clock is held: no mouse look.
    if (panelTakesCursor(window, x, y) || inspectState.holding)
        return;
    mouseLook(camera, controls.firstMouse, controls.lastX, controls.lastY, x, y);
}

void scrollCallback(GLFWwindow* window, double xOffset, double yOffset)
{
    if (panelTakesScroll(window, xOffset, yOffset))
        return;
    handleScroll(controls, camera.zoom, yOffset, std::cout);
}
