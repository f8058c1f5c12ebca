// The edited pair's trial on the driver: the lesson held against itself is a frame like the
// window's, a costly loop held against the lesson or tried alone passes the longest frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/pair_trial.h"
#include "gl/scene_fixture.h"
#include "gpu/pair_build.h"

namespace {

std::string lessonFile(const char* name)
{
    return readFile(QUORVALIGHT_ASSETS_DIR "/" + std::string(name));
}

// Loops of 65535 turns: llvmpipe up to Mesa 22 ends any loop there, later ones run every
// turn, so that a longer loop would cost each driver something else.
const char loopTurns[] = "65535";

// Ten steps of a sine chain in a loop: many seconds a frame on llvmpipe.
std::string costlyFragment()
{
    std::string text = "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
                       "    float v = gl_FragCoord.x;\n"
                       "    for (int i = 0; i < " +
                       std::string(loopTurns) + "; ++i) {\n";
    for (int step = 0; step < 10; ++step)
        text += "        v = fract(sin(v * 12.9898 + float(i)) * 43758.5453);\n";
    return text + "    }\n    FragColor = vec4(v, 0.0, 1.0, 1.0);\n}\n";
}

// One cheap step a turn: a few hundred milliseconds a frame, tens of times the lesson's.
std::string loopFragment()
{
    return "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
           "    float v = gl_FragCoord.x;\n"
           "    for (int i = 0; i < " +
           std::string(loopTurns) +
           "; ++i)\n"
           "        v = fract(v * 1.0001 + 0.25);\n"
           "    FragColor = vec4(v, 0.0, 1.0, 1.0);\n}\n";
}

class PairTrialTest : public SceneTest {};

TEST_F(PairTrialTest, TheLessonAgainstItselfPassesAndACostlyLoopIsDroppedWithOrWithoutIt)
{
    // The loops' costs are llvmpipe's; softpipe takes tens of times as long over each.
    const char* driver = std::getenv("GALLIUM_DRIVER");
    if (driver && std::string(driver) == "softpipe")
        GTEST_SKIP() << "the loops' costs are llvmpipe's";
    const std::string vertex = lessonFile(lessonShaderPair.vertex);
    const ShaderSources texts[] = {{vertex, lessonFile(lessonShaderPair.fragment), true},
                                   {vertex, costlyFragment(), true},
                                   {vertex, loopFragment(), true}};
    GLuint programs[3];
    ShaderLogs logs;
    for (int i = 0; i < 3; ++i) {
        programs[i] = buildPair(texts[i], logs);
        ASSERT_NE(programs[i], 0u) << i;
    }
    const GLuint lesson = programs[0], costly = programs[1], loop = programs[2];
    struct Case {
        const char* name;
        GLuint tried, good;
        double windowFrame;  // the window's with the good pair, as the viewer measured it
        bool dropped;
    };
    const Case cases[] = {
        {"the lesson against itself", lesson, lesson, 0.004, false},
        {"the lesson alone", lesson, 0, 0.004, false},
        {"a costly loop against the lesson", costly, lesson, 0.004, true},
        {"a costly loop alone", costly, 0, 0.004, true},
        // The same loop decided by the window's own frame: tens of times a quick one passes,
        // tens of times a slow one does not.
        {"a loop against the lesson's quick frame", loop, lesson, 0.004, false},
        {"a loop against the lesson's slow frame", loop, lesson, 1.0, true},
    };
    const FrameView view{camera, {0, 0, 0}, nullptr, 0};
    for (const Case& c : cases) {
        const double predicted = tryPairFrame(scene, c.tried, c.good, frameSettings(controls), view,
                                              800, 600, c.windowFrame);
        EXPECT_EQ(predicted > longestFrameSeconds, c.dropped) << c.name << ": " << predicted;
        if (c.tried == c.good) {
            EXPECT_LT(predicted, 10 * c.windowFrame) << c.name;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The trial leaves its last region's viewport; the other tests draw whole frames.
    glViewport(0, 0, 800, 600);
    for (const GLuint program : programs)
        glDeleteProgram(program);
}

}  // namespace
