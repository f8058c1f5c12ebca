// Live reload of the shader pair: the viewer follows both files on disk and, once an edit has
// settled, builds a new program from them with start-up's reads and reports. A pair that
// builds replaces the program; one that does not leaves the last good program drawing.
// The decision is a plain function over file stamps and times; the rebuild is the GL layer.
#pragma once

#include <cstdint>

#include "gpu/gl.h"
#include "gpu/shader.h"

// What the file system says about one file, as fine as it keeps it: a save in place
// changes the time or the size, a rename over the file changes its identity too.
struct FileStamp {
    bool present;
    std::int64_t modifiedNs;
    std::int64_t size;
    std::uint64_t identity;  // inode where there is one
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

struct ShaderWatch {
    const char* vertexPath;  // kept as passed: they point at lessonShaderPair's literals
    const char* fragmentPath;
    PairStamps built;  // the stamps of the last pair read for a program, good or bad
    PairStamps seen;   // the stamps at the last poll
    double seenSince;  // when they first looked as they do
    double nextPoll;
};

// True when a poll is due at now; moves the next poll on.
bool pollDue(ShaderWatch& watch, double now);

// Given the stamps of a poll at now: true when the pair differs from the one last built and
// has not changed for reloadSettleSeconds. The pair then counts as built, so a failed read
// or build is tried once, not at every poll.
bool settledChange(ShaderWatch& watch, const PairStamps& stamps, double now);

// One stat of the file; an absent stamp when there is no such file. Makes no allocation.
FileStamp readFileStamp(const char* path);

// Starts watching the pair as it is now, before start-up reads it.
ShaderWatch watchShaderPair(const char* vertexPath, const char* fragmentPath, double now);

enum class ReloadOutcome { nothing, rebuilt, failed };

// The line a successful rebuild prints; nothing else is printed unless a build fails.
extern const char reloadedLine[];

// Polls the pair at now and, after a settled change, builds a new program from both files.
// One that links gets the sampler uniforms and replaces programId, the old one deleted; one
// that does not is deleted after its reports, and programId keeps drawing. Either way the
// build's logs replace those in logs.
ReloadOutcome pollShaderReload(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs, double now);

// Builds a new program from both files now, as a settled change does; for a caller that
// knows the pair was just written (the page's editors).
ReloadOutcome rebuildShaderPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs);

// Seconds on the steady clock, for the frame loop's polls.
double reloadClockSeconds();
