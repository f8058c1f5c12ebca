// A rendering type's code as the fragment shader's own structure gives it: its block under
// the `Type N:` mark and the lines of its case it shares, on small texts of our own, on the
// lesson's fragment shader and on edited copies of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "gpu/shader_text.h"

namespace {

const char fixture[] = R"(#version 330 core
// Twelve types:
//   Type 1   the colours        Type 2  a picture
uniform int renderingType;
void main()
{
    /* Type 2: not a mark in a block comment { */
    switch (renderingType)
    {
    case 1:
        // Type 1: the colours, no braces.
        color = vertexColor;

        break;
    case 2: case 3: {
        // Types 2 and 3 share this.
        float x = 1.0;
        if (renderingType == 2) {
            // Type 2: a picture.
            if (x > 0.5) {
                x = 2.0;
            }
        } else {
            // Type 3: its own line
            // Type 3 in words, still its comment.
            x = 3.0;
        }
        color = vec3(x);
        break;
    }
    case 4:
        color = vec3(4.0);  // Type 4: a mark only on its own line
        break;
    case 5: case 6:
        // Type 5: two in one scope
        color = vec3(5.0);
        // Type 6: the second
        color = vec3(6.0);
        break;
    }
}
)";

struct Shared {
    int first, last;
};

TEST(TypeBlock, OwnLinesRunFromTheMarkToTheNextMarkOrTheCloseOfTheirScope)
{
    struct Case {
        int type;
        int first, last;
        std::vector<Shared> shared;
    } cases[] = {
        {1, 11, 14, {}},                    // to the break, the blank line inside
        {2, 19, 22, {{16, 17}, {28, 29}}},  // its nested braces, not the else
        {3, 24, 26, {{16, 17}, {28, 29}}},  // a plain comment under the mark is its own
        {4, 0, 0, {}},                      // no mark of its own
        {5, 35, 36, {}},                    // up to the next mark
        {6, 37, 39, {}},                    // the break after the last mark is its own
        {7, 0, 0, {}},                      // no case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        TypeBlock block = typeBlock(fixture, c.type);
        EXPECT_EQ(block.own.first, c.first);
        EXPECT_EQ(block.own.last, c.last);
        ASSERT_EQ(block.shared.size(), c.shared.size());
        for (size_t i = 0; i < c.shared.size(); ++i) {
            EXPECT_EQ(block.shared[i].first, c.shared[i].first);
            EXPECT_EQ(block.shared[i].last, c.shared[i].last);
        }
        EXPECT_EQ(typeBlockLines(fixture, c.type).first, c.first);
    }
    for (const char* text : {"", "// Type 1: no switch\ncolor = c;\n", "switch (renderingType) {"})
        EXPECT_EQ(typeBlockLines(text, 1).first, 0) << text;
}

std::string lessonFragment()
{
    std::ifstream file(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(std::min(line.find_first_not_of(' '), line.size())));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The block's own lines and its shared lines, as text.
struct BlockText {
    std::vector<std::string> own, shared;
};

BlockText blockText(const std::string& text, int type)
{
    const std::vector<std::string> lines = splitLines(text);
    const TypeBlock block = typeBlock(text, type);
    BlockText result;
    for (int n = block.own.first; n && n <= block.own.last; ++n)
        result.own.push_back(lines[n - 1]);
    for (const LineSpan& span : block.shared)
        for (int n = span.first; n <= span.last; ++n)
            result.shared.push_back(lines[n - 1]);
    return result;
}

bool holds(const std::vector<std::string>& lines, const std::string& start)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.compare(0, start.size(), start) == 0;
    });
}

TEST(TypeBlock, EachTypeOfTheLessonIsItsBranchAndSharesItsCasesSetUpAndLighting)
{
    const std::string lesson = lessonFragment();
    struct Case {
        int type;
        const char* lastOwn;                  // the block's last line starts so
        std::vector<const char*> sharedHeld;  // lines among the shared ones
    } cases[] = {
        {1, "break;", {}},
        {2, "break;", {}},
        {3, "break;", {}},
        {4, "color = rollOff(lit.ambient);", {"int highlight", "Lighting lit", "break;"}},
        {5, "color = rollOff(lit.diffuse);", {"// Types 4 to 8", "Lighting lit"}},
        {6, "color = rollOff(lit.specular);", {"Lighting lit"}},
        {7, "color = rollOff(lit.ambient", {"int highlight", "Lighting lit", "break;"}},
        {8, "color = rollOff(lit.ambient", {"int highlight", "Lighting lit", "break;"}},
        {9, "s.specular *= specularMap1;", {"Surface s", "Lighting lit", "color = rollOff"}},
        {10, "s.normal =", {"Surface s", "Lighting lit", "color = rollOff"}},
        {11, "s.normal =", {"Lighting lit = lightSurface(s, v, BLINN_PHONG);", "break;"}},
        {12, "s.normal =", {"// Types 9 to 12", "Lighting lit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const BlockText block = blockText(lesson, c.type);
        ASSERT_FALSE(block.own.empty());
        EXPECT_EQ(block.own.front().find("// Type " + std::to_string(c.type) + ":"), 0u)
            << block.own.front();
        EXPECT_EQ(block.own.back().find(c.lastOwn), 0u) << block.own.back();
        // Nothing of the next branch or case: no other mark, no label, no brace line.
        for (size_t i = 1; i < block.own.size(); ++i) {
            EXPECT_EQ(block.own[i].find("// Type"), std::string::npos) << block.own[i];
            EXPECT_NE(block.own[i].front(), '}') << block.own[i];
            EXPECT_EQ(block.own[i].find("case "), std::string::npos) << block.own[i];
        }
        for (const char* line : c.sharedHeld)
            EXPECT_TRUE(holds(block.shared, line)) << line;
        EXPECT_FALSE(holds(block.shared, "case ") || holds(block.shared, "} else") ||
                     holds(block.shared, "// Type "));
    }
}

TEST(TypeBlock, EditedCopiesOfTheLessonKeepEachTypesLines)
{
    const std::string lesson = lessonFragment();
    std::vector<std::string> lines = splitLines(lesson);

    // A line above the opening comment, which lists every type.
    std::vector<std::string> above = lines;
    above.insert(above.begin(), "// my notes on Type 7 and Type 8");
    // Cases 1 and 2 swapped, and the case of types 4 to 8 put after that of 9 to 12.
    std::vector<std::string> reordered = lines;
    auto at = [&](const std::string& start) {
        return std::find_if(reordered.begin(), reordered.end(), [&](const std::string& l) {
            return l.compare(0, start.size(), start) == 0;
        });
    };
    std::rotate(at("case 1: {"), at("case 2: {"), at("case 3: {"));
    // The switch closes on the line before FragColor's.
    std::rotate(at("case 4:"), at("case 9:"), at("FragColor = vec4(color") - 1);
    ASSERT_EQ(reordered.size(), lines.size());
    ASSERT_NE(joinLines(reordered), joinLines(lines));

    for (int type = 1; type <= 12; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const BlockText original = blockText(lesson, type);
        const TypeBlock shifted = typeBlock(joinLines(above), type);
        EXPECT_EQ(shifted.own.first, typeBlock(lesson, type).own.first + 1);
        EXPECT_EQ(blockText(joinLines(above), type).own, original.own);
        EXPECT_EQ(blockText(joinLines(reordered), type).own, original.own);
        EXPECT_EQ(blockText(joinLines(reordered), type).shared, original.shared);
    }
}

}  // namespace
