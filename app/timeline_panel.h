// The desktop panel's section "Timeline": the snapshots of the run's built edits in order,
// each with its picture, its changed lines and values, Open, Copy link (the page's link's
// end, app/timeline.h) and a choice for the wipe; the
// two chosen wiped against each other, and one button that clears the list.
#pragma once

#include "app/viewer.h"

struct TimelinePanel {
    int chosen[2];  // the snapshots chosen for the wipe, by number; 0 for none
};

extern TimelinePanel timelinePanel;

// Inside the panel's window.
void drawTimelineSection(Viewer& viewer);
