// The block under a rendering type's `Type N` mark, on a small pair of our own and on the
// lesson's fragment shader, whose marks the page and the panel show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gpu/shader_text.h"

namespace {

const char fixture[] = R"(#version 330 core
// Twelve types:
//   Type 1   the colours        Type 2  a picture
uniform int renderingType;
// Type 10 is not type 1.
void main()
{
    // Type 1: the colours.
    if (renderingType == 1) {
        color = vertexColor;
    }
    // Type 2: a picture.
    color = picture;

    // Type 3's term.
    // Type 4, which shares it.
    float x = 1.0;
    // a plain comment
    x *= 2.0;
    // Types 5 to 6 stop it.
    // Type 99999999999 is nobody's.
}
)";

TEST(TypeBlock, RunsFromTheMarkThroughItsCodeToABlankLineOrTheNextMark)
{
    struct Case {
        int type;
        int first, last;
    } cases[] = {
        {1, 8, 11},   // not the opening comment's list, and not "Type 10"
        {10, 5, 7},   // its code reaches the next comment that names a type
        {2, 12, 13},  // up to the blank line
        {3, 15, 19},  // the comments under the mark, then the code and its plain comments
        {4, 16, 19}, {5, 0, 0},  // "Types" names no one type
        {12, 0, 0},
    };
    for (const Case& c : cases) {
        LineSpan span = typeBlockLines(fixture, c.type);
        EXPECT_EQ(span.first, c.first) << "type " << c.type;
        EXPECT_EQ(span.last, c.last) << "type " << c.type;
    }
    EXPECT_EQ(typeBlockLines("", 1).first, 0);
}

TEST(TypeBlock, EveryTypeOfTheLessonHasABlockUnderItsOwnMark)
{
    std::ifstream file(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 100u);
    for (int type = 1; type <= 12; ++type) {
        LineSpan span = typeBlockLines(text.str(), type);
        SCOPED_TRACE("type " + std::to_string(type));
        ASSERT_GT(span.first, 10);
        ASSERT_GE(span.last, span.first);
        ASSERT_LE(span.last, static_cast<int>(lines.size()));
        EXPECT_NE(lines[span.first - 1].find("Type " + std::to_string(type)), std::string::npos)
            << lines[span.first - 1];
        // Something under the mark besides comments.
        bool code = false;
        for (int n = span.first; n <= span.last; ++n)
            code |= lines[n - 1].find("//") == std::string::npos && !lines[n - 1].empty();
        EXPECT_TRUE(code);
    }
}

}  // namespace
