// The check on the real driver: every exercise's solution builds and passes its own check
// while the untouched lesson fails it, a near miss fails, and the check leaves the caller's
// framebuffer, viewport and scene as they were.
#include "gl/scene_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "exercises/exercise_check.h"
#include "exercises/worst_term.h"
#include "gpu/pair_build.h"

namespace {

class ExerciseCheckTest : public SceneTest {
protected:
    static void SetUpTestSuite()
    {
        SceneTest::SetUpTestSuite();
        lesson = readShaderSources(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.vs",
                                   QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs",
                                   std::cout);
        std::vector<std::string> refusals;
        exercises = readExerciseFolder(QUORVALIGHT_ASSETS_DIR "/exercises", refusals);
        target = makeCheckTarget(800, 600);
    }
    static void TearDownTestSuite()
    {
        releaseCheckTarget(target);
        SceneTest::TearDownTestSuite();
    }

    static const Exercise& named(const char* name)
    {
        for (const Exercise& e : exercises)
            if (e.name == name)
                return e;
        ADD_FAILURE() << "no exercise " << name;
        return exercises.front();
    }

    static ShaderSources lesson;
    static std::vector<Exercise> exercises;
    static CheckTarget target;
};

ShaderSources ExerciseCheckTest::lesson;
std::vector<Exercise> ExerciseCheckTest::exercises;
CheckTarget ExerciseCheckTest::target;

TEST_F(ExerciseCheckTest, EverySolutionPassesItsCheckAndTheLessonFailsIt)
{
    ASSERT_TRUE(lesson.read);
    ASSERT_GE(exercises.size(), 10u);
    glViewport(10, 20, 300, 200);
    const FrameResources before = scene;
    for (const Exercise& e : exercises) {
        SCOPED_TRACE(e.name);
        const GLuint solution = buildSolutionProgram(e, lesson);
        // A learner who typed the solution: a program of its own from the same text.
        const GLuint typed = buildSolutionProgram(e, lesson);
        ASSERT_NE(solution, 0u);
        ASSERT_NE(typed, 0u);
        EXPECT_TRUE(checkExercise(target, scene, meshes, typed, solution, e));
        EXPECT_EQ(target.comparison.shareOff, 0.0);

        EXPECT_FALSE(checkExercise(target, scene, meshes, program, solution, e))
            << checkLine(target.comparison, e.bound);
        // Not a stray pixel: the lesson is off by ten times what the bound lets through.
        EXPECT_GT(target.comparison.shareOff, 10 * e.bound);
        // The solution's frame is kept: the learner's next build is held against it alone.
        EXPECT_TRUE(checkAgainstSolution(target, scene, meshes, typed, e));
        glDeleteProgram(solution);
        glDeleteProgram(typed);
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 200}));
    glViewport(0, 0, 800, 600);  // the window's, which the next tests draw in
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(scene.programId, before.programId);
    EXPECT_EQ(scene.lightControls.on, before.lightControls.on);
    EXPECT_EQ(scene.lightControls.solo, before.lightControls.solo);
}

// The solution with one constant off, as a learner might type it, fails; the solution
// written another way, which rounds otherwise, passes.
TEST_F(ExerciseCheckTest, ANearMissFailsAndTheSameLightWrittenOtherwisePasses)
{
    struct Case {
        const char* exercise;
        const char* solutionText;
        const char* typed;
        bool passes;
    };
    const Case cases[] = {
        {"04-broader-highlight.json", "shininess * 0.5", "shininess * 0.6", false},
        {"08-wrapped-diffuse.json", "wrap = 0.5", "wrap = 0.4", false},
        {"09-toon-bands.json", "* 3.0) / 3.0", "* 3.0) / 3.3", false},
        {"10-rim-light.json", "vec3(0.4)", "vec3(0.3)", false},
        {"11-gamma-output.json", "1.0 / 2.2", "1.0 / 2.0", false},
        {"08-wrapped-diffuse.json", "(dot(n, l) + wrap) / (1.0 + wrap)",
         "(2.0 * dot(n, l) + 1.0) / 3.0", true},
        {"04-broader-highlight.json", "shininess * 0.5", "shininess / 2.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exercise) + ": " + c.typed);
        const Exercise& e = named(c.exercise);
        ShaderSources typedPair = lesson;
        ASSERT_TRUE(solutionFragment(e, lesson.fragment, typedPair.fragment));
        const size_t at = typedPair.fragment.find(c.solutionText);
        ASSERT_NE(at, std::string::npos);
        typedPair.fragment.replace(at, std::string(c.solutionText).size(), c.typed);
        ShaderLogs logs;
        const GLuint typed = buildPair(typedPair, logs);
        ASSERT_NE(typed, 0u);
        const GLuint solution = buildSolutionProgram(e, lesson);
        EXPECT_EQ(checkExercise(target, scene, meshes, typed, solution, e), c.passes)
            << checkLine(target.comparison, e.bound);
        glDeleteProgram(solution);
        glDeleteProgram(typed);
    }
}

// A near miss names the term it got wrong at the pixel most off, read from both programs as
// drawn; the learner who typed the solution is off nowhere.
TEST_F(ExerciseCheckTest, ANearMissNamesTheTermMostOff)
{
    struct Case {
        const char* exercise;
        const char* solutionText;
        const char* typed;
        const char* term;
    };
    const Case cases[] = {
        {"04-broader-highlight.json", "shininess * 0.5", "shininess * 0.6", "specular"},
        {"08-wrapped-diffuse.json", "wrap = 0.5", "wrap = 0.4", "diffuse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exercise) + ": " + c.typed);
        const Exercise& e = named(c.exercise);
        ShaderSources typedPair = lesson;
        ASSERT_TRUE(solutionFragment(e, lesson.fragment, typedPair.fragment));
        const GLuint typedRight = buildSolutionProgram(e, lesson);
        const size_t at = typedPair.fragment.find(c.solutionText);
        ASSERT_NE(at, std::string::npos);
        typedPair.fragment.replace(at, std::string(c.solutionText).size(), c.typed);
        ShaderLogs logs;
        const GLuint typed = buildPair(typedPair, logs);
        const GLuint solution = buildSolutionProgram(e, lesson);
        ASSERT_NE(typed, 0u);
        ASSERT_NE(solution, 0u);
        ASSERT_FALSE(checkExercise(target, scene, meshes, typed, solution, e));
        const int x = target.comparison.worstX, y = target.comparison.worstY;

        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 2, 3, 4);
        const TermPixels off =
            drawTermPixels(target, scene, meshes, typed, solution, e.state, x, y);
        const std::string line = worstTermLine(off, x, y);
        const std::regex expected("Most off at pixel \\(" + std::to_string(x) + ", " +
                                  std::to_string(y) + "\\): your " + c.term +
                                  " here is (\\d\\.\\d\\d), the target's (\\d\\.\\d\\d)");
        std::smatch found;
        ASSERT_TRUE(std::regex_match(line, found, expected)) << line;
        EXPECT_NE(found[1], found[2]);
        // The clip asked of the caller stands.
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{1, 2, 3, 4}));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        glDisable(GL_SCISSOR_TEST);

        const TermPixels right =
            drawTermPixels(target, scene, meshes, typedRight, solution, e.state, x, y);
        EXPECT_EQ(right.learner, right.target);
        EXPECT_EQ(right.learner, off.target) << "the same pixel of the same program";
        glDeleteProgram(solution);
        glDeleteProgram(typed);
        glDeleteProgram(typedRight);
    }
}

// A solution that does not fit the lesson builds nothing; one that does not compile is
// reported as a rebuild's is, and builds nothing either.
TEST_F(ExerciseCheckTest, ASolutionThatDoesNotBuildGivesNoProgram)
{
    Exercise e = named("02-diffuse-only.json");
    e.solution = {{100000, 1, {"x"}}};
    {
        ConsoleCapture console;
        EXPECT_EQ(buildSolutionProgram(e, lesson), 0u);
        EXPECT_EQ(console.text(), "");
    }
    e.solution = {{0, 0, {"not glsl"}}};
    ConsoleCapture console;
    EXPECT_EQ(buildSolutionProgram(e, lesson), 0u);
    EXPECT_NE(console.text().find("ERROR::SHADER_COMPILATION_ERROR of type: FRAGMENT"),
              std::string::npos)
        << console.text();
}

}  // namespace
