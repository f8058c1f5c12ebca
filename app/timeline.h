// The timeline of experiments: each successful build of an edit is a snapshot, its pair's
// changed lines against the lesson in the page's hunk form (exercises/line_hunks.h), the
// values that differ from the start as the address writes them, and a small picture, kept in
// order. The desktop keeps them for the run, in memory, and the page its own in local storage
// (web/page/timeline.js): at most 50 each. Any one can be opened again as the running pair,
// two wiped against each other (app/pair_wipe.h), and the list cleared.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/control_state.h"
#include "exercises/line_hunks.h"
#include "gpu/gl.h"
#include "gpu/shader_text.h"
#include "lighting/frame.h"
#include "lighting/wipe.h"

// The most kept, as the page keeps: a run of many saves does not grow without end.
constexpr size_t timelineBound = 50;

constexpr int snapshotPictureWidth = 160;
constexpr int snapshotPictureHeight = 120;

struct Snapshot {
    int number;  // from 1, in the order taken
    ShaderSources sources;
    std::vector<LineHunk> vertexHunks;  // against the lesson's text
    std::vector<LineHunk> fragmentHunks;
    std::string values;                  // the address's query of the values, "" for none
    std::vector<unsigned char> picture;  // RGB, snapshotPictureWidth x Height, bottom row first
    GLuint pictureTexture;               // the panel's, 0 until it is made
};

struct Timeline {
    std::vector<Snapshot> snapshots;  // oldest first
    int taken;                        // snapshots ever taken, cleared ones among them
};

// The snapshot of a built pair: its hunks against the lesson, and the values.
Snapshot makeSnapshot(const ShaderSources& lesson, const ShaderSources& built,
                      const std::string& values);

// Numbers the snapshot and keeps it last. With timelineBound kept already, the oldest goes:
// its picture's texture is handed back for the caller to delete (0 when none was dropped or
// none was made).
GLuint addSnapshot(Timeline& timeline, Snapshot snapshot);

// "Snapshot 3: 2 lines out, 3 in; type=7&light3.atn_lin=0.2", or "...; the start's values".
std::string snapshotLine(const Snapshot& snapshot);

// The wipe's label of a snapshot: "SNAPSHOT 3".
void snapshotLabel(int number, char (&label)[wipeLabelSize]);

// The values as they differ from the start, as the address writes them, without the wipe
// and the clock: how the frame is looked at rather than what it shows.
std::string snapshotValues(const ControlState& controls, const FrameResources& scene);

// The start's values with the snapshot's over them, the wipe and the clock as they are. A
// value that does not read is said on out, as the address says it.
void setSnapshotValues(ControlState& controls, FrameResources& scene, const std::string& values,
                       std::ostream& out);

// The page's check of the lesson a link's lines were made against (lessonCheck,
// web/page/address.js): FNV-1a over the UTF-16 units of both texts with a NUL between, as 8
// hex digits.
std::string lessonCheck(const ShaderSources& lesson);

// The end of the page's link to the snapshot, to follow the page's address: its values as the
// query and, where its pair is not the lesson's, `#lines=` and the base64url of the deflated
// JSON of its hunks, as the page writes it (each block stored, which any inflater reads).
std::string snapshotLink(const Snapshot& snapshot, const ShaderSources& lesson);

// The snapshot numbered `number`, or null when it is not in the timeline.
const Snapshot* findSnapshot(const Timeline& timeline, int number);
