// The panel's lesson parts. The type's text and the keys come from the data the README and
// the page show (lighting/type_texts.h); the code from the fragment shader's own structure.
#include "app/panel_lesson.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "app/control_state.h"
#include "app/scene_values.h"
#include "lighting/type_texts.h"
#include "lighting/wipe.h"
#include "scene/clock.h"

namespace {

// A field's own width: room for a colour's three numbers and its swatch.
constexpr float fieldWidth = 160.0f;
// The labels of the wipe's fields (panel_fields.cpp), beside the table's.
const char* const wipeFieldLabels[] = {"Left of the line", "Right of the line",
                                       "Line (% of the width)"};

const ImVec4 sharedColour(0.6f, 0.6f, 0.6f, 1.0f);
const ImVec4 equationColour(1.0f, 0.85f, 0.45f, 1.0f);
const ImVec4 functionColour(0.55f, 0.8f, 1.0f, 1.0f);

}  // namespace

PanelPlace panelPlace(float displayWidth, float displayHeight)
{
    // The wipe's labels at the line's first position, where the right side's goes a row down.
    const int w = static_cast<int>(displayWidth), h = static_cast<int>(displayHeight);
    const WipeLayout labels = wipeLayout({7, 8, wipeLineFirst}, w, h);
    const float below =
        static_cast<float>(h - std::min(labels.leftLabel.y, labels.rightLabel.y)) + 8.0f;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = fieldLabelRoom() + fieldWidth + style.ItemInnerSpacing.x +
                        2 * style.WindowPadding.x + style.ScrollbarSize;
    return {8.0f, below, std::min(width, displayWidth - 16.0f), displayHeight - below - 8.0f};
}

float fieldLabelRoom()
{
    // A value's field is followed, a line's item apart, by its words with its uniform under
    // them; the wipe's sliders by their own label.
    const ImGuiStyle& style = ImGui::GetStyle();
    float room = 0;
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i) {
        const float words = std::max(ImGui::CalcTextSize(table[i].label).x,
                                     ImGui::CalcTextSize(table[i].uniform).x);
        room = std::max(room, style.ItemSpacing.x + words);
    }
    for (const char* label : wipeFieldLabels)
        room = std::max(room, style.ItemInnerSpacing.x + ImGui::CalcTextSize(label).x);
    return room;
}

std::vector<CodeLine> typeCodeLines(const std::string& text, int renderingType)
{
    const TypeBlock block = typeBlock(text, renderingType);
    std::vector<CodeLine> lines;
    if (!block.own.first)
        return lines;
    std::vector<LineSpan> spans = block.shared;
    spans.push_back(block.own);
    std::sort(spans.begin(), spans.end(),
              [](const LineSpan& a, const LineSpan& b) { return a.first < b.first; });
    std::string::size_type from = 0;
    int number = 1;
    for (const LineSpan& span : spans) {
        for (; number < span.first && from <= text.size(); ++number)
            from = std::min(text.find('\n', from), text.size()) + 1;
        for (; number <= span.last && from <= text.size(); ++number) {
            const std::string::size_type end = std::min(text.find('\n', from), text.size());
            lines.push_back({number, span.first != block.own.first, text.substr(from, end - from)});
            from = end + 1;
        }
    }
    return lines;
}

void drawTypeText(int renderingType)
{
    const TypeText& t = typeText(renderingType);
    ImGui::TextWrapped("%s", t.shows);
    ImGui::PushStyleColor(ImGuiCol_Text, equationColour);
    ImGui::TextWrapped("%s", t.equation);
    ImGui::PopStyleColor();
    if (*t.over)
        ImGui::TextWrapped("%s.", t.over);
    for (int i = 0; i < t.termCount; ++i) {
        const TypeTerm& term = t.terms[i];
        char line[256];
        int n = std::snprintf(line, sizeof line, "%s:", term.term);
        for (int f = 0; f < term.functionCount && n > 0 && n < static_cast<int>(sizeof line); ++f)
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%s %s",
                               f ? "," : "", term.functions[f]);
        ImGui::Bullet();
        ImGui::TextWrapped("%s", line);
    }
    ImGui::TextWrapped("Try: %s", t.tryThis);
}

void drawTypeCode(PanelCode& code, int renderingType)
{
    if (!code.refused.empty()) {
        ImGui::TextWrapped("%s", code.refused.c_str());
        return;
    }
    if (!code.fresh || code.type != renderingType) {
        code.lines = typeCodeLines(code.text, renderingType);
        code.type = renderingType;
        code.fresh = true;
    }
    if (code.lines.empty()) {
        ImGui::TextWrapped("The fragment shader has no Type %d mark.", renderingType);
        return;
    }
    ImGui::TextWrapped("Grey lines are shared with the other types of its case.");
    const float lineHeight = ImGui::GetTextLineHeightWithSpacing();
    const float rows = static_cast<float>(std::min<size_t>(code.lines.size() + 2, 16));
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::BeginChild(
        "typeCode", ImVec2(0, rows * lineHeight + 2 * style.WindowPadding.y + style.ScrollbarSize),
        true, ImGuiWindowFlags_HorizontalScrollbar);
    int last = 0;
    for (const CodeLine& line : code.lines) {
        if (last && line.number != last + 1)
            ImGui::TextDisabled("      ...");
        last = line.number;
        if (line.shared)
            ImGui::PushStyleColor(ImGuiCol_Text, sharedColour);
        ImGui::Text("%4d  %s", line.number, line.text.c_str());
        if (line.shared)
            ImGui::PopStyleColor();
    }
    ImGui::EndChild();
}

void drawPauseField()
{
    bool paused = scenePause.paused;
    if (ImGui::Checkbox("Pause the scene's clock (Space)", &paused))
        setScenePaused(scenePause, paused, readClock());
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("The objects and the circling light stand still; the camera flies on");
}

void drawKeyHelp()
{
    for (int i = 0; i < keyHelpCount; ++i) {
        ImGui::PushStyleColor(ImGuiCol_Text, functionColour);
        ImGui::TextUnformatted(keyHelp[i].input);
        ImGui::PopStyleColor();
        ImGui::Indent();
        ImGui::TextWrapped("%s", keyHelp[i].effect);
        ImGui::Unindent();
    }
}
