// Following the shader pair on disk: stamps, the system's reports and the polls.
#include "gpu/shader_watch.h"

#include <chrono>
#include <cstring>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
// web/library.js: the packed file system's own stamp, in milliseconds.
extern "C" int webFileStamp(const char* path, double* modifiedMsSizeIdentity);
#else
#include <sys/stat.h>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif
#endif

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.present == b.present && a.modifiedNs == b.modifiedNs && a.size == b.size &&
           a.identity == b.identity && a.changedNs == b.changedNs;
}
bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

bool operator==(const PairStamps& a, const PairStamps& b)
{
    return a.vertex == b.vertex && a.fragment == b.fragment;
}
bool operator!=(const PairStamps& a, const PairStamps& b) { return !(a == b); }

bool pairCutShort(const PairStamps& now, const PairStamps& before)
{
    const auto cut = [](const FileStamp& file, const FileStamp& was) {
        return file.present && was.present && (file.size == 0 || file.size < was.size);
    };
    return cut(now.vertex, before.vertex) || cut(now.fragment, before.fragment);
}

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

bool eventsSettled(ShaderWatch& watch, bool reported, double now)
{
    if (reported) {
        watch.eventPending = true;
        watch.lastEvent = now;
        return false;
    }
    if (!watch.eventPending || now - watch.lastEvent < reloadEventSettleSeconds)
        return false;
    watch.eventPending = false;
    return true;
}

FileStamp readFileStamp(const char* path)
{
#ifdef _WIN32
    // The C runtime's stat keeps whole seconds only; the file system keeps 100 ns steps.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return {false, 0, 0, 0, 0};
    auto join = [](DWORD high, DWORD low) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
    };
    return {true,
            join(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime) * 100,
            join(data.nFileSizeHigh, data.nFileSizeLow), 0,
            static_cast<std::int64_t>(data.dwFileAttributes)};
#elif defined(__EMSCRIPTEN__)
    // The browser's C library stats whole seconds; its file system keeps milliseconds.
    double stamp[3];
    if (!webFileStamp(path, stamp))
        return {false, 0, 0, 0, 0};
    return {true, static_cast<std::int64_t>(stamp[0]) * 1000000,
            static_cast<std::int64_t>(stamp[1]), static_cast<std::uint64_t>(stamp[2]), 0};
#else
    struct stat info;
    if (stat(path, &info) != 0)
        return {false, 0, 0, 0, 0};
#ifdef __APPLE__
    const struct timespec& modified = info.st_mtimespec;
    const struct timespec& changed = info.st_ctimespec;
#else
    const struct timespec& modified = info.st_mtim;
    const struct timespec& changed = info.st_ctim;
#endif
    auto ns = [](const struct timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return {true, ns(modified), static_cast<std::int64_t>(info.st_size),
            static_cast<std::uint64_t>(info.st_ino), ns(changed)};
#endif
}

namespace {

PairStamps readPairStamps(const ShaderWatch& watch)
{
    return {readFileStamp(watch.vertexPath), readFileStamp(watch.fragmentPath)};
}

// Unused where the system gives no reports (the page).
[[maybe_unused]] const char* baseName(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c; ++c)
#ifdef _WIN32
        if (*c == '/' || *c == '\\')
#else
        if (*c == '/')
#endif
            name = c + 1;
    return name;
}

[[maybe_unused]] std::string folderOf(const char* path)
{
    const char* name = baseName(path);
    return name == path ? "." : std::string(path, static_cast<size_t>(name - path));
}

// Starts the system's reports on the folders of the pair: the folder, not the file, so that
// a file renamed over one of the pair is reported too. -1 where there are none.
std::intptr_t watchFolders(const char* vertexPath, const char* fragmentPath)
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    const uint32_t mask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                          IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
    for (const char* path : {vertexPath, fragmentPath})
        if (inotify_add_watch(fd, folderOf(path).c_str(), mask) < 0) {
            close(fd);
            return -1;
        }
    return fd;
#elif defined(_WIN32)
    // One handle watches one folder; a pair split over two is left to the polls.
    const std::string folder = folderOf(vertexPath);
    if (folder != folderOf(fragmentPath))
        return -1;
    HANDLE change = FindFirstChangeNotificationA(
        folder.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE |
            FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY);
    return change == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(change);
#else
    (void)vertexPath;
    (void)fragmentPath;
    return -1;
#endif
}

// Whether the system reported a change to one of the pair since the last call; takes every
// report waiting, without waiting for one.
bool takeReports(ShaderWatch& watch)
{
    if (watch.events == -1)
        return false;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    bool touched = false;
    alignas(struct inotify_event) char buffer[4096];
    const char* names[2] = {baseName(watch.vertexPath), baseName(watch.fragmentPath)};
    for (;;) {
        const ssize_t n = read(static_cast<int>(watch.events), buffer, sizeof buffer);
        if (n <= 0)
            return touched;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            // Lost reports, or the folder itself moved or gone: look at the pair.
            if ((event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) ||
                (event->len > 0 && (std::strcmp(event->name, names[0]) == 0 ||
                                    std::strcmp(event->name, names[1]) == 0)))
                touched = true;
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
#elif defined(_WIN32)
    HANDLE change = reinterpret_cast<HANDLE>(watch.events);
    if (WaitForSingleObject(change, 0) != WAIT_OBJECT_0)
        return false;
    // The report names no file: any change in the folder has the pair looked at.
    if (!FindNextChangeNotification(change)) {
        FindCloseChangeNotification(change);
        watch.events = -1;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace

ShaderWatch watchShaderPair(const char* vertexPath, const char* fragmentPath, double now)
{
    ShaderWatch watch{vertexPath, fragmentPath, {}, {}, now, now + reloadPollSeconds,
                      -1,         false,        now};
    watch.events = watchFolders(vertexPath, fragmentPath);
    watch.built = watch.seen = readPairStamps(watch);
    return watch;
}

void unwatchShaderPair(ShaderWatch& watch)
{
    if (watch.events == -1)
        return;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    close(static_cast<int>(watch.events));
#elif defined(_WIN32)
    FindCloseChangeNotification(reinterpret_cast<HANDLE>(watch.events));
#endif
    watch.events = -1;
}

bool shaderPairChanged(ShaderWatch& watch, double now)
{
    if (eventsSettled(watch, takeReports(watch), now))
        return readPairStamps(watch) != watch.built;
    // While reports are coming the save is not through; the polls find what reports miss.
    return !watch.eventPending && pollDue(watch, now) &&
           settledChange(watch, readPairStamps(watch), now);
}

void markPairBuilt(ShaderWatch& watch) { watch.built = watch.seen = readPairStamps(watch); }

double reloadClockSeconds()
{
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
