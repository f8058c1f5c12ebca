// What a check shows beyond its line, as plain data: the map's colours, the line naming the
// term most off, and the solution written out as a diff of the lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/difference_map.h"
#include "exercises/solution_diff.h"
#include "exercises/worst_term.h"
#include "gpu/lesson_files.h"
#include "gpu/shader_text.h"

namespace {

// Rows from the bottom in, rows from the top out; the tolerance's pixels clear, the rest
// the redder and the more opaque the larger the difference.
TEST(DifferenceMap, ClearWhereTheSameAndRedderWhereFurtherOff)
{
    FrameComparison c;
    c.width = 3;
    c.height = 2;
    // The bottom row, then the top one.
    c.difference = {0, pixelTolerance, pixelTolerance + 1, 20, 64, 255};
    std::vector<unsigned char> rgba;
    differenceColours(c, rgba);
    ASSERT_EQ(rgba.size(), 24u);
    auto at = [&](int x, int yFromTop) { return &rgba[4 * (yFromTop * 3 + x)]; };
    for (int x : {0, 1})
        EXPECT_EQ(at(x, 1)[3], 0) << "pixel " << x << " is within the tolerance";
    const unsigned char* least = at(2, 1);
    const unsigned char* some = at(0, 0);
    const unsigned char* most = at(1, 0);
    EXPECT_GT(least[3], 0);
    EXPECT_EQ(least[0], 255);
    EXPECT_GT(least[1], some[1]);
    EXPECT_LT(least[3], some[3]);
    EXPECT_LT(some[3], most[3]);
    EXPECT_EQ(most[1], 0);
    EXPECT_EQ(std::vector<unsigned char>(at(2, 0), at(2, 0) + 4),
              std::vector<unsigned char>(most, most + 4))
        << "a quarter of the range or more is as red as the map goes";
}

TEST(WorstTerm, NamesTheTermWhoseChannelDiffersMost)
{
    TermPixels p{};
    p.learner = {{{10, 10, 10}, {100, 120, 90}, {30, 31, 30}}};
    p.target = {{{10, 10, 10}, {110, 140, 90}, {30, 79, 31}}};
    EXPECT_EQ(worstTermLine(p, 412, 230),
              "Most off at pixel (412, 230): your specular here is 0.12, the target's 0.31");
    p.target[0][2] = 200;
    EXPECT_EQ(worstTermLine(p, 0, 5),
              "Most off at pixel (0, 5): your ambient here is 0.04, the target's 0.78");
    // Within the tolerance every term is the target's: it is their sum that is not.
    p.target = p.learner;
    p.target[1][0] += pixelTolerance;
    EXPECT_EQ(worstTermLine(p, 7, 8),
              "Most off at pixel (7, 8): your ambient, diffuse and specular here are the "
              "target's; they are put together otherwise");
}

TEST(SolutionDiff, WritesEachHunkAsItsLinesTakenOutAndPutIn)
{
    Exercise e{};
    e.solution = {{0, 1, {"A"}}, {2, 0, {"x", "y"}}, {3, 2, {}}};
    std::string text = "untouched";
    ASSERT_TRUE(solutionDiffText(e, "a\nb\nc\nd\ne", text));
    EXPECT_EQ(text, "At line 1:\n-a\n+A\nAt line 3:\n+x\n+y\nAt line 4:\n-d\n-e\n");

    // Hunks that do not fit the lesson, as the page refuses them, leave the text.
    text = "untouched";
    for (const std::vector<LineHunk>& hunks :
         {std::vector<LineHunk>{{9, 1, {"z"}}}, std::vector<LineHunk>{{2, 1, {}}, {1, 1, {}}}}) {
        e.solution = hunks;
        EXPECT_FALSE(solutionDiffText(e, "a\nb\nc", text));
        EXPECT_EQ(text, "untouched");
    }
}

TEST(SolutionDiff, AnExerciseAgainstTheLesson)
{
    const ShaderSources lesson = readShaderSources(
        QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.vs",
        QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs", std::cout);
    ASSERT_TRUE(lesson.read);
    Exercise e;
    ASSERT_EQ(readExerciseFile(QUORVALIGHT_ASSETS_DIR "/exercises/01-ambient-only.json", e), "");
    std::string text;
    ASSERT_TRUE(solutionDiffText(e, lesson.fragment, text));
    EXPECT_EQ(text, "At line 329:\n"
                    "-            color = rollOff(lit.ambient + lit.diffuse + lit.specular);\n"
                    "+            color = rollOff(lit.ambient);\n");
}

}  // namespace
