// The lines a compile log blames, in the forms Mesa, ANGLE (the browser) and NVIDIA write.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gpu/shader_log.h"

namespace {

std::string describe(const std::string& log)
{
    std::ostringstream s;
    for (const ShaderLogMark& m : shaderLogMarks(log))
        s << m.line << (m.error ? " error " : " warning ") << "[" << m.message << "]\n";
    return s.str();
}

TEST(ShaderLog, MarksTheLinesEachDriverNames)
{
    struct Case {
        const char* log;
        const char* marks;
    } cases[] = {
        {"0:12(3): error: syntax error, unexpected IDENTIFIER, expecting ',' or ';'\n",
         "12 error [error: syntax error, unexpected IDENTIFIER, expecting ',' or ';']\n"},
        {"0:4(10): warning: `x' used uninitialized\n0:137(1): error: `y' undeclared\n",
         "4 warning [warning: `x' used uninitialized]\n137 error [error: `y' undeclared]\n"},
        {"ERROR: 0:12: 'foo' : syntax error\nERROR: 1 compilation errors.  No code generated.\n\n",
         "12 error ['foo' : syntax error]\n"},
        {"WARNING: 0:3: 'x' : extension directive\nERROR: 0:250: '=' : cannot convert\n",
         "3 warning ['x' : extension directive]\n250 error ['=' : cannot convert]\n"},
        {"0(12) : error C1008: undefined variable \"z\"\r\n",
         "12 error [error C1008: undefined variable \"z\"]\n"},
        // No line: a link log, a summary, an empty log, places that are not places.
        {"error: fragment shader output `FragColor' not written\n", ""},
        {"ERROR: 2 compilation errors.  No code generated.", ""},
        {"", ""},
        {"0:x(3): error: a\n0:(3): error: b\n12: error: c\n0:0(1): error: d\n0:5(: e\n", ""},
        // The last entry may lack its line break; the log is cut at 1023 characters.
        {"0:7(2): error: cut", "7 error [error: cut]\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.log), c.marks) << c.log;
}

}  // namespace
