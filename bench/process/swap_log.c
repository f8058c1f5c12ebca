// Preloaded into the viewer under measurement: notes the monotonic time at the end of each
// buffer swap and the program of the last draw before it, and at exit writes one
// "nanoseconds program" line a swap to the file $QUORVALIGHT_SWAP_LOG. Nothing else changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWglproc)(void);
typedef unsigned int GLuint;
typedef unsigned int GLenum;
typedef int GLsizei;

void glfwSwapBuffers(GLFWwindow* window);
GLFWglproc glfwGetProcAddress(const char* name);

struct Swap {
    int64_t ns;
    GLuint program;
};

// About an hour of frames at 60 a second; later swaps are not noted. Fixed, so a swap
// costs the frame no allocation.
static struct Swap swaps[1 << 18];
static size_t swapCount;

// Program state is a context's, and a context is current on one thread: a build on a
// second context does not count as the window's program.
static __thread GLuint usedProgram;
static __thread GLuint drawnProgram;

static void (*realUseProgram)(GLuint);
static void (*realDrawElements)(GLenum, GLsizei, GLenum, const void*);

static void useProgram(GLuint program)
{
    usedProgram = program;
    realUseProgram(program);
}

static void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    drawnProgram = usedProgram;
    realDrawElements(mode, count, type, indices);
}

// The viewer's GL loader asks GLFW for every entry point; these two get a wrapper.
GLFWglproc glfwGetProcAddress(const char* name)
{
    GLFWglproc (*lookUp)(const char*) =
        (GLFWglproc(*)(const char*))dlsym(RTLD_NEXT, "glfwGetProcAddress");
    if (!lookUp)
        _exit(3);
    GLFWglproc real = lookUp(name);
    if (real && strcmp(name, "glUseProgram") == 0) {
        realUseProgram = (void (*)(GLuint))real;
        return (GLFWglproc)useProgram;
    }
    if (real && strcmp(name, "glDrawElements") == 0) {
        realDrawElements = (void (*)(GLenum, GLsizei, GLenum, const void*))real;
        return (GLFWglproc)drawElements;
    }
    return real;
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static void (*swap)(GLFWwindow*);
    if (!swap)
        swap = (void (*)(GLFWwindow*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    if (!swap)
        _exit(3);
    swap(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (swapCount < sizeof swaps / sizeof swaps[0])
        swaps[swapCount++] =
            (struct Swap){(int64_t)now.tv_sec * 1000000000 + now.tv_nsec, drawnProgram};
}

__attribute__((destructor)) static void writeSwapLog(void)
{
    const char* path = getenv("QUORVALIGHT_SWAP_LOG");
    FILE* file = path ? fopen(path, "w") : NULL;
    if (!file)
        return;
    for (size_t i = 0; i < swapCount; ++i)
        fprintf(file, "%lld %u\n", (long long)swaps[i].ns, swaps[i].program);
    fclose(file);
}
