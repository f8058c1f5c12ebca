// The timeline's section of the desktop panel, drawn with Dear ImGui.
#include "app/timeline_panel.h"

#include <imgui.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <utility>

#include "app/snapshots.h"

TimelinePanel timelinePanel = {{0, 0}};

namespace {

bool isChosen(int number)
{
    return timelinePanel.chosen[0] == number || timelinePanel.chosen[1] == number;
}

// A third choice lets go of the older of the two.
void choose(int number, bool on)
{
    int(&c)[2] = timelinePanel.chosen;
    if (!on) {
        if (c[0] == number)
            c[0] = c[1];
        if (c[0] == number || c[1] == number)
            c[1] = 0;
        return;
    }
    if (!c[0])
        c[0] = number;
    else if (!c[1])
        c[1] = number;
    else {
        c[0] = c[1];
        c[1] = number;
    }
}

}  // namespace

void drawTimelineSection(Viewer& viewer)
{
    if (!ImGui::CollapsingHeader("Timeline"))
        return;
    Timeline& timeline = viewer.timeline;
    if (timeline.snapshots.empty()) {
        ImGui::TextWrapped("No snapshots yet: each save that builds adds one.");
        return;
    }
    const float pictureWidth = snapshotPictureWidth / 2.0f;
    const float pictureHeight = snapshotPictureHeight / 2.0f;
    const Snapshot* opened = nullptr;
    for (const Snapshot& s : timeline.snapshots) {
        ImGui::PushID(s.number);
        // The picture's rows are stored from the bottom.
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(s.pictureTexture)),
                     ImVec2(pictureWidth, pictureHeight), ImVec2(0, 1), ImVec2(1, 0));
        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::TextWrapped("%s", snapshotLine(s).c_str());
        if (ImGui::Button("Open"))
            opened = &s;
        ImGui::SameLine();
        if (ImGui::Button("Copy link")) {
            ImGui::SetClipboardText(snapshotLink(s, viewer.goodSources).c_str());
            std::cout << "Snapshot " << s.number << "'s link copied: it follows the page's address"
                      << std::endl;
        }
        ImGui::SameLine();
        bool chosen = isChosen(s.number);
        if (ImGui::Checkbox("Wipe", &chosen))
            choose(s.number, chosen);
        ImGui::EndGroup();
        ImGui::PopID();
    }
    if (opened)
        openSnapshot(viewer, *opened, std::cout);
    // The earlier snapshot left of the line, as on the page.
    const Snapshot* left = findSnapshot(timeline, timelinePanel.chosen[0]);
    const Snapshot* right = findSnapshot(timeline, timelinePanel.chosen[1]);
    if (left && right && left->number > right->number)
        std::swap(left, right);
    if (left && right && ImGui::Button("Wipe the two chosen"))
        wipeSnapshots(viewer, *left, *right);
    if (ImGui::Button("Clear the timeline")) {
        clearTimeline(viewer);
        timelinePanel.chosen[0] = timelinePanel.chosen[1] = 0;
    }
}
