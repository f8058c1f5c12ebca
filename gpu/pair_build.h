// Building the shader pair after start-up, with start-up's reports. The text's build is
// buildPair, or startPairBuild then finishPairBuild (gpu/shader.h) where the driver links on
// threads of its own. The watched files' build in place of the program that draws is
// rebuildPair, or startPairRebuild then finishPairRebuild, and rebuildChangedPair once an
// edit has settled (gpu/shader_watch.h). A pair that builds replaces the program; one that
// does not leaves the last good program drawing.
#pragma once

#include "gpu/gl.h"
#include "gpu/shader.h"
#include "gpu/shader_watch.h"

enum class ReloadOutcome { nothing, rebuilt, failed };

// The line a successful rebuild prints; nothing else is printed unless a build fails.
extern const char reloadedLine[];

// Start-up's compile and link of the pair's text with its reports, on the current context:
// startPairBuild, then finishPairBuild. The build's logs replace those in logs.
GLuint buildPair(const ShaderSources& sources, ShaderLogs& logs);

// The built program in place of programId, the old one deleted, and the rebuilt line.
void replaceProgram(GLuint& programId, GLuint built);

// Builds a new program from both files now, as a settled change does; for a caller that
// knows the pair was just written (the page's editors). One that links gets the sampler
// uniforms and replaces programId, the old one deleted; one that does not is deleted after
// its reports, and programId keeps drawing. Either way the build's logs replace those in logs.
ReloadOutcome rebuildPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs);

// The page's rebuild where the driver links on threads of its own: started at once, and
// finished once the driver says the link is done, so no frame waits for it.
struct PendingRebuild {
    bool active;
    ShaderBuild build;
};

// Starts building a new program from both files now, as rebuildPair builds it, but asks the
// driver nothing. A build still pending is dropped first.
void startPairRebuild(ShaderWatch& watch, PendingRebuild& pending);

// Whether the driver has finished linking the pending build (COMPLETION_STATUS_KHR), which
// only a context with KHR_parallel_shader_compile enabled answers.
bool pendingLinkDone(const PendingRebuild& pending);

// Finishes the pending build with rebuildPair's reports, outcome and swap.
ReloadOutcome finishPairRebuild(PendingRebuild& pending, GLuint& programId, ShaderLogs& logs);

// Takes the system's reports and polls the pair at now and, after a settled change,
// rebuildPair. Makes no allocation unless it builds.
ReloadOutcome rebuildChangedPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs,
                                 double now);
