// The desktop timeline's GL side: a snapshot taken of the pair that has just been built, its
// picture drawn in a small target of its own; a snapshot opened again as the running pair, two
// wiped against each other, and the timeline cleared.
#pragma once

#include <iosfwd>

#include "app/viewer.h"

// A snapshot of the pair drawing now, with the values as they stand and its picture at the
// frame's settings, kept last in the viewer's timeline. The target is made at the first.
void takeSnapshot(Viewer& viewer);

// The snapshot's pair built and drawing in place of the one that draws, until the next save,
// and its values set over the start's; false, and one line, when it does not build.
bool openSnapshot(Viewer& viewer, const Snapshot& snapshot, std::ostream& out);

// The two snapshots' pairs in the wipe of pairs, left and right, labelled with their numbers.
bool wipeSnapshots(Viewer& viewer, const Snapshot& left, const Snapshot& right);

// Every snapshot let go, their pictures' textures deleted; the numbers go on.
void clearTimeline(Viewer& viewer);

// The target and the pictures' textures, when there are, at the panel's end.
void releaseSnapshots(Viewer& viewer);
