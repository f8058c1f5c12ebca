// Building the shader pair after start-up, and putting the build in place of the program.
#include "gpu/pair_build.h"

#include <iostream>

const char reloadedLine[] = "Shader pair rebuilt";

GLuint buildPair(const ShaderSources& sources, ShaderLogs& logs)
{
    return finishPairBuild(startPairBuild(sources), logs);
}

void replaceProgram(GLuint& programId, GLuint built)
{
    // One still current in a context goes once that context uses another.
    glDeleteProgram(programId);
    programId = built;
    std::cout << reloadedLine << std::endl;
}

ReloadOutcome rebuildPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs)
{
    // What is read now counts as built, so the next poll does not build it again.
    markPairBuilt(watch);
    const GLuint built =
        buildPair(readShaderSources(watch.vertexPath, watch.fragmentPath, std::cout), logs);
    if (built == 0)
        return ReloadOutcome::failed;
    replaceProgram(programId, built);
    return ReloadOutcome::rebuilt;
}

void startPairRebuild(ShaderWatch& watch, PendingRebuild& pending)
{
    if (pending.active) {
        // Superseded unseen: no reports, as if it had never been asked for.
        glDeleteShader(pending.build.vertex);
        glDeleteShader(pending.build.fragment);
        glDeleteProgram(pending.build.programId);
    }
    markPairBuilt(watch);
    pending = {true,
               startPairBuild(readShaderSources(watch.vertexPath, watch.fragmentPath, std::cout))};
}

bool pendingLinkDone(const PendingRebuild& pending)
{
    // KHR_parallel_shader_compile's query; GLES 3.0's header does not name it.
    constexpr GLenum completionStatus = 0x91B1;
    GLint done = GL_FALSE;
    glGetProgramiv(pending.build.programId, completionStatus, &done);
    return done != GL_FALSE;
}

ReloadOutcome finishPairRebuild(PendingRebuild& pending, GLuint& programId, ShaderLogs& logs)
{
    pending.active = false;
    const GLuint built = finishPairBuild(pending.build, logs);
    if (built == 0)
        return ReloadOutcome::failed;
    replaceProgram(programId, built);
    return ReloadOutcome::rebuilt;
}

ReloadOutcome rebuildChangedPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs,
                                 double now)
{
    if (!shaderPairChanged(watch, now))
        return ReloadOutcome::nothing;
    return rebuildPair(watch, programId, logs);
}
