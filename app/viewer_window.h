// The window and 3.3 core context the viewer draws in, made one way for the viewer, its
// builder's hidden window, the gallery, the benchmarks and the driver tests.
#pragma once

struct GLFWwindow;

enum class WindowShown { visible, hidden };

// A window with the viewer's context, 3.3 core, sharing the objects of `share` when one is
// given. Hints set before the call (a debug context) hold for it too; after it the hints are
// the defaults again. Null where the system offers no such context.
GLFWwindow* makeViewerWindow(int width, int height, const char* title, WindowShown shown,
                             GLFWwindow* share = nullptr);
