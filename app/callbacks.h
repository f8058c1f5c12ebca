// The three callbacks registered on the window. Each hands the GLFW event to the plain
// handler over the program-wide state; they reach no GL object.
#pragma once

struct GLFWwindow;

void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void cursorPosCallback(GLFWwindow* window, double x, double y);
void scrollCallback(GLFWwindow* window, double xOffset, double yOffset);
