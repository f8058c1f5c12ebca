// The edited pair's trial on the driver: the lesson held against itself is a frame like the
// window's, a costly loop held against the lesson or tried alone passes the longest frame.
#include <gtest/gtest.h>

#include <string>

#include "app/pair_trial.h"
#include "gl/scene_fixture.h"
#include "gpu/shader_reload.h"

namespace {

std::string lessonFile(const char* name)
{
    return readFile(QUORVALIGHT_ASSETS_DIR "/" + std::string(name));
}

// Ten steps of a sine chain in a loop: many seconds a frame on llvmpipe.
std::string costlyFragment()
{
    std::string text = "#version 330 core\nout vec4 FragColor;\nvoid main()\n{\n"
                       "    float v = gl_FragCoord.x;\n"
                       "    for (int i = 0; i < 100000000; ++i) {\n";
    for (int step = 0; step < 10; ++step)
        text += "        v = fract(sin(v * 12.9898 + float(i)) * 43758.5453);\n";
    return text + "    }\n    FragColor = vec4(v, 0.0, 1.0, 1.0);\n}\n";
}

class PairTrialTest : public SceneTest {};

TEST_F(PairTrialTest, TheLessonAgainstItselfPassesAndACostlyLoopIsDroppedWithOrWithoutIt)
{
    const std::string vertex = lessonFile(lessonShaderPair.vertex);
    ShaderSources lessonText{vertex, lessonFile(lessonShaderPair.fragment), true};
    ShaderSources costlyText{vertex, costlyFragment(), true};
    ShaderLogs logs;
    const GLuint lesson = buildPairProgram(lessonText, logs);
    const GLuint costly = buildPairProgram(costlyText, logs);
    ASSERT_NE(lesson, 0u);
    ASSERT_NE(costly, 0u);
    // The window's frame with the lesson, as the viewer would have measured it.
    const double windowFrame = 0.004;
    struct Case {
        const char* name;
        GLuint tried, good;
        bool dropped;
    };
    const Case cases[] = {
        {"the lesson against itself", lesson, lesson, false},
        {"the lesson alone", lesson, 0, false},
        {"a costly loop against the lesson", costly, lesson, true},
        {"a costly loop alone", costly, 0, true},
    };
    const FrameView view{camera, {0, 0, 0}, [] { return 0.0; }};
    for (const Case& c : cases) {
        const double predicted = tryPairFrame(scene, c.tried, c.good, frameSettings(controls), view,
                                              800, 600, windowFrame);
        EXPECT_EQ(predicted > longestFrameSeconds, c.dropped) << c.name << ": " << predicted;
        if (c.tried == c.good) {
            EXPECT_LT(predicted, 10 * windowFrame) << c.name;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The trial leaves its last region's viewport; the other tests draw whole frames.
    glViewport(0, 0, 800, 600);
    glDeleteProgram(lesson);
    glDeleteProgram(costly);
}

}  // namespace
