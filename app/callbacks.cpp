// GLFW shells over the control and camera handlers.
#include "app/callbacks.h"

#include <GLFW/glfw3.h>

#include <iostream>

#include "app/control_state.h"
#include "app/panel.h"
#include "scene/camera.h"

// Offers each window event to the panel first and passes on only what the panel does not take, so
// an event never reaches both the panel and the handler below it.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods)
{
    if (panelTakesKey(window, key, scancode, action, mods))
        return;
    // True comes back only for a press of Escape; its release and the other keys leave the close
    // flag as it is.
    if (handleKey(controls, key, action))
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void cursorPosCallback(GLFWwindow* window, double x, double y)
{
    if (panelTakesCursor(window, x, y))
        return;
    mouseLook(camera, controls.firstMouse, controls.lastX, controls.lastY, x, y);
}

void scrollCallback(GLFWwindow* window, double xOffset, double yOffset)
{
    if (panelTakesScroll(window, xOffset, yOffset))
        return;
    handleScroll(controls, camera.zoom, yOffset, std::cout);
}
