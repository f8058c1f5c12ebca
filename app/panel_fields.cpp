// The panel's fields over the value table: each edits a copy of the value and hands every
// change to the table's setter. Dear ImGui applies a typed number at every keystroke, so
// "100000000" arrives as 1, 10, 100 ... and each of them is clamped on the way in.
#include "app/panel_fields.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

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

// Beside the attenuation terms, the curve over 0 to 50 units with a tick at each object's
// distance; beside the cone angles, the fall-off across the cone.
void drawAttenuationCurve(const LightCurves& curves, const char* id)
{
    const float* values = curves.attenuation;
    char overlay[48];
    std::snprintf(overlay, sizeof overlay, "at 10: %.3f  at 50: %.3f",
                  static_cast<double>(values[20]),
                  static_cast<double>(values[LightCurves::attenuationSamples - 1]));
    ImGui::PlotLines(id, values, LightCurves::attenuationSamples, 0, overlay, 0.0f, 1.0f,
                     ImVec2(0, 60));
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
    drawWarning(curves.attenuationWarning);
}

void drawConeCurve(const LightCurves& curves, const char* id)
{
    char overlay[40];
    std::snprintf(overlay, sizeof overlay, "0 to %.1f deg",
                  static_cast<double>(curves.widestDegrees));
    ImGui::PlotLines(id, curves.falloff, LightCurves::falloffSamples, 0, overlay, 0.0f, 1.0f,
                     ImVec2(0, 50));
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Light across the cone, from its axis to past the outer edge");
    drawWarning(curves.coneWarning);
}

// The field itself, on a copy of the value.
void drawField(const AdjustableValue& e, const ValueTargets& t, const char* label)
{
    ValuePlace p = e.locate(t, e.index);
    const ImGuiSliderFlags clamp = ImGuiSliderFlags_AlwaysClamp;
    const int first = static_cast<int>(e.min), last = static_cast<int>(e.max);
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
        if (ImGui::DragFloat(label, &v, e.step, e.min, e.max, "%.3f", clamp))
            write(e, t, static_cast<double>(v));
        break;
    }
    case ValueKind::colour: {
        // A colour field has no clamp of its own: a typed 1e39 arrives as infinity.
        float v[3] = {p.floats[0], p.floats[1], p.floats[2]};
        if (ImGui::ColorEdit3(label, v, ImGuiColorEditFlags_Float))
            write3(e, t, v);
        break;
    }
    case ValueKind::vector: {
        float v[3] = {p.floats[0], p.floats[1], p.floats[2]};
        if (ImGui::DragFloat3(label, v, e.step, e.min, e.max, "%.2f", clamp))
            write3(e, t, v);
        break;
    }
    case ValueKind::coneAngle: {
        // The record holds the cosine; the learner sets the angle and sees both.
        float degrees = coneDegrees(*p.floats);
        char format[40];
        std::snprintf(format, sizeof format, "%%.1f deg (cos %.4f)",
                      static_cast<double>(*p.floats));
        if (ImGui::SliderFloat(label, &degrees, e.min, e.max, format, clamp))
            write(e, t, static_cast<double>(degrees));
        break;
    }
    case ValueKind::powerOfTwo: {
        int log = keptWithin(*p.whole, 1, 8);
        char format[8];
        std::snprintf(format, sizeof format, "%d", 1 << log);
        if (ImGui::SliderInt(label, &log, 1, 8, format, clamp))
            write(e, t, std::ldexp(1.0, keptWithin(log, 1, 8)));
        break;
    }
    case ValueKind::exponent: {
        float v = p.floats[0];
        if (ImGui::DragFloat(label, &v, e.step, e.min, e.max, "%.1f", clamp))
            write(e, t, static_cast<double>(v));
        break;
    }
    case ValueKind::shown:
        if (p.count == 3)
            ImGui::Text("%s: %.2f, %.2f, %.2f", e.label, static_cast<double>(p.floats[0]),
                        static_cast<double>(p.floats[1]), static_cast<double>(p.floats[2]));
        else
            ImGui::Text("%s: %g", e.label, static_cast<double>(*p.floats));
        break;
    }
}

}  // namespace

void drawValueField(const AdjustableValue& e, const ValueTargets& t)
{
    char label[48];
    std::snprintf(label, sizeof label, "%s##%s", e.label, e.name);
    const char* unused = unusedFieldReason(e, t);
    // Each light's fields start with its switch.
    if (std::strcmp(e.label, "on") == 0)
        shownReason = nullptr;
    if (unused)
        ImGui::BeginDisabled();
    drawField(e, t, label);
    showHelp(e, unused);
    if (refusedEntry == &e)
        drawWarning(refusal.c_str());
    bool attenuation = std::strcmp(e.label, "atn_quad") == 0;
    bool cone = std::strcmp(e.label, "outerCutOff") == 0;
    if (attenuation || cone) {
        LightCurves curves;
        lightCurves(t, e.index, lightPosition(t, e.index), curves);
        char curve[48];
        std::snprintf(curve, sizeof curve, "%s##%s", attenuation ? "attenuation" : "fall-off",
                      e.name);
        if (attenuation)
            drawAttenuationCurve(curves, curve);
        else
            drawConeCurve(curves, curve);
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
    bool on = c.wipeToggle != 0;
    if (ImGui::Checkbox("Wipe between two types (F2)", &on))
        c.wipeToggle = on ? 1 : 0;
    int left = keptWithin(c.wipeLeftType, 1, renderingTypeCount);
    if (ImGui::SliderInt("Left of the line", &left, 1, renderingTypeCount, "%d", clamp))
        c.wipeLeftType = keptWithin(left, 1, renderingTypeCount);
    int right = keptWithin(c.wipeRightType, 1, renderingTypeCount);
    if (ImGui::SliderInt("Right of the line", &right, 1, renderingTypeCount, "%d", clamp))
        c.wipeRightType = keptWithin(right, 1, renderingTypeCount);
    int line = keptWithin(c.wipeLinePercent, wipeLineFirst, wipeLineLast);
    if (ImGui::SliderInt("Line (% of the width)", &line, wipeLineFirst, wipeLineLast, "%d", clamp))
        c.wipeLinePercent = keptWithin(line, wipeLineFirst, wipeLineLast);
    ImGui::TextWrapped("Drag on the picture to move the line; [ and ] step it.");
}
