// The breakdown's window beside the panel: the surface, a row a term for each of the seven
// lights, each row named after the shader function that computes it, then the sums, the
// roll-off and the colour against the pixel the driver drew.
#include "app/inspect.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "lighting/curve_marks.h"
#include "lighting/pick_vectors.h"

namespace {

void vectorText(const char* label, Vec3 v)
{
    ImGui::Text("%-22s %7.3f %7.3f %7.3f", label, double(v.x), double(v.y), double(v.z));
}

void rgbaText(const char* label, Rgba c)
{
    ImGui::Text("%-22s %7.3f %7.3f %7.3f %7.3f", label, double(c.r), double(c.g), double(c.b),
                double(c.a));
}

void surfaceLines(const Breakdown& b)
{
    const Pick& p = b.pick;
    if (b.tableMaterial)
        ImGui::Text("object %d, the table's material %d, type %d", p.object, p.object,
                    b.renderingType);
    else
        ImGui::Text("object %d, the built-in material, type %d", p.object, b.renderingType);
    vectorText("fragPos", p.at.position);
    ImGui::Text("%-22s %7.3f %7.3f", "texCoord", double(p.at.s), double(p.at.t));
    vectorText("material.ambient", b.material.ambient);
    vectorText("material.diffuse", b.material.diffuse);
    vectorText("material.specular", b.material.specular);
    ImGui::Text("%-22s %7.1f", "shininess", double(b.surface.shininess));
    if (b.mapsShown) {
        const MapSamples& m = b.samples;
        ImGui::Text("maps at mip level %.2f", double(b.mapLevel > 0 ? b.mapLevel : 0));
        rgbaText("picture1", m.picture1);
        rgbaText("picture2", m.picture2);
        vectorText("ambientMap1", m.ambientMap1);
        vectorText("diffuseMap1", m.diffuseMap1);
        ImGui::Text("%-22s %7.3f", "specularMap1", double(m.specularMap1));
        vectorText("normalMap1 (set1Normal)", m.normalMap1);
        vectorText("ambientMap2", m.ambientMap2);
        rgbaText("diffuseMap2", m.diffuseMap2);
        ImGui::Text("%-22s %7.3f", "specularMap2", double(m.specularMap2));
        vectorText("normalMap2 (set2Normal)", m.normalMap2);
    }
    vectorText("mesh normal", b.surface.geometric);
    vectorText("normal used", b.surface.normal);
}

// One row: the term's name, then its value for each light.
template <typename Cell> void termRow(const char* name, const Breakdown& b, Cell cell)
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(name);
    for (int i = 0; i < lightCount; ++i) {
        ImGui::TableSetColumnIndex(i + 1);
        cell(b.rows[i]);
    }
}

void number(float v) { ImGui::Text("%.3f", double(v)); }

void rgb(Vec3 c) { ImGui::Text("%.3f %.3f %.3f", double(c.x), double(c.y), double(c.z)); }

// An angle between the drawn vectors, in the chosen light's column only.
void angleRow(const char* name, float degrees)
{
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(name);
    ImGui::TableSetColumnIndex(inspectState.chosenLight + 1);
    ImGui::Text("%.1f deg", double(degrees));
}

void lightTable(const Breakdown& b)
{
    const bool phong = b.highlight == Highlight::phong;
    if (!ImGui::BeginTable("terms", lightCount + 1,
                           ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollX |
                               ImGuiTableFlags_SizingFixedFit))
        return;
    ImGui::TableSetupColumn("term");
    for (int i = 0; i < lightCount; ++i) {
        char heading[16];
        std::snprintf(heading, sizeof heading, "light[%d]", i);
        ImGui::TableSetupColumn(heading);
    }
    ImGui::TableHeadersRow();
    termRow("type", b, [](const LightRow& r) { ImGui::TextUnformatted(lightKindName(r.type)); });
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted("on");
    for (int i = 0; i < lightCount; ++i) {
        ImGui::TableSetColumnIndex(i + 1);
        ImGui::TextUnformatted(b.shining[i] ? "yes" : "no: sent black");
    }
    termRow("toLight", b, [](const LightRow& r) {
        ImGui::Text("%.2f %.2f %.2f", double(r.l.x), double(r.l.y), double(r.l.z));
    });
    termRow("distance", b, [](const LightRow& r) { number(r.distance); });
    termRow("attenuation", b, [](const LightRow& r) { number(r.attenuation); });
    termRow("hardCone / softCone", b, [](const LightRow& r) { number(r.cone); });
    termRow("reaching", b, [](const LightRow& r) { number(r.reaching); });
    termRow("litSide x reaching", b, [](const LightRow& r) { number(r.front); });
    termRow("n.l", b, [](const LightRow& r) { number(r.nDotL); });
    termRow("diffuseTerm", b, [](const LightRow& r) { number(r.diffuse); });
    termRow(phong ? "r.v" : "n.h", b, [](const LightRow& r) { number(r.specularDot); });
    termRow(phong ? "phongTerm" : "blinnPhongTerm", b,
            [](const LightRow& r) { number(r.specular); });
    termRow("ambient", b, [](const LightRow& r) { rgb(r.ambientRgb); });
    termRow("diffuse", b, [](const LightRow& r) { rgb(r.diffuseRgb); });
    termRow("specular", b, [](const LightRow& r) { rgb(r.specularRgb); });
    const PickAngles angles = pickAngles(pickVectors(b, inspectState.chosenLight));
    angleRow("angle n, l", angles.nl);
    angleRow("angle n, v", angles.nv);
    angleRow(phong ? "angle r, v" : "angle n, h", phong ? angles.rv : angles.nh);
    ImGui::EndTable();
}

// The drawn vectors' colours, and which light's l, r and h they are.
void vectorKey()
{
    ImGui::TextUnformatted("vectors drawn for");
    for (int i = 0; i < lightCount; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "light[%d]", i);
        ImGui::SameLine();
        ImGui::RadioButton(label, &inspectState.chosenLight, i);
    }
    for (const PickVectorKey& k : pickVectorKeys) {
        ImGui::TextColored(ImVec4(k.colour.x, k.colour.y, k.colour.z, 1.0f), "%s", k.name);
        ImGui::SameLine();
        ImGui::TextUnformatted(k.meaning);
    }
}

void colourLine(const char* label, const std::array<int, 3>& c)
{
    ImGui::Text("%-22s %3d %3d %3d", label, c[0], c[1], c[2]);
}

void resultLines(const InspectState& s)
{
    const Breakdown& b = s.breakdown;
    if (b.kind == PixelKind::lit) {
        vectorText("lightSurface ambient", b.sums.ambient);
        vectorText("lightSurface diffuse", b.sums.diffuse);
        vectorText("lightSurface specular", b.sums.specular);
        vectorText("summed", b.summed);
        vectorText("rollOff", b.colour);
    }
    const std::array<int, 3> lesson = colourBytes(b.colour);
    colourLine("the lesson's colour", lesson);
    colourLine("the pixel drawn", s.drawn);
    if (!drawnAgrees(lesson, s.drawn, agreementBound(b))) {
        char line[128];
        disagreementLine(line, lesson, s.drawn);
        ImGui::TextWrapped("%s", line);
    }
}

bool marksLight(int light)
{
    return inspectState.standing && inspectState.breakdown.kind == PixelKind::lit &&
           light == inspectState.chosenLight;
}

// Over the last item, a curve from 0 at its foot to 1 at its top: a line at the mark, a dot
// where the curve passes it, and its place and value.
void drawMark(const CurveMark& mark, const char* unit)
{
    const ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    const float x = low.x + (high.x - low.x) * mark.along;
    const float y = high.y - (high.y - low.y) * std::clamp(mark.value, 0.0f, 1.0f);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 colour = IM_COL32(90, 200, 255, 255);
    draw->AddLine(ImVec2(x, low.y), ImVec2(x, high.y), colour);
    draw->AddCircleFilled(ImVec2(x, y), 3.0f, colour);
    char text[48];
    std::snprintf(text, sizeof text, "pick: %.2f %s, %.3f", double(mark.at), unit,
                  double(mark.value));
    const float width = ImGui::CalcTextSize(text).x;
    draw->AddText(ImVec2(std::min(x + 4, high.x - width), low.y), colour, text);
}

// The chosen light's highlight on its term's curve at the surface's exponent.
void specularPlot(const Breakdown& b)
{
    const bool phong = b.highlight == Highlight::phong;
    float samples[specularSamples];
    specularCurve(b.highlight, b.surface.shininess, samples);
    ImGui::Text("%s over 0 to 90 degrees between %s, at the exponent %.0f",
                phong ? "phongTerm" : "blinnPhongTerm", phong ? "r and v" : "n and h",
                double(b.surface.shininess));
    ImGui::PlotLines("##specular", samples, specularSamples, 0, nullptr, 0.0f, 1.0f,
                     ImVec2(ImGui::GetContentRegionAvail().x, 60));
    drawMark(specularMark(b.rows[size_t(inspectState.chosenLight)], specularDegrees), "degrees");
}

}  // namespace

void markPickOnAttenuation(int light, float farthest)
{
    if (marksLight(light))
        drawMark(attenuationMark(inspectState.breakdown.rows[size_t(light)], farthest), "units");
}

void markPickOnCone(int light, float widest)
{
    if (marksLight(light))
        drawMark(coneMark(inspectState.breakdown.rows[size_t(light)], widest), "degrees");
}

void drawInspectWindow()
{
    if (!inspectState.holding)
        return;
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsMouseClicked(0) && !io.WantCaptureMouse)
        askPick(double(io.MousePos.x), double(io.MousePos.y));
    // Below and right of the panel, so that the picture's upper right stays in view for clicks.
    ImGui::SetNextWindowPos(ImVec2(376, 240), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(416, 352), ImGuiCond_FirstUseEver);
    ImGui::Begin("Pixel (F3)");
    if (!inspectState.standing) {
        ImGui::TextWrapped("The clock is held: click the picture to ask a pixel why.");
        ImGui::End();
        return;
    }
    const Breakdown& b = inspectState.breakdown;
    ImGui::Text("pixel (%d, %d) from the bottom left", b.px, b.py);
    switch (b.kind) {
    case PixelKind::background:
        ImGui::TextUnformatted("the background: the theme's clear colour");
        break;
    case PixelKind::marker:
        ImGui::Text("light %d's marker: markerColor, unlit", b.pick.markerLight);
        break;
    case PixelKind::unlit:
        surfaceLines(b);
        break;
    case PixelKind::lit:
        surfaceLines(b);
        vectorKey();
        lightTable(b);
        specularPlot(b);
        break;
    }
    resultLines(inspectState);
    ImGui::End();
}
