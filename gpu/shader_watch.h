// Watching the shader pair on disk: the files' stamps, the system's change reports and the
// polls, and the decision, a plain function over stamps and times, that an edit has settled
// and the pair is to be built again (gpu/pair_build.h builds it).
#pragma once

#include <cstdint>

// What the file system says about one file, as fine as it keeps it: a save in place
// changes the time or the size, a rename over the file changes its identity too, and a
// permission taken away or given back changes the change time.
struct FileStamp {
    bool present;
    std::int64_t modifiedNs;
    std::int64_t size;
    std::uint64_t identity;  // inode where there is one
    std::int64_t changedNs;  // the inode's change time; Windows: the file's attribute bits
};

bool operator==(const FileStamp& a, const FileStamp& b);
bool operator!=(const FileStamp& a, const FileStamp& b);

struct PairStamps {
    FileStamp vertex;
    FileStamp fragment;
};

bool operator==(const PairStamps& a, const PairStamps& b);
bool operator!=(const PairStamps& a, const PairStamps& b);

// Times are seconds on a clock that always runs (not the program clock, which tests pin).
constexpr double reloadPollSeconds = 0.25;
// Editors write in steps; a pair is read once it has stood still this long.
constexpr double reloadSettleSeconds = 0.2;
// Where the system reports changes to the pair's folder, the pair is read once no report
// has come for this long: the steps of one save come within a few milliseconds.
constexpr double reloadEventSettleSeconds = 0.05;

// A build that fails on a file cut short by a save still in its steps (truncated, then
// written) keeps its reports this long from the change, for the rest of the save to come.
constexpr double reloadStepSeconds = 0.5;

// Whether either file of the pair stands empty or shorter than it was: what a save that
// truncates and writes in two steps shows between them.
bool pairCutShort(const PairStamps& now, const PairStamps& before);

struct ShaderWatch {
    const char* vertexPath;  // kept as passed: they point at lessonShaderPair's literals
    const char* fragmentPath;
    PairStamps built;  // the stamps of the last pair read for a program, good or bad
    PairStamps seen;   // the stamps at the last poll
    double seenSince;  // when they first looked as they do
    double nextPoll;
    // The system's change reports for the pair's folder (inotify's descriptor, a Win32
    // change handle), or -1 where it gives none and the polls alone find edits.
    std::intptr_t events;
    bool eventPending;  // a report came and the pair has not been looked at since
    double lastEvent;
};

// True when a poll is due at now; moves the next poll on.
bool pollDue(ShaderWatch& watch, double now);

// Given the stamps of a poll at now: true when the pair differs from the one last built and
// has not changed for reloadSettleSeconds. The pair then counts as built, so a failed read
// or build is tried once, not at every poll.
bool settledChange(ShaderWatch& watch, const PairStamps& stamps, double now);

// Given whether the system reported a change to the pair at now: true once the reports have
// stopped for reloadEventSettleSeconds, when the pair is to be looked at.
bool eventsSettled(ShaderWatch& watch, bool reported, double now);

// One stat of the file; an absent stamp when there is no such file. Makes no allocation.
FileStamp readFileStamp(const char* path);

// Starts watching the pair as it is now, before start-up reads it: the system's change
// reports where it offers them, the polls in any case (a network or packed file system
// may report nothing).
ShaderWatch watchShaderPair(const char* vertexPath, const char* fragmentPath, double now);

// Stops the system's change reports.
void unwatchShaderPair(ShaderWatch& watch);

// Takes the system's reports and polls the pair at now: true after a settled change to the
// pair since it was last built, when it is to be built again. Makes no allocation.
bool shaderPairChanged(ShaderWatch& watch, double now);

// The pair's stamps as they are now count as built, so the change is taken once.
void markPairBuilt(ShaderWatch& watch);

// Seconds on the steady clock, for the frame loop's polls.
double reloadClockSeconds();
