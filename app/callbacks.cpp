// GLFW shells over the control and camera handlers.
#include "app/callbacks.h"

#include <GLFW/glfw3.h>

#include <iostream>

#include "app/control_state.h"
#include "scene/camera.h"

void keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/)
{
    if (handleKey(controls, key, action))
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void cursorPosCallback(GLFWwindow* /*window*/, double x, double y)
{
    mouseLook(camera, controls.firstMouse, controls.lastX, controls.lastY, x, y);
}

void scrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double yOffset)
{
    handleScroll(controls, camera.zoom, yOffset, std::cout);
}
