// The viewer's window hints, set in one place, and the viewer attached to its window.
#include "app/viewer_window.h"

// The loader's header before GLFW's, which would declare GL itself.
#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include "app/viewer.h"

GLFWwindow* makeViewerWindow(int width, int height, const char* title, WindowShown shown,
                             GLFWwindow* share)
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
#ifdef __APPLE__
    // macOS offers a 3.3 core context only to a forward-compatible request.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_VISIBLE, shown == WindowShown::visible ? GLFW_TRUE : GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, share);
    glfwDefaultWindowHints();
    return window;
}

Viewer* windowViewer(GLFWwindow* window)
{
    return static_cast<Viewer*>(glfwGetWindowUserPointer(window));
}
