// Live reload of the shader pair: the viewer follows both files on disk and, once an edit has
// settled, builds a new program from them with start-up's reads and reports. A pair that
// builds replaces the program; one that does not leaves the last good program drawing.
// The decision is a plain function over file stamps and times; the rebuild is the GL layer.
#pragma once

#include <cstdint>

#include "gpu/gl.h"
#include "gpu/shader.h"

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

// Numbered, as the page's script reads them as numbers.
enum class ReloadOutcome { nothing = 0, rebuilt = 1, failed = 2 };

// The line a successful rebuild prints; nothing else is printed unless a build fails.
extern const char reloadedLine[];

// Takes the system's reports and polls the pair at now: true after a settled change to the
// pair since it was last built, when it is to be built again. Makes no allocation.
bool shaderPairChanged(ShaderWatch& watch, double now);

// The pair's stamps as they are now count as built, so the change is taken once.
void markPairBuilt(ShaderWatch& watch);

// Start-up's compile and link of the pair's text with its reports, on the current context:
// the program with the sampler units set when it links, else 0, the failed one deleted.
// The build's logs replace those in logs.
GLuint buildPairProgram(const ShaderSources& sources, ShaderLogs& logs);

// A program that linked, given its sampler units; one that did not is deleted: 0.
GLuint linkedWithUnits(GLuint built);

// The built program in place of programId, the old one deleted, and the rebuilt line.
void replaceProgram(GLuint& programId, GLuint built);

// Takes the system's reports and polls the pair at now and, after a settled change, builds
// a new program from both files. Makes no allocation unless it builds.
// One that links gets the sampler uniforms and replaces programId, the old one deleted; one
// that does not is deleted after its reports, and programId keeps drawing. Either way the
// build's logs replace those in logs.
ReloadOutcome pollShaderReload(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs, double now);

// Builds a new program from both files now, as a settled change does; for a caller that
// knows the pair was just written (the page's editors).
ReloadOutcome rebuildShaderPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs);

// The page's rebuild where the driver links on threads of its own: started at once, and
// finished once the driver says the link is done, so no frame waits for it.
struct PendingRebuild {
    bool active;
    ShaderBuild build;
};

// Starts building a new program from both files now, as rebuildShaderPair builds it, but
// asks the driver nothing. A build still pending is dropped first.
void startShaderPairRebuild(ShaderWatch& watch, PendingRebuild& pending);

// Whether the driver has finished linking the pending build (COMPLETION_STATUS_KHR), which
// only a context with KHR_parallel_shader_compile enabled answers.
bool pendingLinkDone(const PendingRebuild& pending);

// Finishes the pending build with rebuildShaderPair's reports, outcome and swap.
ReloadOutcome finishShaderPairRebuild(PendingRebuild& pending, GLuint& programId, ShaderLogs& logs);

// Seconds on the steady clock, for the frame loop's polls.
double reloadClockSeconds();
