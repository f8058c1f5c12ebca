// The panel where the build has none (the browser draws its own from the page): F1 is
// taken and does nothing, every other event is the viewer's.
#include "app/panel.h"

#include <GLFW/glfw3.h>

bool panelTakesKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int /*action*/, int /*mods*/)
{
    return key == GLFW_KEY_F1;
}

bool panelTakesScroll(GLFWwindow* /*window*/, double /*xOffset*/, double /*yOffset*/)
{
    return false;
}

bool panelTakesCursor(GLFWwindow* /*window*/, double /*x*/, double /*y*/) { return false; }

void drawPanel(Viewer& /*viewer*/) {}

void panelFollowSave(Viewer& /*viewer*/) {}

void panelFollowBuild(Viewer& /*viewer*/) {}

void shutDownPanel(Viewer& /*viewer*/) {}
