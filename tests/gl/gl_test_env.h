// Shared ground for the tests that run against the real driver: one hidden 800 x 600
// window with a 3.3 core debug context, current for the whole run, whose debug output
// fails the running test on any GL error; console capture; scratch folders.
#pragma once

#include <glad/gl.h>

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/control_state.h"
#include "gpu/texture.h"
#include "scene/camera.h"
#include "scene/clock.h"

GLFWwindow* testWindow();

// GL errors reported by the driver since the last call, as text; empties the list.
std::string takeGlErrors();

// Base of every driver test: a test that leaves a GL error behind fails.
class GlTest : public testing::Test {
protected:
    void SetUp() override { takeGlErrors(); }
    void TearDown() override { EXPECT_EQ(takeGlErrors(), "") << "GL errors during the test"; }
};

// The program-wide state a test may change (controls, camera, frame timing, clock), put
// back as it was when the guard goes.
class SavedProgramState {
public:
    SavedProgramState()
        : controls_(controls), camera_(camera), timing_(frameTiming), clock_(readClock)
    {
    }
    ~SavedProgramState()
    {
        controls = controls_;
        camera = camera_;
        frameTiming = timing_;
        readClock = clock_;
    }

private:
    ControlState controls_;
    Camera camera_;
    FrameTiming timing_;
    ClockSource clock_;
};

// The frame pass leaves its state bound by design; this puts back the defaults the
// next test expects.
void resetFrameState();

// Captures everything written to std::cout while alive.
class ConsoleCapture {
public:
    ConsoleCapture() : saved_(std::cout.rdbuf(captured_.rdbuf())) {}
    ~ConsoleCapture() { std::cout.rdbuf(saved_); }
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* saved_;
};

// A fresh folder under the system's temporary directory, removed when done.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};

// Runs the enclosed code with another working directory.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir);
    ~ScopedCwd();

private:
    std::string saved_;
};

std::string readFile(const std::string& path);

// Links a test's own small shader pair; 0 when it does not link.
GLuint linkTestProgram(const char* vertexSource, const char* fragmentSource);
