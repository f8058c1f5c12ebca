// The one shader program, built from a vertex and a fragment source file. Every read,
// compile and link problem is reported on standard output and construction goes on; the
// logs of the stages that failed stay with the build.
#pragma once

#include <string>

#include "gpu/gl.h"
#include "gpu/shader_text.h"

// The compile logs of the stages that failed in a build, empty for a stage that compiled.
// The page reads them to mark the lines they blame; the console has the reports.
struct ShaderLogs {
    std::string vertex;
    std::string fragment;
};

// A build whose statuses have not been asked for yet. A driver that compiles on threads of
// its own is waited on by the first status query, so the page asks only once the link is
// done (KHR_parallel_shader_compile).
struct ShaderBuild {
    GLuint programId;
    GLuint vertex;  // both 0 when the pair was not read: nothing was compiled
    GLuint fragment;
};

// The two steps of a build after start-up (gpu/pair_build.h). The first compiles both stages
// of the text read and links them, and reports nothing; unread sources make an unlinked
// program and nothing else.
ShaderBuild startPairBuild(const ShaderSources& sources);

// The second asks the build's statuses with their reports, vertex, fragment, then the link,
// and deletes the shaders; the logs of the stages that failed replace those in logs. Returns
// the program with its sampler units set when it linked, else 0, the failed one deleted.
GLuint finishPairBuild(const ShaderBuild& build, ShaderLogs& logs);

class Shader {
public:
    GLuint programId;
    ShaderLogs logs;
    ShaderSources sources;  // the text it was built from, empty after a failed read

    // Start-up's build: readShaderSourcesAtStartUp, then each stage compiled and checked, the
    // program linked and checked, the shaders deleted; a failed read builds the empty texts.
    Shader(const char* vertexSourcePath, const char* fragmentSourcePath);
};
