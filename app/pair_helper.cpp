// Both ends of the pair helper: the viewer's (start, job, watch, stop) and the helper's main.
#include "app/pair_helper.h"

#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <type_traits>

#include "app/pair_trial.h"
#include "app/platform.h"
#include "app/viewer_window.h"
#include "gpu/mesh.h"
#include "gpu/pair_build.h"
#include "gpu/texture.h"
#include "lighting/viewer_resources.h"

#ifdef __linux__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

const char pairHelperArgument[] = "--pair-helper";

namespace {

// The fixed part of a job and of an answer; the texts follow, in the order of their lengths.
struct JobHeader {
    std::uint32_t lengths[4];  // good vertex, good fragment, edited vertex, edited fragment
    FrameResources scene;
    FrameSettings settings;
    Camera camera;
    Vec3 movingLightPos;
    int width, height;
    double windowFrameSeconds;
};
struct AnswerHeader {
    int verdict;
    double predictedSeconds;
    std::uint32_t lengths[3];  // reports, vertex log, fragment log
};
static_assert(std::is_trivially_copyable<JobHeader>::value, "sent as bytes");
static_assert(std::is_trivially_copyable<AnswerHeader>::value, "sent as bytes");

// How long the helper may take to be ready: a context, the meshes and the lesson's images.
constexpr double readySeconds = 30.0;
// How often the viewer looks at the helper's memory while a job runs.
constexpr int watchMillis = 10;

#ifdef __linux__

bool writeAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, at, size);
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readText(int fd, std::uint32_t length, std::string& text)
{
    text.resize(length);
    return length == 0 || readAll(fd, &text[0], length);
}

// Resident bytes of a process, from the kernel's page count; 0 when it is gone.
long long residentBytes(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", pid);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    long long size = 0, resident = 0;
    const int got = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    return got == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits until fd can be read, up to millis; false on time-out.
bool waitReadable(int fd, int millis)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, millis) > 0;
}

#endif

}  // namespace

#ifdef __linux__

bool startPairHelper(PairHelper& helper)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    // The helper's end stays open across its exec; the viewer's closes there.
    const int helperEnd = ends[1];
    fcntl(helperEnd, F_SETFD, 0);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    char descriptor[16];
    std::snprintf(descriptor, sizeof descriptor, "%d", helperEnd);
    pid_t pid = 0;
    bool started = false;
    if (length > 0) {
        self[length] = '\0';
        char* argv[] = {self, const_cast<char*>(pairHelperArgument), descriptor, nullptr};
        extern char** environ;
        started = posix_spawn(&pid, self, nullptr, nullptr, argv, environ) == 0;
    }
    close(helperEnd);
    helper.socket = ends[0];
    if (!started) {
        close(helper.socket);
        helper.socket = -1;
        return false;
    }
    helper.pid = pid;
    char ready = 0;
    if (!waitReadable(helper.socket, static_cast<int>(readySeconds * 1000)) ||
        !readAll(helper.socket, &ready, 1) || ready != 'R') {
        stopPairHelper(helper);
        return false;
    }
    helper.baselineBytes = residentBytes(pid);
    return true;
}

void stopPairHelper(PairHelper& helper)
{
    const int pid = helper.pid.exchange(0);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (helper.socket >= 0)
        close(helper.socket);
    helper.socket = -1;
}

bool pairHelperAlive(PairHelper& helper)
{
    const int pid = helper.pid.load();
    if (pid <= 0)
        return false;
    if (waitpid(pid, nullptr, WNOHANG) == 0)
        return true;
    helper.pid = 0;
    stopPairHelper(helper);
    return false;
}

PairResult runPairJob(PairHelper& helper, const PairJob& job, const std::atomic<bool>& superseded)
{
    PairResult result{PairVerdict::helperLost, {}, {}, 0};
    static const ShaderSources none;
    const ShaderSources& good = job.good && job.good->read ? *job.good : none;
    JobHeader header{{static_cast<std::uint32_t>(good.vertex.size()),
                      static_cast<std::uint32_t>(good.fragment.size()),
                      static_cast<std::uint32_t>(job.edited->vertex.size()),
                      static_cast<std::uint32_t>(job.edited->fragment.size())},
                     job.scene,
                     job.settings,
                     job.view.camera,
                     job.view.movingLightPos,
                     job.width,
                     job.height,
                     job.windowFrameSeconds};
    const int fd = helper.socket;
    if (!writeAll(fd, &header, sizeof header) ||
        !writeAll(fd, good.vertex.data(), good.vertex.size()) ||
        !writeAll(fd, good.fragment.data(), good.fragment.size()) ||
        !writeAll(fd, job.edited->vertex.data(), job.edited->vertex.size()) ||
        !writeAll(fd, job.edited->fragment.data(), job.edited->fragment.size())) {
        stopPairHelper(helper);
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (superseded.load()) {
            result.verdict = PairVerdict::superseded;
            break;
        }
        if (residentBytes(helper.pid) - helper.baselineBytes > pairBuildBytes) {
            result.verdict = PairVerdict::tooLarge;
            break;
        }
        if (secondsSince(start) > pairBuildSeconds) {
            result.verdict = PairVerdict::tooLong;
            break;
        }
        if (!waitReadable(fd, watchMillis))
            continue;
        AnswerHeader answer;
        if (!readAll(fd, &answer, sizeof answer) ||
            !readText(fd, answer.lengths[0], result.reports) ||
            !readText(fd, answer.lengths[1], result.logs.vertex) ||
            !readText(fd, answer.lengths[2], result.logs.fragment))
            // Gone in the middle: ended by the window for a newer edit, or by the system.
            result.verdict = superseded.load() ? PairVerdict::superseded : PairVerdict::helperLost;
        else {
            result.verdict = static_cast<PairVerdict>(answer.verdict);
            result.predictedSeconds = answer.predictedSeconds;
            return result;
        }
        break;
    }
    stopPairHelper(helper);
    return result;
}

namespace {

// A build with its reports taken as text; the program, or 0 when it did not link.
GLuint captureBuild(const ShaderSources& sources, std::string& reports, ShaderLogs& logs)
{
    std::ostringstream captured;
    std::streambuf* console = std::cout.rdbuf(captured.rdbuf());
    const GLuint program = buildPair(sources, logs);
    std::cout.rdbuf(console);
    reports = captured.str();
    return program;
}

// One job off the socket: builds both pairs, tries them and answers. False once the
// viewer's end is closed.
bool answerJob(int fd, Meshes& meshes, FrameResources& scene)
{
    JobHeader header;
    if (!readAll(fd, &header, sizeof header))
        return false;
    ShaderSources good, edited;
    if (!readText(fd, header.lengths[0], good.vertex) ||
        !readText(fd, header.lengths[1], good.fragment) ||
        !readText(fd, header.lengths[2], edited.vertex) ||
        !readText(fd, header.lengths[3], edited.fragment))
        return false;
    good.read = header.lengths[0] > 0 && header.lengths[1] > 0;
    edited.read = true;

    std::string reports, unused;
    ShaderLogs logs, goodLogs;
    AnswerHeader answer{static_cast<int>(PairVerdict::unlinked), 0, {}};
    const GLuint program = captureBuild(edited, reports, logs);
    if (program != 0) {
        const GLuint goodProgram = good.read ? captureBuild(good, unused, goodLogs) : 0;
        scene.sceneLights = header.scene.sceneLights;
        scene.lightControls = header.scene.lightControls;
        scene.materials = header.scene.materials;
        readyChosenMesh(meshes, scene, header.settings);
        // The trial frames stand still at the turn's start: what they show is never seen.
        const FrameView view{header.camera, header.movingLightPos, nullptr, 0};
        answer.predictedSeconds =
            tryPairFrame(scene, program, goodProgram, header.settings, view, header.width,
                         header.height, header.windowFrameSeconds);
        answer.verdict =
            static_cast<int>(answer.predictedSeconds > longestFrameSeconds ? PairVerdict::tooSlow
                                                                           : PairVerdict::good);
        glDeleteProgram(program);
        glDeleteProgram(goodProgram);
    }
    answer.lengths[0] = static_cast<std::uint32_t>(reports.size());
    answer.lengths[1] = static_cast<std::uint32_t>(logs.vertex.size());
    answer.lengths[2] = static_cast<std::uint32_t>(logs.fragment.size());
    return writeAll(fd, &answer, sizeof answer) && writeAll(fd, reports.data(), reports.size()) &&
           writeAll(fd, logs.vertex.data(), logs.vertex.size()) &&
           writeAll(fd, logs.fragment.data(), logs.fragment.size());
}

// Address space past the helper's own at ready that it may map before the driver's
// allocations fail: the viewer's watch on its resident memory ends it first.
constexpr long long addressSpaceMargin = 2 * pairBuildBytes;

void limitAddressSpace()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    long long pages = 0;
    if (!file)
        return;
    const int got = std::fscanf(file, "%lld", &pages);
    std::fclose(file);
    if (got != 1)
        return;
    const rlim_t bound = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + addressSpaceMargin);
    const rlimit limit{bound, bound};
    setrlimit(RLIMIT_AS, &limit);
}

}  // namespace

int runPairHelper(int socket)
{
    // Ends with the viewer, however the viewer ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 1;
    // Its console is the viewer's: the reports go back over the socket, and nothing else of
    // the helper's (its images' lines, the lesson's) is printed twice.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0)
        dup2(quiet, 1);
    if (!glfwInit())
        return 1;
    GLFWwindow* window = makeViewerWindow(256, 256, "", WindowShown::hidden);
    if (!window)
        return 1;
    glfwMakeContextCurrent(window);
    if (!loadGlEntryPoints())
        return 1;
    enableDepthAndCulling();
    // The lesson's objects and images, but not its pair: the file may hold the edit.
    Meshes meshes = buildMeshes();
    const TextureSet textures = loadTextureSet();
    FrameResources scene = makeFrameResources(0, textures, meshes);
    limitAddressSpace();
    const char ready = 'R';
    if (!writeAll(socket, &ready, 1))
        return 1;
    while (answerJob(socket, meshes, scene)) {
    }
    // Killed by the viewer as a rule; a closed socket ends it without its exit's work.
    std::_Exit(0);
}

#else

bool startPairHelper(PairHelper&) { return false; }
void stopPairHelper(PairHelper&) {}
bool pairHelperAlive(PairHelper&) { return false; }
PairResult runPairJob(PairHelper&, const PairJob&, const std::atomic<bool>&)
{
    return {PairVerdict::helperLost, {}, {}, 0};
}
int runPairHelper(int) { return 1; }

#endif
