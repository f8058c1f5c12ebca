// Preloaded into a program under measurement: its first buffer swap goes to the display as
// usual, then the process ends with 0, so the time from exec to exit is the start-up to the
// first frame shown. Nothing else is replaced.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;
void glfwSwapBuffers(GLFWwindow* window);

void glfwSwapBuffers(GLFWwindow* window)
{
    void (*swap)(GLFWwindow*) = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    if (!swap)
        _exit(3);
    swap(window);
    fflush(stdout);
    _exit(0);
}
