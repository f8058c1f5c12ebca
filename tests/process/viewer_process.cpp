// Process harness: fork/exec with piped console, condition waits, xdotool input, and the few
// Xlib calls xdotool cannot make (WM_DELETE_WINDOW, window pixels, key autorepeat).
#include "process/viewer_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <thread>

// Last: the X headers define macros (None, Status, Bool) that clash with other headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Runs the programs under test as child processes and looks at their window from outside, through
// xdotool and a direct X connection. Child::start wires two non-blocking pipes to the new process,
// and Child::pump is the one place that reads them; the waits reach it directly or through drain,
// so output gathers and an exit is noticed only while some wait is running. startWindow joins the
// two halves: it starts the process, has waitForWindow find its window and hands back the id as
// decimal text. The input and pixel helpers take that text or act on the focused window, so a test
// focuses the window before it sends keys.
extern char** environ;

// A viewer built for Windows ends its console lines in CRLF; the harness reads them as
// lines ended in LF, so that every test compares the same text on either build.
#ifndef QUORVALIGHT_VIEWER_CRLF
#define QUORVALIGHT_VIEWER_CRLF 0
#endif

namespace viewer_process {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Anchored at both ends because xdotool treats the name as a regular expression; a longer title
// that merely contains this one must not match.
const char windowTitlePattern[] = "^Quorvalight_Multiple_Lights$";

const std::vector<std::string> imageFiles = {
    "image_icon1.jpg",
    "image_icon1_ambient.png",
    "image_icon1_specular.png",
    "image_icon1_normals.png",
    "image_icon2_w_transparency.png",
    "image_icon2_w_transparency_ambient.png",
    "image_icon2_w_transparency_specular.png",
};

namespace {

// Each row holds 40 characters; the longer names take 37 plus the terminating zero, so a name of
// 40 or more would not compile here.
const char shaderFiles[][40] = {"Quorvalight_Multiple_Lights_Shader.vs",
                                "Quorvalight_Multiple_Lights_Shader.fs"};

// Raised by startWindow and printed once by RetryReport when the run ends.
int retryCount = 0;

// Printed at the end of the run, so a retried start is seen rather than hidden.
class RetryReport : public ::testing::Environment {
public:
    void TearDown() override { std::cout << "viewer start retried " << retryCount << " time(s)\n"; }
};
// Registered during static initialisation, so it is in place before the tests run; GoogleTest
// takes ownership of the object.
const auto* const retryReport = ::testing::AddGlobalTestEnvironment(new RetryReport);

// A folder of this run's own for XDG_RUNTIME_DIR, made on first use (mkdtemp makes it 0700,
// as a desktop session's is) and removed at exit.
class RuntimeDir {
public:
    RuntimeDir()
    {
        char pattern[] = "/tmp/quorvalight-runtime-XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
        else
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    }
    ~RuntimeDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& sessionRuntimeDir()
{
    static const RuntimeDir dir;
    return dir.path();
}

// The environment an X11 desktop session gives a program: a private runtime folder and no
// Wayland display. Without the folder, a GLFW that tries Wayland first (3.4, Debian 13's)
// has the Wayland library complain on the viewer's stderr. The launch's own changes win.
Launch underX11Session(const Launch& launch)
{
    Launch session = launch;
    session.unsetVars.push_back("WAYLAND_DISPLAY");
    bool named = false;
    for (const auto& u : launch.unsetVars)
        named = named || u == "XDG_RUNTIME_DIR";
    for (const auto& s : launch.setVars)
        named = named || s.first == "XDG_RUNTIME_DIR";
    if (!named)
        session.setVars.emplace_back("XDG_RUNTIME_DIR", sessionRuntimeDir());
    return session;
}

// Never negative: the result goes to poll, which would take a negative timeout as a wait without
// end.
Millis remaining(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now());
    return left.count() > 0 ? left : Millis(0);
}

// Removes each CR of a CRLF from text[from] on; a CR that ends the text stays until the
// next read shows what follows it.
void dropCarriageReturns(std::string& text, size_t from)
{
    // Steps back one character to meet a CR kept by the previous read. With "ab\r" held and "\ncd"
    // appended, from is 3, the scan starts at 2, and the text becomes "ab\ncd".
    size_t to = from = from > 0 ? from - 1 : 0;
    for (; from < text.size(); ++from)
        if (text[from] != '\r' || from + 1 == text.size() || text[from + 1] != '\n')
            text[to++] = text[from];
    // The kept characters were moved down in place, so what lies beyond the write position is left
    // over and is cut off.
    text.resize(to);
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// One connection for the whole run; an X error (a window already gone) must not end the
// test process, which the default handler would do.
Display* display()
{
    // Opened at the first call and kept. Without a reachable display it stays null for the rest of
    // the run, so callers test for null.
    static Display* d = [] {
        XSetErrorHandler(ignoreXError);
        return XOpenDisplay(nullptr);
    }();
    return d;
}

// Accepts only a whole decimal number, as xdotool prints it. The empty string needs its own test,
// since strtoul stops at its terminating zero just as after a good number; id is written only on
// success.
bool parseWindow(const std::string& window, Window& id)
{
    char* end = nullptr;
    unsigned long v = std::strtoul(window.c_str(), &end, 10);
    if (window.empty() || *end != '\0')
        return false;
    id = v;
    return true;
}

// Scales one colour channel to 0..255 whatever its width in the visual. For the mask 0xf800 the
// shift is 11 and top is 31, so a field of 16 gives 16 * 255 / 31 = 131; an 8-bit field comes out
// unchanged.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

// Counts matches that do not overlap, as each search resumes after the last match. The needle must
// not be empty, or the position would never advance.
size_t countOf(const std::string& haystack, const std::string& needle)
{
    size_t n = 0;
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + needle.size()))
        ++n;
    return n;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a throwaway working folder holding just the files a test asks for, so that a test may
// edit or remove them without touching the run folder.
ScratchRunDir::ScratchRunDir(bool withShaders, bool withImages)
{
    char pattern[] = "/tmp/quorvalight-process-XXXXXX";
    if (!mkdtemp(pattern)) {
        // path_ stays empty here, which tells the destructor that there is nothing to remove.
        ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        return;
    }
    path_ = pattern;
    const fs::path run(QUORVALIGHT_RUN_DIR);
    if (withShaders) {
        for (const char* name : shaderFiles)
            fs::copy_file(run / name, fs::path(path_) / name);
    }
    if (withImages) {
        fs::create_directory(fs::path(path_) / "resources");
        for (const std::string& name : imageFiles) {
            fs::path from = run / "resources" / name, to = fs::path(path_) / "resources" / name;
            if (fs::exists(from)) {
                fs::copy_file(from, to);
                continue;
            }
            // An image absent from the run folder is replaced by an 8x8 single-colour one, so the
            // viewer still finds a loadable file under that name.
            Child convert;
            convert.start("convert", path_, {{"-size", "8x8", "xc:#6080a0", to.string()}, {}, {}});
            if (!convert.waitForExit(Millis(10000)) || convert.exitCode() != 0)
                ADD_FAILURE() << "could not make " << to << ": " << convert.err();
        }
    }
}

ScratchRunDir::~ScratchRunDir()
{
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

// Ends a child still running, so a test that returns early leaves no process behind. The
// descriptors may still be open afterwards if another process held the pipes past the limit in
// drain.
Child::~Child()
{
    kill();
    for (int fd : {outFd_, errFd_})
        if (fd >= 0)
            close(fd);
}

bool Child::start(const std::string& program, const std::string& dir, const Launch& asked)
{
    const Launch launch = underX11Session(asked);
    kill();
    for (int* fd : {&outFd_, &errFd_})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    out_.clear();
    err_.clear();
    exited_ = false;
    status_ = 0;

    // Everything the child needs is built before fork.
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e, name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : launch.unsetVars)
            drop = drop || u == name;
        for (const auto& s : launch.setVars)
            drop = drop || s.first == name;
        if (!drop)
            envStrings.push_back(entry);
    }
    for (const auto& s : launch.setVars)
        envStrings.push_back(s.first + "=" + s.second);
    std::vector<char*> argv, envp;
    for (auto& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    if (pid_ < 0) {
        close(outFd_);
        close(errFd_);
        outFd_ = errFd_ = -1;
        return false;
    }
    fcntl(outFd_, F_SETFL, O_NONBLOCK);
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
    return true;
}

void Child::pump(Millis timeout)
{
    pollfd fds[2];
    std::string* sinks[2];
    int* owners[2];
    nfds_t n = 0;
    for (auto [fd, sink] : {std::pair{&outFd_, &out_}, std::pair{&errFd_, &err_}}) {
        if (*fd >= 0) {
            fds[n] = {*fd, POLLIN, 0};
            sinks[n] = sink;
            owners[n++] = fd;
        }
    }
    poll(n ? fds : nullptr, n, static_cast<int>(timeout.count()));
    for (nfds_t i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buf[4096];
        for (;;) {
            ssize_t got = read(*owners[i], buf, sizeof buf);
            if (got > 0) {
                sinks[i]->append(buf, static_cast<size_t>(got));
                if (QUORVALIGHT_VIEWER_CRLF)
                    dropCarriageReturns(*sinks[i], sinks[i]->size() - static_cast<size_t>(got));
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                close(*owners[i]);
                *owners[i] = -1;
            }
            break;
        }
    }
    reap(false);
}

// The trees that build the preloaded clock name it; the Windows tests run an exe that no
// preload reaches.
#ifdef QUORVALIGHT_PINNED_CLOCK
Launch pinnedClock()
{
    const char* preloaded = std::getenv("LD_PRELOAD");
    std::string preload = QUORVALIGHT_PINNED_CLOCK;
    if (preloaded && *preloaded)
        preload = std::string(preloaded) + ":" + preload;
    return {{}, {}, {{"LD_PRELOAD", preload}}};
}
#endif

long Child::peakKilobytesSoFar() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> kilobytes)
            return kilobytes;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

void Child::reap(bool block)
{
    if (pid_ <= 0 || exited_)
        return;
    rusage usage{};
    if (wait4(pid_, &status_, block ? 0 : WNOHANG, &usage) == pid_) {
        exited_ = true;
        peakKilobytes_ = usage.ru_maxrss;
    }
}

void Child::drain()
{
    // The pipes close when the child is gone; a bound keeps a stray holder from hanging us.
    auto deadline = Clock::now() + Millis(2000);
    while ((outFd_ >= 0 || errFd_ >= 0) && Clock::now() < deadline)
        pump(Millis(50));
}

// True means that the child has ended and its remaining output has been drained. Once an exit has
// been noticed, a timeout of zero is enough to collect that rest.
bool Child::waitForExit(Millis timeout)
{
    auto deadline = Clock::now() + timeout;
    while (running() && Clock::now() < deadline)
        pump(std::min(remaining(deadline), Millis(20)));
    if (running())
        return false;
    drain();
    return exited_;
}

// count is the total since the start, not the number of new matches: waiting for a second "Picture
// saved: " needs 2. The text is looked for before the deadline is tested, so even a zero timeout
// checks once.
bool Child::waitForOutput(const std::string& text, int count, Millis timeout)
{
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (countOf(out_, text) >= static_cast<size_t>(count))
            return true;
        if (!running()) {
            // What the child wrote just before it ended may still be in the pipe, so the final
            // count is made after draining.
            drain();
            return countOf(out_, text) >= static_cast<size_t>(count);
        }
        if (Clock::now() >= deadline)
            return false;
        pump(std::min(remaining(deadline), Millis(50)));
    }
}

// SIGKILL cannot be caught or ignored, so the blocking reap that follows does not depend on the
// child's cooperation.
void Child::kill()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    reap(true);
    drain();
}

// A normal exit gives 0 to 255, so a main returning -1 reads as 255; death by a signal gives its
// negative, -9 for SIGKILL. Ask only after the exit, as status_ starts at 0 and would read as
// success.
int Child::exitCode() const
{
    if (WIFEXITED(status_))
        return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_))
        return -WTERMSIG(status_);
    return -1000;
}

// Returns the first window id found, or an empty string when the search fails, the viewer ends or
// time runs out. The search is itself a Child, so its destructor stops an xdotool still waiting.
std::string waitForWindow(Child& viewer, Millis timeout)
{
    // The pid filter keeps a window of an earlier viewer, not yet torn down, from matching.
    Child search;
    if (!search.start("xdotool", ".",
                      {{"search", "--sync", "--all", "--onlyvisible", "--pid",
                        std::to_string(viewer.pid()), "--name", windowTitlePattern},
                       {},
                       {}}))
        return "";
    auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        search.pump(Millis(10));
        // Reading the viewer's pipes here keeps it from blocking on a full pipe and lets its exit
        // end the wait early.
        viewer.pump(Millis(0));
        if (search.exited()) {
            search.waitForExit(Millis(0));
            if (search.exitCode() != 0)
                return "";
            return search.out().substr(0, search.out().find('\n'));
        }
        if (viewer.exited())
            return "";
    }
    return "";
}

std::string startViewerWindow(Child& viewer, const std::string& dir, const Launch& launch,
                              Millis timeout)
{
    return startWindow(viewer, QUORVALIGHT_VIEWER, dir, launch, timeout);
}

std::string startWindow(Child& viewer, const std::string& program, const std::string& dir,
                        const Launch& launch, Millis timeout)
{
    // Only one kind of failure earns a second start: exit 255 with nothing on stdout. A viewer
    // that runs without a window, or ends in another way, fails the test at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!viewer.start(program, dir, launch)) {
            ADD_FAILURE() << "could not start " << program;
            return "";
        }
        std::string window = waitForWindow(viewer, timeout);
        if (!window.empty())
            return window;
        if (viewer.running()) {
            viewer.kill();
            ADD_FAILURE() << "no mapped window within " << timeout.count() << " ms";
            return "";
        }
        viewer.waitForExit(Millis(0));
        bool refused = viewer.exitCode() == 255 && viewer.out().empty();
        if (!refused || attempt == 1) {
            ADD_FAILURE() << "viewer ended before mapping its window (start " << attempt + 1
                          << "): exit " << viewer.exitCode() << "\nstdout: " << viewer.out()
                          << "\nstderr: " << viewer.err();
            return "";
        }
        ++retryCount;
        std::cout << "viewer start refused (exit 255, nothing printed, stderr \"" << viewer.err()
                  << "\"), retrying once\n";
    }
    return "";
}

bool xdo(const std::vector<std::string>& args)
{
    Child tool;
    if (!tool.start("xdotool", ".", {args, {}, {}})) {
        ADD_FAILURE() << "could not start xdotool";
        return false;
    }
    std::string line = "xdotool";
    for (const auto& a : args)
        line += " " + a;
    if (!tool.waitForExit(Millis(5000))) {
        ADD_FAILURE() << line << ": timed out";
        return false;
    }
    if (tool.exitCode() != 0) {
        ADD_FAILURE() << line << ": exit " << tool.exitCode() << ", " << tool.err();
        return false;
    }
    return true;
}

bool focusWindow(const std::string& window) { return xdo({"windowfocus", "--sync", window}); }

// Repeats the input because a single send may go unanswered. Returns the number of sends, or 0 on
// failure. A slow answer to an earlier send can still arrive later, so the line may appear more
// than once; skipRepeats lets a test step over such repeats.
int sendUntilPrinted(Child& viewer, const std::vector<std::string>& input, const std::string& text,
                     int attempts)
{
    // Fixed before the first send, so lines already printed do not count as an answer.
    int want = static_cast<int>(countOf(viewer.out(), text)) + 1;
    for (int i = 1; i <= attempts; ++i) {
        if (!xdo(input))
            return 0;
        if (viewer.waitForOutput(text, want, Millis(300)))
            return i;
        if (!viewer.running())
            return 0;
    }
    return 0;
}

// The key goes to whichever window has the focus. An exit noticed at any point counts as success,
// including one before the first press.
bool pressUntilExit(Child& viewer, const std::string& key, int attempts)
{
    for (int i = 0; i < attempts; ++i) {
        if (!viewer.running())
            break;
        if (!xdo({"key", key}))
            return false;
        if (viewer.waitForExit(Millis(300)))
            return true;
    }
    return viewer.exited();
}

// Moves at past consecutive copies of line and returns how many there were: in "v\nA\nA\nB\n" from
// 2, with line "A\n", it returns 2 and leaves at on 6. at must not lie beyond the end of out,
// where compare throws.
int skipRepeats(const std::string& out, size_t& at, const std::string& line)
{
    int count = 0;
    while (!line.empty() && out.compare(at, line.size(), line) == 0) {
        at += line.size();
        ++count;
    }
    return count;
}

std::string childWindow(const std::string& window)
{
    Display* d = display();
    Window id, root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!d || !parseWindow(window, id) || !XQueryTree(d, id, &root, &parent, &children, &count))
        return "";
    std::string child = count > 0 ? std::to_string(children[0]) : "";
    if (children)
        XFree(children);
    return child;
}

// Asks the window to close as a window manager would, leaving the program to end by its own path.
bool sendDeleteWindow(const std::string& window)
{
    Display* d = display();
    Window w;
    if (!d || !parseWindow(window, w))
        return false;
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // A window manager sends the message only to a window that asked for it.
    Atom* listed = nullptr;
    int count = 0;
    bool asked = false;
    if (XGetWMProtocols(d, w, &listed, &count)) {
        for (int i = 0; i < count; ++i)
            asked = asked || listed[i] == deleteWindow;
        XFree(listed);
    }
    if (!asked) {
        ADD_FAILURE() << "window " << window << " does not list WM_DELETE_WINDOW";
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(d, w, False, NoEventMask, &e);
    // Waits until the server has processed the request, so the message is not left in this
    // connection's buffer when the caller starts waiting for the exit.
    XSync(d, False);
    return sent != 0;
}

// The tolerance holds for each channel separately, not for the sum: with 2, (51, 77, 77) matches
// (53, 75, 77) but not (54, 77, 77).
bool near(Rgb a, Rgb b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string toString(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// Pixels come row by row from the top left, so (x, y) of the block is at y * w + x. The result is
// empty when the window cannot be read, for instance when the block reaches outside it.
std::vector<Rgb> readPixels(const std::string& window, int x, int y, int w, int h)
{
    Display* d = display();
    Window id;
    if (!d || !parseWindow(window, id))
        return {};
    XImage* image = XGetImage(d, id, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned long p = XGetPixel(image, i, j);
            pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                              channel(p, image->blue_mask)});
        }
    XDestroyImage(image);
    return pixels;
}

// Samples the 441 pixels from (390, 290) to (410, 310), centred on (400, 300). A failed read gives
// -1, which cannot be confused with a share of 0.
double middleBackgroundShare(const std::string& window, Rgb background)
{
    auto block = readPixels(window, 390, 290, 21, 21);
    if (block.empty())
        return -1;
    int n = 0;
    for (Rgb c : block)
        n += near(c, background);
    return static_cast<double>(n) / static_cast<double>(block.size());
}

// Reads a fixed 800 by 600 area. A failed read gives -1, so a test for exactly 0 does not pass on
// a window that is gone.
long pixelsNear(const std::string& window, Rgb colour)
{
    const std::vector<Rgb> frame = readPixels(window, 0, 0, 800, 600);
    if (frame.empty())
        return -1;
    return std::count_if(frame.begin(), frame.end(), [&](Rgb c) { return near(c, colour); });
}

const Rgb magenta{255, 0, 255};
const char magentaFragmentShader[] = "#version 330 core\nout vec4 FragColor;\n"
                                     "void main() { FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// The temporary stream closes at the end of its statement, so the text is written out before the
// rename. The new name lies in the same folder, so the rename replaces the file in one step and a
// reader sees the old text or the new, not a part.
void saveByRename(const std::string& path, const std::string& text)
{
    const std::string beside = path + ".swp";
    std::ofstream(beside, std::ios::binary) << text;
    fs::rename(beside, path);
}

// Tests the condition before the deadline, so it is tried at least once; a slow condition can
// carry the wait past the timeout.
bool waitUntil(const std::function<bool()>& condition, Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Millis(10));
    }
    return true;
}

// Returns the last colour read whether or not it matched, so the caller compares it again and can
// print what was there.
Rgb waitForPixel(const std::string& window, int x, int y, Rgb want, Millis timeout)
{
    auto deadline = Clock::now() + timeout;
    Rgb last{-1, -1, -1};
    for (;;) {
        auto pixels = readPixels(window, x, y, 1, 1);
        if (!pixels.empty())
            last = pixels[0];
        if (near(last, want) || Clock::now() >= deadline)
            return last;
        std::this_thread::sleep_for(Millis(10));
    }
}

// Reports the X server's autorepeat setting, with times in milliseconds. The switch comes from the
// core keyboard state and the two times from XKB, hence two queries; without a display it reports
// off and zeros.
KeyRepeat keyRepeat()
{
    KeyRepeat r{false, Millis(0), Millis(0)};
    Display* d = display();
    if (!d)
        return r;
    XKeyboardState state;
    XGetKeyboardControl(d, &state);
    unsigned delay = 0, interval = 0;
    XkbGetAutoRepeatRate(d, XkbUseCoreKbd, &delay, &interval);
    r.on = state.global_auto_repeat == AutoRepeatModeOn;
    r.delay = Millis(delay);
    r.interval = Millis(interval);
    return r;
}

bool pointerHeldElsewhere()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int result = XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
                              GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XCloseDisplay(display);
    return result == AlreadyGrabbed;
}

}  // namespace viewer_process
