// The page's timeline in the program: a snapshot's values as the address writes them, those
// values set again, and two snapshots' pairs wiped against each other. The page keeps the
// snapshots themselves (web/page/timeline.js).
#include <emscripten/emscripten.h>

#include <iostream>
#include <string>

#include "app/control_state.h"
#include "app/pair_wipe.h"
#include "app/timeline.h"
#include "web/page_viewer.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* webSnapshotValues()
{
    static std::string values;
    values = snapshotValues(controls, pageViewer().resources.scene);
    return values.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void webSetSnapshotValues(const char* values)
{
    setSnapshotValues(controls, pageViewer().resources.scene, values, std::cout);
}

// 1 when both pairs built and the wipe of pairs shows them, 0 when either did not build.
extern "C" EMSCRIPTEN_KEEPALIVE int webWipePairs(const char* leftVertex, const char* leftFragment,
                                                 const char* rightVertex, const char* rightFragment,
                                                 int leftNumber, int rightNumber)
{
    char labels[2][wipeLabelSize];
    snapshotLabel(leftNumber, labels[0]);
    snapshotLabel(rightNumber, labels[1]);
    return wipeChosenPairs(pageViewer(), {leftVertex, leftFragment, true},
                           {rightVertex, rightFragment, true}, labels[0], labels[1]);
}
