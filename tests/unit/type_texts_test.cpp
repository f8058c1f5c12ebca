// The rendering types' own texts against the lesson they explain: every function they name
// is one the fragment shader defines, found as the page's links find it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gpu/shader_text.h"
#include "lighting/type_texts.h"

namespace {

const char fixture[] = R"(#version 330 core
// diffuseTerm(n, l) in a comment
float diffuseTerm(vec3 n, vec3 l);
struct Surface {
    vec3 diffuse;
};
float diffuseTerm(vec3 n, vec3 l)
{
    return max(dot(n, l), 0.0);
}
/* vec3 rollOff(vec3 c)
*/
Lighting
lightSurface(Surface s) { return Lighting(s.diffuse); }
vec3 rollOff (vec3 c) { return c; }
void main()
{
    float spot = diffuseTerm(n, l);
}
)";

TEST(TypeTexts, FunctionLineFindsDefinitionsOnly)
{
    struct Case {
        const char* name;
        int line;
    } cases[] = {
        {"diffuseTerm", 7},   // not its prototype on line 3 or the comment on line 2
        {"rollOff", 15},      // a space before the parenthesis; not in the block comment
        {"main", 16},         //
        {"diffuse", 0},       // a member, and a prefix of diffuseTerm
        {"spot", 0},          // a variable inside a body
        {"lightSurface", 0},  // its type on the line above
        {"Surface", 0},       // a struct
    };
    for (const Case& c : cases)
        EXPECT_EQ(functionLine(fixture, c.name), c.line) << c.name;
}

std::string lessonFragment()
{
    std::ifstream file(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(TypeTexts, EveryNamedFunctionIsOneTheLessonDefines)
{
    const std::string lesson = lessonFragment();
    ASSERT_FALSE(lesson.empty());
    for (int type = 1; type <= typeTextCount; ++type) {
        const TypeText& text = typeText(type);
        SCOPED_TRACE("type " + std::to_string(type));
        EXPECT_EQ(text.type, type);
        EXPECT_GT(text.termCount, 0);
        for (int t = 0; t < text.termCount; ++t)
            for (int f = 0; f < text.terms[t].functionCount; ++f)
                EXPECT_NE(functionLine(lesson, text.terms[t].functions[f]), 0)
                    << text.terms[t].functions[f] << " is no function of the fragment shader";
    }
}

TEST(TypeTexts, PhongsTypesAreNamedAndWrittenAsTheTextbookWritesThem)
{
    EXPECT_STREQ(typeText(7).name, "Phong");
    EXPECT_STREQ(typeText(8).name, "Blinn-Phong");
    EXPECT_STREQ(typeText(7).equation, "I = ka La + kd max(n.l, 0) Ld + ks max(r.v, 0)^a Ls");
    for (int type : {1, 4, 9, 12})
        EXPECT_STREQ(typeText(type).name, "") << type;
    // Out of range, the first type's text rather than past the table.
    EXPECT_EQ(typeText(0).type, 1);
    EXPECT_EQ(typeText(13).type, 1);
}

}  // namespace
