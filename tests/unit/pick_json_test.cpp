// The breakdown as the page reads it: every function a row names is one the lesson's fragment
// shader defines, so that each link finds its line; the rows follow the pixel's kind and the
// type's highlight; the colours and the line for a pair that drew otherwise as the console
// has them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/pick_json.h"
#include "gpu/shader_text.h"

namespace {

std::string lessonFragment()
{
    std::ifstream file(QUORVALIGHT_ASSETS_DIR "/Quorvalight_Multiple_Lights_Shader.fs");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

Breakdown litPixel(int renderingType)
{
    Breakdown b{};
    b.px = 400;
    b.py = 299;
    b.kind = PixelKind::lit;
    b.renderingType = renderingType;
    b.mapsShown = renderingType >= 9;
    b.highlight = renderingType >= 8 ? Highlight::blinnPhong : Highlight::phong;
    b.surface.shininess = 32;
    b.colour = {0.8f, 0.4f, 0.2f};
    for (LightRow& row : b.rows) {
        row.type = 4;
        row.specularDot = 1;
        row.specular = 1;
    }
    return b;
}

// The names in every "functions" list.
std::set<std::string> functionNames(const std::string& json)
{
    std::set<std::string> names;
    const std::regex list("\"functions\":\\[([^\\]]*)\\]"), name("\"(\\w+)\"");
    for (auto l = std::sregex_iterator(json.begin(), json.end(), list); l != std::sregex_iterator();
         ++l) {
        const std::string inside = (*l)[1];
        for (auto n = std::sregex_iterator(inside.begin(), inside.end(), name);
             n != std::sregex_iterator(); ++n)
            names.insert((*n)[1]);
    }
    return names;
}

TEST(PickJson, EveryFunctionARowNamesIsOneTheLessonDefines)
{
    const std::string lesson = lessonFragment();
    ASSERT_FALSE(lesson.empty());
    std::set<std::string> all;
    for (int type : {7, 8, 10, 11, 12}) {
        const std::set<std::string> names =
            functionNames(breakdownJson(litPixel(type), {0, 0, 0}, 0));
        all.insert(names.begin(), names.end());
    }
    Breakdown marker{};
    marker.kind = PixelKind::marker;
    const std::set<std::string> markerNames = functionNames(breakdownJson(marker, {0, 0, 0}, 0));
    all.insert(markerNames.begin(), markerNames.end());
    for (const char* expected : {"attenuation", "softCone", "hardCone", "diffuseTerm", "phongTerm",
                                 "blinnPhongTerm", "rollOff", "markerColor", "tangentFrame"})
        EXPECT_EQ(all.count(expected), 1u) << expected;
    for (const std::string& name : all)
        EXPECT_NE(functionLine(lesson, name.c_str()), 0) << name << " is no function of the lesson";
}

TEST(PickJson, RowsFollowTheKindAndTheHighlight)
{
    const struct {
        Breakdown b;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {litPixel(7),
         {"\"kind\":\"lit\"", "{\"name\":\"r.v\"", "{\"name\":\"phongTerm\"", "\"specular\":{",
          "angle r, v"},
         {"n.h", "blinnPhongTerm", "picture1"}},
        {litPixel(12),
         {"{\"name\":\"n.h\"", "{\"name\":\"blinnPhongTerm\"", "{\"name\":\"picture1\"",
          "\"functions\":[\"tangentFrame\"]", "angle n, h"},
         {"\"r.v\"", "phongTerm\""}},
        {Breakdown{},
         {"\"kind\":\"background\"", "\"surface\":[]", "\"lights\":[]", "\"results\":[]",
          "the background: the theme's clear colour"},
         {"\"specular\"", "\"marks\""}},
    };
    for (const auto& c : cases) {
        const std::string json = breakdownJson(c.b, {0, 0, 0}, 0);
        for (const char* text : c.present)
            EXPECT_NE(json.find(text), std::string::npos) << text << " in " << json;
        for (const char* text : c.absent)
            EXPECT_EQ(json.find(text), std::string::npos) << text << " in " << json;
    }
}

TEST(PickJson, TheColoursAndTheLineOfAPairThatDrewOtherwise)
{
    const Breakdown b = litPixel(7);  // (204, 102, 51)
    const std::string agrees = breakdownJson(b, {205, 101, 52}, 0);
    EXPECT_NE(agrees.find("\"lesson\":[204,102,51],\"drawn\":[205,101,52],\"otherwise\":\"\""),
              std::string::npos)
        << agrees;
    const std::string otherwise = breakdownJson(b, {255, 0, 255}, 3);
    EXPECT_NE(otherwise.find("\"otherwise\":\"The pair drew (255, 0, 255) here; the lesson's "
                             "terms give (204, 102, 51).\",\"chosenLight\":3"),
              std::string::npos)
        << otherwise;
}

}  // namespace
