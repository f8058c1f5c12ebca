// Binds the program clock to the window library's timer.
#include "scene/clock.h"

#include <GLFW/glfw3.h>

ClockSource readClock = glfwGetTime;
