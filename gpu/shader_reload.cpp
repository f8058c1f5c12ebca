// Following the shader pair on disk, and rebuilding the program after an edit.
#include "gpu/shader_reload.h"

#include <chrono>
#include <iostream>
#include <utility>

#include "gpu/shader.h"
#include "gpu/texture.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
// web/library.js: the packed file system's own stamp, in milliseconds.
extern "C" int webFileStamp(const char* path, double* modifiedMsSizeIdentity);
#else
#include <sys/stat.h>
#endif

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.present == b.present && a.modifiedNs == b.modifiedNs && a.size == b.size &&
           a.identity == b.identity;
}
bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

bool operator==(const PairStamps& a, const PairStamps& b)
{
    return a.vertex == b.vertex && a.fragment == b.fragment;
}
bool operator!=(const PairStamps& a, const PairStamps& b) { return !(a == b); }

bool pollDue(ShaderWatch& watch, double now)
{
    if (now < watch.nextPoll)
        return false;
    watch.nextPoll = now + reloadPollSeconds;
    return true;
}

bool settledChange(ShaderWatch& watch, const PairStamps& stamps, double now)
{
    if (stamps != watch.seen) {
        watch.seen = stamps;
        watch.seenSince = now;
        return false;
    }
    if (stamps == watch.built || now - watch.seenSince < reloadSettleSeconds)
        return false;
    watch.built = stamps;
    return true;
}

FileStamp readFileStamp(const char* path)
{
#ifdef _WIN32
    // The C runtime's stat keeps whole seconds only; the file system keeps 100 ns steps.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return {false, 0, 0, 0};
    auto join = [](DWORD high, DWORD low) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    };
    return {true,
            join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) * 100,
            join(data.nFileSizeHigh, data.nFileSizeLow), 0};
#elif defined(__EMSCRIPTEN__)
    // The browser's C library stats whole seconds; its file system keeps milliseconds.
    double stamp[3];
    if (!webFileStamp(path, stamp))
        return {false, 0, 0, 0};
    return {true, static_cast<std::int64_t>(stamp[0]) * 1000000,
            static_cast<std::int64_t>(stamp[1]), static_cast<std::uint64_t>(stamp[2])};
#else
    struct stat info;
    if (stat(path, &info) != 0)
        return {false, 0, 0, 0};
#ifdef __APPLE__
    const struct timespec& modified = info.st_mtimespec;
#else
    const struct timespec& modified = info.st_mtim;
#endif
    return {true, static_cast<std::int64_t>(modified.tv_sec) * 1000000000 + modified.tv_nsec,
            static_cast<std::int64_t>(info.st_size), static_cast<std::uint64_t>(info.st_ino)};
#endif
}

namespace {

PairStamps readPairStamps(const ShaderWatch& watch)
{
    return {readFileStamp(watch.vertexPath), readFileStamp(watch.fragmentPath)};
}

}  // namespace

ShaderWatch watchShaderPair(const char* vertexPath, const char* fragmentPath, double now)
{
    ShaderWatch watch{vertexPath, fragmentPath, {}, {}, now, now + reloadPollSeconds};
    watch.built = watch.seen = readPairStamps(watch);
    return watch;
}

const char reloadedLine[] = "Shader pair rebuilt";

ReloadOutcome pollShaderReload(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs, double now)
{
    if (!pollDue(watch, now) || !settledChange(watch, readPairStamps(watch), now))
        return ReloadOutcome::nothing;
    return rebuildShaderPair(watch, programId, logs);
}

ReloadOutcome rebuildShaderPair(ShaderWatch& watch, GLuint& programId, ShaderLogs& logs)
{
    // What is read now counts as built, so the next poll does not build it again.
    watch.built = watch.seen = readPairStamps(watch);
    // Start-up's own read, compile and link, with its reports.
    Shader shader(watch.vertexPath, watch.fragmentPath);
    logs = std::move(shader.logs);
    GLint linked = GL_FALSE;
    glGetProgramiv(shader.programId, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(shader.programId);
        return ReloadOutcome::failed;
    }
    setSamplerUniforms(shader.programId);
    // No longer current after setSamplerUniforms, so the old program goes at once.
    glDeleteProgram(programId);
    programId = shader.programId;
    std::cout << reloadedLine << std::endl;
    return ReloadOutcome::rebuilt;
}

double reloadClockSeconds()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
