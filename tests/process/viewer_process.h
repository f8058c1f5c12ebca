// Harness for running the built viewer as a process under the X display: a scratch run
// folder, the child with its console read through pipes, waits on conditions, real X input
// sent with xdotool, WM_DELETE_WINDOW, and pixels read back from the window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace viewer_process {

using Millis = std::chrono::milliseconds;

// The non-overlapping occurrences of needle in haystack.
size_t countOf(const std::string& haystack, const std::string& needle);

// A file's bytes; empty when it cannot be read.
std::string readAll(const std::string& path);

// The window title the viewer opens, as an anchored pattern for xdotool.
extern const char windowTitlePattern[];

// The seven image files under resources/ that the viewer loads.
extern const std::vector<std::string> imageFiles;

// A fresh folder holding the chosen parts of the viewer's run folder, removed afterwards.
// The images come from the run folder when it holds all seven, else tiny ones are made with
// ImageMagick, so a normal start never depends on another job's images being there yet.
class ScratchRunDir {
public:
    ScratchRunDir(bool withShaders, bool withImages);
    ~ScratchRunDir();
    ScratchRunDir(const ScratchRunDir&) = delete;
    ScratchRunDir& operator=(const ScratchRunDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Arguments and environment changes for one child.
struct Launch {
    std::vector<std::string> args;
    std::vector<std::string> unsetVars;
    std::vector<std::pair<std::string, std::string>> setVars;
};

#ifdef QUORVALIGHT_PINNED_CLOCK
// The viewer's clock stands still at the gallery's 1.2 s: every frame is the same picture,
// so a test may compare two of them pixel for pixel however busy the machine is. What is
// already preloaded (the sanitizers' driver) stays.
Launch pinnedClock();
#endif

// A child process whose stdout and stderr are captured separately. The destructor kills a
// child that is still running, so a failing test leaves nothing behind.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts program (searched in PATH when it has no slash) in dir, with the environment of
    // an X11 desktop session: a private XDG_RUNTIME_DIR (mode 0700) and no WAYLAND_DISPLAY,
    // unless the launch says otherwise. False if fork failed.
    bool start(const std::string& program, const std::string& dir, const Launch& launch);
    // True once the child has exited within the timeout; the pipes are then drained.
    bool waitForExit(Millis timeout);
    // True once stdout holds text at least count times; false on timeout or exit without it.
    bool waitForOutput(const std::string& text, int count, Millis timeout);
    // Reads what the pipes hold for at most timeout, and notices an exit.
    void pump(Millis timeout);
    void kill();

    bool running() const { return pid_ > 0 && !exited_; }
    bool exited() const { return exited_; }
    pid_t pid() const { return pid_; }
    // Exit code 0 to 255, or -signal when the child was killed.
    int exitCode() const;
    // The most memory the exited child or any child of its held at once, in kilobytes.
    long peakKilobytes() const { return peakKilobytes_; }
    // The most the running child has held at once so far (its VmHWM), in kilobytes; 0 when
    // the system does not say.
    long peakKilobytesSoFar() const;
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    void reap(bool block);
    void drain();

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int status_ = 0;
    long peakKilobytes_ = 0;
    bool exited_ = false;
    std::string out_;
    std::string err_;
};

// Starts the viewer from dir and waits until its window is mapped; returns the window id, or
// "" after a failure recorded in the test. A start meant to succeed that ends with 255 and
// prints nothing (the display refused the connection) is retried once and counted.
std::string startViewerWindow(Child& viewer, const std::string& dir, const Launch& launch = {},
                              Millis timeout = Millis(10000));

// The same with another program that becomes the viewer's process, such as a launcher that
// execs it.
std::string startWindow(Child& viewer, const std::string& program, const std::string& dir,
                        const Launch& launch = {}, Millis timeout = Millis(10000));

// The first mapped window of this process with the viewer's title, or "" when none appears in
// time or the process exits first.
std::string waitForWindow(Child& viewer, Millis timeout);

// Runs xdotool with args; records a failure and returns false on a non-zero exit or timeout.
bool xdo(const std::vector<std::string>& args);

// Gives the window the keyboard focus (there is no window manager to do it).
bool focusWindow(const std::string& window);

// Sends one xdotool input sequence again and again until stdout holds text one more time
// than before; for idempotent probes whose first copies may arrive before the viewer listens.
// Returns the number of attempts sent, 0 when the text never came.
int sendUntilPrinted(Child& viewer, const std::vector<std::string>& input, const std::string& text,
                     int attempts = 20);

// Presses key until the viewer exits; returns true when it did.
bool pressUntilExit(Child& viewer, const std::string& key, int attempts = 20);

// Moves at past the copies of line that follow one another in out from there; returns how
// many it passed. Probe echoes come in a run whose length depends on how many arrived.
int skipRepeats(const std::string& out, size_t& at, const std::string& line);

// The first child X window of window, or "" when it has none. Wine draws a window's frame
// itself and its client area, the GL frame, into such a child.
std::string childWindow(const std::string& window);

// Sends the WM_DELETE_WINDOW client message a window manager's close button sends.
bool sendDeleteWindow(const std::string& window);

// Whether another client holds the pointer: the viewer grabs it while the cursor is captured.
bool pointerHeldElsewhere();

struct Rgb {
    int r, g, b;
};
bool near(Rgb a, Rgb b, int tolerance = 1);
std::string toString(Rgb c);

// Pixels of a rectangle of the window, row by row from its top-left; empty when X refused.
std::vector<Rgb> readPixels(const std::string& window, int x, int y, int w, int h);

// The share of the 21 x 21 block at the window's middle within one step of background;
// -1 when X refused. Instance 0 turns there: a cube always covers the block, a wireframe
// leaves most of it showing the background.
double middleBackgroundShare(const std::string& window, Rgb background);

// Pixels of the whole 800 x 600 window within a step of colour; -1 when X refused.
long pixelsNear(const std::string& window, Rgb colour);

// A fragment shader that paints every fragment magenta, for edits that must show.
extern const Rgb magenta;
extern const char magentaFragmentShader[];

// Saves text over the file as vim does: written beside it, then renamed over it.
void saveByRename(const std::string& path, const std::string& text);

// Polls the condition until it holds; false when the timeout passes first.
bool waitUntil(const std::function<bool()>& condition, Millis timeout);

// Waits until the pixel is within one step of want; returns the last colour seen.
Rgb waitForPixel(const std::string& window, int x, int y, Rgb want, Millis timeout);

// The display's key autorepeat: whether it is on, its delay and its interval.
struct KeyRepeat {
    bool on;
    Millis delay;
    Millis interval;
};
KeyRepeat keyRepeat();

}  // namespace viewer_process
