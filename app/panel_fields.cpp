// The panel's fields over the value table: each edits a copy of the value and hands every
// change to the table's setter. Dear ImGui applies a typed number at every keystroke, so
// "100000000" arrives as 1, 10, 100 ... and each of them is clamped on the way in.
#include "app/panel_fields.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/inspect.h"
#include "lighting/lights.h"

namespace {

// The field whose last change was refused, and why: shown under it until another change.
const AdjustableValue* refusedEntry = nullptr;
std::string refusal;

// The reason last written under a disabled field of the light being drawn.
const char* shownReason = nullptr;

void write(const AdjustableValue& e, const ValueTargets& t, double a, double b = 0, double c = 0)
{
    const double numbers[3] = {a, b, c};
    refusedEntry = nullptr;
    if (setValueNumbers(e, t, numbers, &refusal) == ValueSet::refused)
        refusedEntry = &e;
}

void write3(const AdjustableValue& e, const ValueTargets& t, const float (&v)[3])
{
    write(e, t, static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]));
}

void showHelp(const AdjustableValue& e, const char* unused)
{
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        return;
    if (unused)
        ImGui::SetTooltip("%s\n%s\nNot used now: %s", e.name, e.help, unused);
    else if (*e.unit)
        ImGui::SetTooltip("%s\n%s (%s)", e.name, e.help, e.unit);
    else
        ImGui::SetTooltip("%s\n%s", e.name, e.help);
}

Vec3 lightPosition(const ValueTargets& t, int n)
{
    if (n != 0)
        return t.scene.sceneLights[n - 1].position;
    Vec3 p;
    updateMovingLight(p);
    return p;
}

void drawWarning(const char* warning)
{
    if (!warning)
        return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.6f, 0.2f, 1.0f));
    ImGui::TextWrapped("%s", warning);
    ImGui::PopStyleColor();
}

// Under a curve, its distance or angle axis with the unit past its end; beside it, the share
// of light from 0 at the frame's foot to 1 at its top. Then the caption the page reads out.
void drawAxes(const char* const* ticks, int count, const char* unit, const char* caption)
{
    const ImVec2 low = ImGui::GetItemRectMin();
    const ImVec2 high = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const float line = ImGui::GetTextLineHeight();
    for (int i = 0; i < count; ++i) {
        float x = low.x + (high.x - low.x) * static_cast<float>(i) / static_cast<float>(count - 1);
        float width = ImGui::CalcTextSize(ticks[i]).x;
        float at = i == 0 ? x : i == count - 1 ? x - width : x - width / 2;
        draw->AddLine(ImVec2(x, high.y), ImVec2(x, high.y + 3), colour);
        draw->AddText(ImVec2(at, high.y + 3), colour, ticks[i]);
    }
    draw->AddText(ImVec2(high.x + 4, low.y), colour, "1");
    draw->AddText(ImVec2(high.x + 4, high.y - line), colour, "0");
    draw->AddText(ImVec2(high.x + 4, high.y + 3), colour, unit);
    ImGui::Dummy(ImVec2(high.x - low.x, line + 3));
    ImGui::TextWrapped("%s", caption);
}

// Beside the attenuation terms, the curve over 0 to 50 units with a tick at each object's
// distance; beside the cone angles, the fall-off from the axis to 45 degrees.
void drawAttenuationCurve(const LightCurves& curves, const char* id, int light)
{
    ImGui::PlotLines(id, curves.attenuation, LightCurves::attenuationSamples, 0, nullptr, 0.0f,
                     1.0f, ImVec2(ImGui::CalcItemWidth(), 60));
    markPickOnAttenuation(light, LightCurves::farthest);
    ImVec2 low = ImGui::GetItemRectMin();
    ImVec2 high = ImGui::GetItemRectMax();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    for (float d : curves.objectDistances) {
        if (d > LightCurves::farthest)
            continue;
        float x = low.x + (high.x - low.x) * d / LightCurves::farthest;
        draw->AddLine(ImVec2(x, high.y - 8), ImVec2(x, high.y), IM_COL32(255, 200, 0, 255));
    }
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Attenuation over 0 to 50 units; ticks: the ten objects' distances");
    static const char* const ticks[] = {"0", "10", "20", "30", "40", "50"};
    drawAxes(ticks, 6, "units", curves.attenuationCaption);
    drawWarning(curves.attenuationWarning);
}

void drawConeCurve(const LightCurves& curves, const char* id, int light)
{
    ImGui::PlotLines(id, curves.falloff, LightCurves::falloffSamples, 0, nullptr, 0.0f, 1.0f,
                     ImVec2(ImGui::CalcItemWidth(), 50));
    markPickOnCone(light, LightCurves::coneDegrees);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Light across the cone, from its axis to 45 degrees off it");
    static const char* const ticks[] = {"0", "15", "30", "45"};
    drawAxes(ticks, 4, "degrees", curves.coneCaption);
    drawWarning(curves.coneWarning);
}

// The lesson's words for the field after it, and under them the uniform in the colour of
// code: two short lines leave the panel narrower than one long one.
void drawLabel(const AdjustableValue& e)
{
    ImGui::SameLine();
    ImGui::BeginGroup();
    ImGui::TextUnformatted(e.label);
    if (*e.uniform)
        ImGui::TextColored(ImVec4(0.55f, 0.8f, 1.0f, 1.0f), "%s", e.uniform);
    ImGui::EndGroup();
}

// "%.2f" for a step of 0.01: the field shows what the step can set.
void stepFormat(const AdjustableValue& e, char (&format)[16])
{
    std::snprintf(format, sizeof format, "%%.%df", stepDecimals(e));
}

// The field itself, on a copy of the value.
void drawField(const AdjustableValue& e, const ValueTargets& t, const char* label)
{
    ValuePlace p = e.locate(t, e.index);
    const ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
    const int first = static_cast<int>(e.min), last = static_cast<int>(e.max);
    char format[16];
    stepFormat(e, format);
    switch (e.kind) {
    case ValueKind::toggle: {
        bool on = *p.flag;
        if (ImGui::Checkbox(label, &on))
            write(e, t, on ? 1 : 0);
        break;
    }
    case ValueKind::solo: {
        bool solo = *p.whole == e.index;
        if (ImGui::Checkbox(label, &solo))
            write(e, t, solo ? 1 : 0);
        break;
    }
    case ValueKind::choice: {
        int v = keptWithin(*p.whole, first, last);
        if (e.words) {
            int at = v - first;
            if (ImGui::Combo(label, &at, e.words, last - first + 1))
                write(e, t, first + at);
        } else if (ImGui::SliderInt(label, &v, first, last, "%d", clamp)) {
            write(e, t, v);
        }
        break;
    }
    case ValueKind::number: {
        float v = *p.floats;
        if (ImGui::DragFloat(label, &v, e.step, e.min, e.max, format, clamp))
            write(e, t, static_cast<double>(v));
        break;
    }
    case ValueKind::colour: {
        // Three numbers and a swatch of the colour they make: the colour picker's own fields
        // show three decimals whatever the step.
        float v[3] = {p.floats[0], p.floats[1], p.floats[2]};
        const float swatch = ImGui::GetFrameHeight();
        ImGui::SetNextItemWidth(ImGui::CalcItemWidth() - swatch -
                                ImGui::GetStyle().ItemInnerSpacing.x);
        if (ImGui::DragFloat3(label, v, e.step, e.min, e.max, format, clamp))
            write3(e, t, v);
        ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
        char swatchId[40];
        std::snprintf(swatchId, sizeof swatchId, "%s swatch", label);
        ImGui::ColorButton(swatchId, ImVec4(v[0], v[1], v[2], 1.0f),
                           ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoDragDrop,
                           ImVec2(swatch, swatch));
        break;
    }
    case ValueKind::vector: {
        float v[3] = {p.floats[0], p.floats[1], p.floats[2]};
        if (ImGui::DragFloat3(label, v, e.step, e.min, e.max, format, clamp))
            write3(e, t, v);
        break;
    }
    case ValueKind::coneAngle: {
        // The record holds the cosine; the learner sets the angle and sees both.
        float degrees = coneDegrees(*p.floats);
        char angle[40];
        std::snprintf(angle, sizeof angle, "%s deg (cos %.4f)", format,
                      static_cast<double>(*p.floats));
        if (ImGui::SliderFloat(label, &degrees, e.min, e.max, angle, clamp))
            write(e, t, static_cast<double>(degrees));
        break;
    }
    case ValueKind::powerOfTwo: {
        int log = keptWithin(*p.whole, 1, 8);
        char power[8];
        std::snprintf(power, sizeof power, "%d", 1 << log);
        if (ImGui::SliderInt(label, &log, 1, 8, power, clamp))
            write(e, t, std::ldexp(1.0, keptWithin(log, 1, 8)));
        break;
    }
    case ValueKind::exponent: {
        float v = p.floats[0];
        if (ImGui::DragFloat(label, &v, e.step, e.min, e.max, format, clamp))
            write(e, t, static_cast<double>(v));
        break;
    }
    case ValueKind::readOnly:
        ImGui::TextUnformatted(shownValueText(e, t).c_str());
        break;
    }
}

}  // namespace

void drawValueField(const AdjustableValue& e, const ValueTargets& t)
{
    // The field's label is drawn after it, apart: the words and then the uniform.
    char id[32];
    std::snprintf(id, sizeof id, "##%s", e.name);
    const char* unused = unusedFieldReason(e, t);
    // Each light's fields start with its switch.
    if (std::strcmp(e.field, "on") == 0)
        shownReason = nullptr;
    if (unused)
        ImGui::BeginDisabled();
    ImGui::BeginGroup();
    drawField(e, t, id);
    drawLabel(e);
    ImGui::EndGroup();
    showHelp(e, unused);
    if (refusedEntry == &e)
        drawWarning(refusal.c_str());
    bool attenuation = std::strcmp(e.field, "atn_quad") == 0;
    bool cone = std::strcmp(e.field, "outerCutOff") == 0;
    if (attenuation || cone) {
        LightCurves curves;
        lightCurves(t, e.index, lightPosition(t, e.index), curves);
        char curve[48];
        std::snprintf(curve, sizeof curve, "##%s %s", attenuation ? "attenuation" : "fall-off",
                      e.name);
        if (attenuation)
            drawAttenuationCurve(curves, curve, e.index);
        else
            drawConeCurve(curves, curve, e.index);
    }
    if (!unused)
        return;
    ImGui::EndDisabled();
    // The reason in words under the first field it disables, once a run of fields.
    if (unused != shownReason) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("%s", unused);
        ImGui::PopStyleColor();
    }
    shownReason = unused;
}

void drawWipeFields(ControlState& c)
{
    const ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
    bool on = c.wipeToggle == wipeOfTypes;
    if (ImGui::Checkbox("Wipe between two types (F2)", &on))
        c.wipeToggle = on ? wipeOfTypes : wipeOff;
    int left = keptWithin(c.wipeLeftType, 1, renderingTypeCount);
    // A side picked here is the one R steps next.
    if (ImGui::SliderInt("Left of the line", &left, 1, renderingTypeCount, "%d", clamp)) {
        c.wipeLeftType = keptWithin(left, 1, renderingTypeCount);
        c.wipeSide = wipeLeftSide;
    }
    int right = keptWithin(c.wipeRightType, 1, renderingTypeCount);
    if (ImGui::SliderInt("Right of the line", &right, 1, renderingTypeCount, "%d", clamp)) {
        c.wipeRightType = keptWithin(right, 1, renderingTypeCount);
        c.wipeSide = wipeRightSide;
    }
    int line = keptWithin(c.wipeLinePercent, wipeLineFirst, wipeLineLast);
    if (ImGui::SliderInt("Line (% of the width)", &line, wipeLineFirst, wipeLineLast, "%d", clamp))
        c.wipeLinePercent = keptWithin(line, wipeLineFirst, wipeLineLast);
    ImGui::TextWrapped("Drag on the picture to move the line; [ and ] step it.");
}
