// The breakdown's rows in the desktop panel's order and words (app/inspect_panel.cpp).
#include "app/pick_json.h"

#include <cstdio>
#include <initializer_list>

#include "app/number_text.h"
#include "app/scene_values.h"
#include "lighting/curve_marks.h"
#include "lighting/pick_vectors.h"

namespace {

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string numberText(float v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%.3f", double(v));
    return text;
}

std::string vectorText(Vec3 v, const char* format = "%.3f %.3f %.3f")
{
    char text[64];
    std::snprintf(text, sizeof text, format, double(v.x), double(v.y), double(v.z));
    return text;
}

std::string rgbaText(Rgba c)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", double(c.r), double(c.g), double(c.b),
                  double(c.a));
    return text;
}

std::string functionList(std::initializer_list<const char*> names)
{
    std::string list = "[";
    for (const char* name : names)
        list += (list.size() > 1 ? "," : "") + quoted(name);
    return list + "]";
}

// One line of text: the surface's and the results'.
struct TextRows {
    std::string json = "[";
    void add(const char* name, std::initializer_list<const char*> functions,
             const std::string& text)
    {
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + quoted(name) +
                ",\"functions\":" + functionList(functions) + ",\"text\":" + quoted(text) + "}";
    }
    std::string done() const { return json + "]"; }
};

std::string surfaceRows(const Breakdown& b)
{
    TextRows rows;
    const Pick& p = b.pick;
    rows.add("fragPos", {}, vectorText(p.at.position));
    char st[32];
    std::snprintf(st, sizeof st, "%.3f %.3f", double(p.at.s), double(p.at.t));
    rows.add("texCoord", {}, st);
    rows.add("material.ambient", {"materialSurface"}, vectorText(b.material.ambient));
    rows.add("material.diffuse", {"materialSurface"}, vectorText(b.material.diffuse));
    rows.add("material.specular", {"materialSurface"}, vectorText(b.material.specular));
    char shininess[16];
    std::snprintf(shininess, sizeof shininess, "%.1f", double(b.surface.shininess));
    rows.add("shininess", {"materialSurface"}, shininess);
    if (b.mapsShown) {
        const MapSamples& m = b.samples;
        char level[16];
        std::snprintf(level, sizeof level, "%.2f", double(b.mapLevel > 0 ? b.mapLevel : 0));
        rows.add("mip level of the maps", {}, level);
        rows.add("picture1", {}, rgbaText(m.picture1));
        rows.add("picture2", {}, rgbaText(m.picture2));
        rows.add("ambientMap1", {}, vectorText(m.ambientMap1));
        rows.add("diffuseMap1", {}, vectorText(m.diffuseMap1));
        rows.add("specularMap1", {}, numberText(m.specularMap1));
        rows.add("normalMap1", {"set1Normal"}, vectorText(m.normalMap1));
        rows.add("ambientMap2", {}, vectorText(m.ambientMap2));
        rows.add("diffuseMap2", {}, rgbaText(m.diffuseMap2));
        rows.add("specularMap2", {}, numberText(m.specularMap2));
        rows.add("normalMap2", {"set2Normal", "reliefHeight"}, vectorText(m.normalMap2));
    }
    rows.add("mesh normal", {}, vectorText(b.surface.geometric));
    if (b.renderingType >= 10)
        rows.add("normal used", {"tangentFrame"}, vectorText(b.surface.normal));
    else
        rows.add("normal used", {}, vectorText(b.surface.normal));
    return rows.done();
}

// A row of the lights' table: the term's name, then its value for each light.
struct LightRows {
    const Breakdown& b;
    std::string json = "[";
    template <typename Cell>
    void add(const char* name, std::initializer_list<const char*> functions, Cell cell)
    {
        std::string cells = "[";
        for (int i = 0; i < lightCount; ++i)
            cells += (i ? "," : "") + quoted(cell(i, b.rows[size_t(i)]));
        json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + quoted(name) +
                ",\"functions\":" + functionList(functions) + ",\"cells\":" + cells + "]}";
    }
    std::string done() const { return json + "]"; }
};

std::string lightRows(const Breakdown& b)
{
    const bool phong = b.highlight == Highlight::phong;
    LightRows rows{b};
    rows.add("type", {}, [](int, const LightRow& r) { return std::string(lightKindName(r.type)); });
    rows.add("on", {}, [&b](int i, const LightRow&) {
        return std::string(b.shining[size_t(i)] ? "yes" : "no: sent black");
    });
    rows.add("toLight", {"toLight"},
             [](int, const LightRow& r) { return vectorText(r.l, "%.2f %.2f %.2f"); });
    rows.add("distance", {}, [](int, const LightRow& r) { return numberText(r.distance); });
    rows.add("attenuation", {"attenuation"},
             [](int, const LightRow& r) { return numberText(r.attenuation); });
    rows.add("hardCone / softCone", {"hardCone", "softCone"},
             [](int, const LightRow& r) { return numberText(r.cone); });
    rows.add("reaching", {"reaching"},
             [](int, const LightRow& r) { return numberText(r.reaching); });
    rows.add("litSide x reaching", {"litSide"},
             [](int, const LightRow& r) { return numberText(r.front); });
    rows.add("n.l", {}, [](int, const LightRow& r) { return numberText(r.nDotL); });
    rows.add("diffuseTerm", {"diffuseTerm"},
             [](int, const LightRow& r) { return numberText(r.diffuse); });
    rows.add(phong ? "r.v" : "n.h", {},
             [](int, const LightRow& r) { return numberText(r.specularDot); });
    rows.add(phong ? "phongTerm" : "blinnPhongTerm", {phong ? "phongTerm" : "blinnPhongTerm"},
             [](int, const LightRow& r) { return numberText(r.specular); });
    rows.add("ambient", {"lightSurface"},
             [](int, const LightRow& r) { return vectorText(r.ambientRgb); });
    rows.add("diffuse", {"lightSurface"},
             [](int, const LightRow& r) { return vectorText(r.diffuseRgb); });
    rows.add("specular", {"lightSurface"},
             [](int, const LightRow& r) { return vectorText(r.specularRgb); });
    return rows.done();
}

std::string resultRows(const Breakdown& b)
{
    TextRows rows;
    if (b.kind == PixelKind::lit) {
        rows.add("lightSurface ambient", {"lightSurface"}, vectorText(b.sums.ambient));
        rows.add("lightSurface diffuse", {"lightSurface"}, vectorText(b.sums.diffuse));
        rows.add("lightSurface specular", {"lightSurface"}, vectorText(b.sums.specular));
        rows.add("summed", {}, vectorText(b.summed));
        rows.add("rollOff", {"rollOff"}, vectorText(b.colour));
    } else if (b.kind == PixelKind::marker) {
        rows.add("markerColor", {"markerColor"}, vectorText(b.colour));
    }
    return rows.done();
}

std::string what(const Breakdown& b)
{
    char text[80];
    switch (b.kind) {
    case PixelKind::background:
        return "the background: the theme's clear colour";
    case PixelKind::marker:
        std::snprintf(text, sizeof text, "light %d's marker: markerColor, unlit",
                      b.pick.markerLight);
        return text;
    default:
        break;
    }
    if (b.tableMaterial)
        std::snprintf(text, sizeof text, "object %d, the table's material %d, type %d",
                      b.pick.object, b.pick.object, b.renderingType);
    else
        std::snprintf(text, sizeof text, "object %d, the built-in material, type %d", b.pick.object,
                      b.renderingType);
    return text;
}

const char* kindWord(PixelKind kind)
{
    switch (kind) {
    case PixelKind::background:
        return "background";
    case PixelKind::marker:
        return "marker";
    case PixelKind::unlit:
        return "unlit";
    case PixelKind::lit:
        break;
    }
    return "lit";
}

std::string bytes(const std::array<int, 3>& c)
{
    return "[" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
           "]";
}

std::string markJson(const CurveMark& m)
{
    return "{\"along\":" + floatText(m.along) + ",\"at\":" + floatText(m.at) +
           ",\"value\":" + floatText(m.value) + "}";
}

// The chosen light's angles between the drawn vectors and its marks on the panel's curves.
std::string vectorsJson(const Breakdown& b, int chosenLight)
{
    const bool phong = b.highlight == Highlight::phong;
    const PickAngles a = pickAngles(pickVectors(b, chosenLight));
    char angles[160];
    std::snprintf(angles, sizeof angles,
                  "[{\"name\":\"angle n, l\",\"text\":\"%.1f deg\"},"
                  "{\"name\":\"angle n, v\",\"text\":\"%.1f deg\"},"
                  "{\"name\":\"%s\",\"text\":\"%.1f deg\"}]",
                  double(a.nl), double(a.nv), phong ? "angle r, v" : "angle n, h",
                  double(phong ? a.rv : a.nh));
    const LightRow& row = b.rows[size_t(chosenLight)];
    float samples[specularSamples];
    specularCurve(b.highlight, b.surface.shininess, samples);
    std::string curve = "[";
    for (int i = 0; i < specularSamples; ++i)
        curve += (i ? "," : "") + floatText(samples[i]);
    char caption[96];
    std::snprintf(caption, sizeof caption,
                  "%s over 0 to 90 degrees between %s, at the exponent %.0f",
                  phong ? "phongTerm" : "blinnPhongTerm", phong ? "r and v" : "n and h",
                  double(b.surface.shininess));
    return ",\"angles\":" + std::string(angles) +
           ",\"marks\":{\"attenuation\":" + markJson(attenuationMark(row, LightCurves::farthest)) +
           ",\"cone\":" + markJson(coneMark(row, LightCurves::coneDegrees)) +
           "},\"specular\":{\"caption\":" + quoted(caption) + ",\"samples\":" + curve +
           "],\"mark\":" + markJson(specularMark(row, specularDegrees)) + "}";
}

}  // namespace

std::string breakdownJson(const Breakdown& b, const std::array<int, 3>& drawn, int chosenLight)
{
    const std::array<int, 3> lesson = colourBytes(b.colour);
    std::string otherwise;
    if (!drawnAgrees(lesson, drawn, agreementBound(b))) {
        char line[128];
        disagreementLine(line, lesson, drawn);
        otherwise = line;
    }
    const bool surface = b.kind == PixelKind::lit || b.kind == PixelKind::unlit;
    std::string json = "{\"pixel\":[" + std::to_string(b.px) + "," + std::to_string(b.py) +
                       "],\"kind\":" + quoted(kindWord(b.kind)) + ",\"what\":" + quoted(what(b)) +
                       ",\"surface\":" + (surface ? surfaceRows(b) : "[]") +
                       ",\"lights\":" + (b.kind == PixelKind::lit ? lightRows(b) : "[]") +
                       ",\"results\":" + resultRows(b) + ",\"lesson\":" + bytes(lesson) +
                       ",\"drawn\":" + bytes(drawn) + ",\"otherwise\":" + quoted(otherwise) +
                       ",\"chosenLight\":" + std::to_string(chosenLight);
    if (b.kind == PixelKind::lit)
        json += vectorsJson(b, chosenLight);
    return json + "}";
}
