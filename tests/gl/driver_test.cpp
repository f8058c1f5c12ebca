// The driver a run asks for is the one that draws: a softpipe run that fell back to
// llvmpipe would prove nothing about the strict 3.3 driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gl/gl_test_env.h"

TEST(Driver, IsTheGalliumDriverTheRunAskedFor)
{
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* wanted = std::getenv("GALLIUM_DRIVER");
    if (!wanted)
        GTEST_SKIP() << "no GALLIUM_DRIVER asked for; drawing on " << renderer;
    EXPECT_NE(renderer.find(wanted), std::string::npos) << renderer;
    if (std::string(wanted) == "softpipe") {
        // softpipe offers 3.3 core and no more.
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        EXPECT_EQ(major * 10 + minor, 33) << glGetString(GL_VERSION);
    }
}
