// The exercise files as plain data: the page's hunks laid over a text, the files refused with
// their one line, the frames compared, and the project's own exercises read whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "exercises/exercise.h"
#include "exercises/frame_compare.h"
#include "gpu/lesson_files.h"
#include "gpu/shader_text.h"

namespace {

std::vector<LineHunk> hunksOf(const std::string& json)
{
    JsonValue value;
    EXPECT_EQ(readJson(json, value), "") << json;
    std::vector<LineHunk> hunks;
    EXPECT_EQ(readLineHunks(value, hunks), "") << json;
    return hunks;
}

std::string hunksText(const std::vector<LineHunk>& hunks)
{
    std::string text;
    for (const LineHunk& h : hunks) {
        text += "[" + std::to_string(h.first) + "," + std::to_string(h.taken) + ",";
        for (const std::string& line : h.put)
            text += "\"" + line + "\"";
        text += "]";
    }
    return text;
}

// Texts before and after an edit, and the hunks the page's lineHunks (web/page/address.js)
// wrote for them, taken from the page as it stands: laid over the text before, and made
// here from the two texts as the page makes them (the desktop's timeline).
TEST(LineHunks, LayTheHunksThePageWrites)
{
    struct Case {
        std::string before, hunks, after;
    };
    const Case cases[] = {
        {"a\nb\nc\n", R"([[1,1,["B"]]])", "a\nB\nc\n"},
        {"a\nb\nc\n", R"([[0,0,["new"]]])", "new\na\nb\nc\n"},
        {"a\nb\nc\n", R"([[2,1,[]]])", "a\nb\n"},
        {"a\nb\nc\nd\ne", R"([[1,1,["x"]],[4,1,["y","z"]]])", "a\nx\nc\nd\ny\nz"},
        {"a\nb", R"([[0,2,[""]]])", ""},
        {"", R"([[0,1,["one","two"]]])", "one\ntwo"},
        {"a\nb\nc\nd", R"([[1,1,[]],[4,0,["e"]]])", "a\nc\nd\ne"},
        {"a\nb\nc\nd", R"([[0,0,["c"]],[2,1,[]]])", "c\na\nb\nd"},
        // Two runs as long: a line is put in before one is taken out.
        {"a\nb", R"([[0,0,["b"]],[1,1,[]]])", "b\na"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(applyLineHunks(c.before, hunksOf(c.hunks), out)) << c.hunks;
        EXPECT_EQ(out, c.after) << c.hunks;
        EXPECT_EQ(hunksText(lineHunks(c.before, c.after)), hunksText(hunksOf(c.hunks))) << c.hunks;
    }
    EXPECT_TRUE(lineHunks("a\nb", "a\nb").empty());
}

// What the page's applyHunks refuses is refused here too, the text left as it was.
TEST(LineHunks, RefuseHunksThatDoNotFit)
{
    for (const char* hunks : {R"([[3,1,["x"]]])", R"([[1,1,["x"]],[0,1,["y"]]])",
                              R"([[0,2,["x"]],[1,1,["y"]]])", R"([[2,2,[]]])"}) {
        std::string out = "untouched";
        EXPECT_FALSE(applyLineHunks("a\nb\nc", hunksOf(hunks), out)) << hunks;
        EXPECT_EQ(out, "untouched");
    }
}

const char* const validExercise = R"({
  "title": "T", "goal": "G",
  "state": {"type": 7, "mesh": "sphere", "material": "table", "light0": 3, "on": [0, 2],
            "solo": 2, "clock": 2.5},
  "solution": [[1, 1, ["x"]]], "bound": 0.01, "hints": ["one", "two \u00e9"]
})";

TEST(ExerciseFile, ReadsEveryEntry)
{
    Exercise e;
    ASSERT_EQ(readExercise("ok.json", validExercise, e), "");
    EXPECT_EQ(e.name, "ok.json");
    EXPECT_EQ(e.title, "T");
    EXPECT_EQ(e.goal, "G");
    EXPECT_EQ(e.state.renderingType, 7);
    EXPECT_EQ(e.state.meshToggle, 2);
    EXPECT_EQ(e.state.materialToggle, 1);
    EXPECT_EQ(e.state.selectedLightType, 3);
    EXPECT_EQ(e.state.on,
              (std::array<bool, lightCount>{true, false, true, false, false, false, false}));
    EXPECT_EQ(e.state.solo, 2);
    EXPECT_EQ(e.state.clock, 2.5);
    ASSERT_EQ(e.solution.size(), 1u);
    EXPECT_EQ(e.solution[0].put, std::vector<std::string>{"x"});
    EXPECT_EQ(e.bound, 0.01);
    EXPECT_EQ(e.hints, (std::vector<std::string>{"one", "two \xc3\xa9"}));

    const FrameSettings s = exerciseSettings(e.state);
    EXPECT_EQ(s.renderingType, 7);
    EXPECT_EQ(s.meshToggle, 2);
    EXPECT_EQ(s.materialToggle, 1);
    EXPECT_EQ(s.selectedLightType, 3);
}

// Each case changes the valid file by one fault; the line names the file and the fault.
TEST(ExerciseFile, RefusesAMalformedFileWithOneLine)
{
    const std::string state =
        R"("state": {"type": 7, "mesh": "cube", "material": "one", "clock": 1})";
    const std::string rest = R"("solution": [[1, 1, ["x"]]], "bound": 0.01, "hints": ["a", "b"])";
    auto file = [&](const std::string& head, const std::string& st, const std::string& tail) {
        return "{" + head + st + ", " + tail + "}";
    };
    const std::string ok = R"("title": "T", "goal": "G", )";
    struct Case {
        std::string text, fault;
    };
    const Case cases[] = {
        {"", "not JSON, line 1: the text ends where a value was expected"},
        {"{\"title\": \"T\",\n \"goal\" \"G\"}", "not JSON, line 2: expected ':'"},
        {file(ok, state, rest) + " x", "not JSON, line 1: more after the value"},
        {"{\"title\": \"a\nb\"}", "not JSON, line 1: a control character inside a string"},
        {std::string(40, '[') + std::string(40, ']'), "not JSON, line 1: nested deeper than 32"},
        {R"({"title": "T", "title": "U"})", "not JSON, line 1: \"title\" given twice"},
        // What the file holds is shown in the line with its control characters as '?'.
        {std::string("{\"title\": \"T\\\0\"}", 16), "not JSON, line 1: an unknown escape \\?"},
        {R"({"a\n\u001b[2J": 1, "a\n\u001b[2J": 2})", "not JSON, line 1: \"a??[2J\" given twice"},
        {"[1]", "it is not a JSON object"},
        {file(R"("goal": "G", )", state, rest), "it has no \"title\""},
        {file(ok, state, rest + R"(, "answer": 1)"), "an unknown entry \"answer\""},
        {file(ok, state, rest + R"(, "an\r\u007fswer": 1)"), "an unknown entry \"an??swer\""},
        {file(R"("title": "", "goal": "G", )", state, rest), "\"title\" is not a text"},
        {file(ok, R"("state": 7)", rest), "\"state\" is not an object"},
        {file(ok, R"("state": {"type": 7, "mesh": "cube", "material": "one"})", rest),
         "\"state\" has no \"clock\""},
        {file(ok, R"("state": {"type": 13, "mesh": "cube", "material": "one", "clock": 1})", rest),
         "\"type\" is not 1 to 12"},
        {file(ok, R"("state": {"type": 7.5, "mesh": "cube", "material": "one", "clock": 1})", rest),
         "\"type\" is not 1 to 12"},
        {file(ok, R"("state": {"type": 7, "mesh": "torus", "material": "one", "clock": 1})", rest),
         "\"mesh\" is not quad, cube or sphere"},
        {file(ok, R"("state": {"type": 7, "mesh": "cube", "material": 1, "clock": 1})", rest),
         "\"material\" is not one or table"},
        {file(ok, R"("state": {"type": 7, "mesh": "cube", "material": "one", "clock": -1})", rest),
         "\"clock\" is not 0 to 86400 seconds"},
        {file(ok,
              R"("state": {"type": 7, "mesh": "cube", "material": "one", "clock": 1, "on": [7]})",
              rest),
         "\"on\" holds a light that is not 0 to 6"},
        {file(ok,
              R"("state": {"type": 7, "mesh": "cube", "material": "one", "clock": 1, "zoom": 2})",
              rest),
         "an unknown entry \"zoom\" in \"state\""},
        {file(ok, state, R"("solution": [[1, 1]], "bound": 0.01, "hints": ["a", "b"])"),
         "\"solution\": hunk 1 is not [first line, lines taken out, lines put in]"},
        {file(ok, state, R"("solution": [[-1, 1, []]], "bound": 0.01, "hints": ["a", "b"])"),
         "\"solution\": hunk 1 has a line number that is not a whole number from 0"},
        {file(ok, state, R"("solution": [[1, 1, [2]]], "bound": 0.01, "hints": ["a", "b"])"),
         "\"solution\": hunk 1 puts in a line that is not a string"},
        {file(ok, state, R"("solution": [], "bound": 0.01, "hints": ["a", "b"])"),
         "\"solution\" changes no line"},
        {file(ok, state, R"("solution": [[1, 1, []]], "bound": 1, "hints": ["a", "b"])"),
         "\"bound\" is not a share of the pixels from 0 to below 1"},
        {file(ok, state, R"("solution": [[1, 1, []]], "bound": 0.01, "hints": ["a"])"),
         "\"hints\" is not a list of two or three"},
        {file(ok, state, R"("solution": [[1, 1, []]], "bound": 0.01, "hints": ["a", ""])"),
         "\"hints\" holds something that is not a text"},
    };
    for (const Case& c : cases) {
        Exercise e;
        e.title = "left over";
        EXPECT_EQ(readExercise("bad.json", c.text, e), "Exercise bad.json refused: " + c.fault)
            << c.text;
        EXPECT_EQ(e.title, "") << "a refused file leaves no half-read exercise";
        EXPECT_EQ(e.name, "bad.json");
    }
    Exercise e;
    EXPECT_EQ(readExercise("a\nb.json", "[1]", e),
              "Exercise a?b.json refused: it is not a JSON object");
}

TEST(ExerciseFile, ReadsAFolderAndLeavesOutWhatItRefuses)
{
    const std::string folder = testing::TempDir() + "exercise_folder";
    std::remove((folder + "/a.json").c_str());
    std::remove((folder + "/b.json").c_str());
    std::remove((folder + "/notes.txt").c_str());
    std::remove(folder.c_str());
    ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
    std::ofstream(folder + "/a.json") << validExercise;
    std::ofstream(folder + "/b.json") << "{";
    std::ofstream(folder + "/notes.txt") << "not an exercise";
    std::vector<std::string> refusals;
    std::vector<Exercise> read = readExerciseFolder(folder, refusals);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "a.json");
    EXPECT_EQ(refusals,
              std::vector<std::string>{
                  "Exercise b.json refused: not JSON, line 1: expected a name in quotes"});

    Exercise e;
    EXPECT_EQ(readExerciseFile(folder + "/none.json", e),
              "Exercise none.json refused: it is not a regular file");
    std::ofstream(folder + "/b.json") << std::string(64 * 1024, ' ') << validExercise;
    EXPECT_EQ(readExerciseFile(folder + "/b.json", e),
              "Exercise b.json refused: it is larger than 64 KiB");
}

TEST(FrameCompare, CountsThePixelsPastTheToleranceAndMapsThem)
{
    // Four pixels: the same, off by the tolerance (the same pixel), off by 10 in green, and
    // off by 200 in alpha alone, which is not compared.
    const std::vector<unsigned char> a = {10, 10, 10, 255, 10, 10, 10, 255,
                                          10, 10, 10, 255, 10, 10, 10, 255};
    const std::vector<unsigned char> b = {10, 10, 10, 255, 14, 10, 6,  255,
                                          10, 20, 10, 255, 10, 10, 10, 55};
    FrameComparison c;
    compareFrames(a, b, 2, 2, c);
    EXPECT_EQ(c.difference, (std::vector<unsigned char>{0, 4, 10, 0}));
    EXPECT_DOUBLE_EQ(c.shareOff, 0.25);
    EXPECT_DOUBLE_EQ(c.meanError, 14.0 / 255.0 / 4.0);
    EXPECT_EQ(c.worstX, 0);
    EXPECT_EQ(c.worstY, 1);
    EXPECT_TRUE(comparisonPasses(c, 0.25));
    EXPECT_FALSE(comparisonPasses(c, 0.2));
    EXPECT_EQ(checkLine(c, 0.25),
              "Check passed: 25.00% of the pixels differ (25.00% may), mean error 1.37%");
    EXPECT_EQ(checkLine(c, 0.001),
              "Check not passed: 25.00% of the pixels differ (0.10% may), mean error 1.37%");
}

// The project's own exercises: every one reads, its solution fits the lesson, and its last
// hint names a function the lesson's fragment shader defines.
TEST(ExerciseFile, TheLessonsExercisesReadAndFit)
{
    std::vector<std::string> refusals;
    const std::vector<Exercise> exercises =
        readExerciseFolder(QUORVALIGHT_ASSETS_DIR "/exercises", refusals);
    EXPECT_EQ(refusals, std::vector<std::string>{});
    EXPECT_GE(exercises.size(), 10u);
    std::string lesson;
    ASSERT_EQ(
        readShaderFile(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs", lesson),
        "");
    const std::regex defined(R"(\n(?:float|vec3|vec4|void|mat3|Lighting|Surface) (\w+)\()");
    for (const Exercise& e : exercises) {
        std::string fragment;
        EXPECT_TRUE(solutionFragment(e, lesson, fragment)) << e.name;
        EXPECT_NE(fragment, lesson) << e.name;
        bool named = false;
        for (std::sregex_iterator it(fragment.begin(), fragment.end(), defined), end; it != end;
             ++it)
            named = named || e.hints.back().find((*it)[1].str()) != std::string::npos;
        EXPECT_TRUE(named) << e.name << "'s last hint names no function of the shader";
    }
}

}  // namespace
