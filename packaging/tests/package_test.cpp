// The Debian package as its user gets it: unpacked into scratch roots (no root rights needed),
// its command run from an unrelated folder on the display and held against the viewer of this
// build tree, and the package checked as Debian's own tools check one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "process/viewer_process.h"

using namespace viewer_process;
using std::chrono::seconds;
namespace fs = std::filesystem;

namespace {

const char launcherPath[] = "usr/bin/quorvalight";
const char dataPath[] = "usr/share/quorvalight";

const Rgb firstBackground{51, 77, 77};

struct ToolRun {
    int code = -1000;
    std::string out, err;
};

ToolRun runTool(const std::string& program, const std::vector<std::string>& args,
                const std::string& dir = ".")
{
    Child tool;
    if (!tool.start(program, dir, {args, {}, {}})) {
        ADD_FAILURE() << "could not start " << program;
        return {};
    }
    if (!tool.waitForExit(seconds(120))) {
        ADD_FAILURE() << program << " did not end";
        return {};
    }
    return {tool.exitCode(), tool.out(), tool.err()};
}

void unpack(const fs::path& root)
{
    ASSERT_TRUE(fs::exists(QUORVALIGHT_DEB))
        << QUORVALIGHT_DEB << " is missing; tools/package.sh makes it";
    ToolRun r = runTool("dpkg-deb", {"-x", QUORVALIGHT_DEB, root.string()});
    ASSERT_EQ(r.code, 0) << r.err;
}

// A folder the command is started from that has nothing to do with it: not writable, and
// holding decoys of the viewer's files, which would show on the console and in the frame if
// the viewer read them instead of the package's.
class CallerDir {
public:
    explicit CallerDir(const fs::path& path) : path_(path)
    {
        fs::create_directories(path / "resources");
        std::ofstream(path / "Quorvalight_Multiple_Lights_Shader.vs") << "decoy\n";
        std::ofstream(path / "Quorvalight_Multiple_Lights_Shader.fs") << "decoy\n";
        for (const std::string& name : imageFiles)
            std::ofstream(path / "resources" / name) << "decoy\n";
        setWritable(false);
        before_ = listing();
    }
    // Writable again, so the scratch folder can be removed.
    ~CallerDir() { setWritable(true); }
    CallerDir(const CallerDir&) = delete;
    CallerDir& operator=(const CallerDir&) = delete;

    std::string path() const { return path_.string(); }
    // Root may write anyway, so what the folder holds is compared as well.
    bool unchanged() const { return listing() == before_; }

private:
    void setWritable(bool writable)
    {
        for (const fs::path& p : {path_ / "resources", path_})
            fs::permissions(p, fs::perms::owner_write,
                            writable ? fs::perm_options::add : fs::perm_options::remove);
    }
    std::map<std::string, uintmax_t> listing() const
    {
        std::map<std::string, uintmax_t> entries;
        for (const auto& e : fs::recursive_directory_iterator(path_))
            entries[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
        return entries;
    }

    fs::path path_;
    std::map<std::string, uintmax_t> before_;
};

struct ViewerRun {
    int code = -1000;
    std::string out, err;
    std::vector<std::vector<Rgb>> frames;
};

size_t differingPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += !near(a[i], b[i], 0);
    return n;
}

// The whole 800 x 600 frame once it has stayed the same for a while and is no longer the
// frame before. A slow frame can look the same in two reads while input is still queued.
std::vector<Rgb> settledFrame(const std::string& window, const std::vector<Rgb>& before = {})
{
    using Clock = std::chrono::steady_clock;
    std::vector<Rgb> last, now;
    Clock::time_point since = Clock::now();
    bool settled = waitUntil(
        [&] {
            now = readPixels(window, 0, 0, 800, 600);
            if (now.empty() || differingPixels(now, last) != 0) {
                last = now;
                since = Clock::now();
                return false;
            }
            return differingPixels(now, before) != 0 && near(now[0], firstBackground) &&
                   Clock::now() - since >= Millis(400);
        },
        seconds(10));
    EXPECT_TRUE(settled) << "the frame did not settle";
    return now;
}

// Starts program from dir with the clock pinned and reads the first frame; with all its data,
// also the frame of rendering type 12 on the cube, which uses the shader pair and all seven
// images. Ends it with Escape.
ViewerRun runUntilEscape(const std::string& program, const std::string& dir, bool withData)
{
    ViewerRun run;
    // Where the last viewer left the pointer would otherwise turn the camera differently.
    xdo({"mousemove", "400", "300"});
    Child viewer;
    std::string window = startWindow(viewer, program, dir, pinnedClock());
    if (window.empty())
        return run;
    run.frames.push_back(settledFrame(window));
    EXPECT_TRUE(focusWindow(window));
    if (withData) {
        EXPECT_TRUE(xdo(
            {"key", "--delay", "20", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "s"}));
        run.frames.push_back(settledFrame(window, run.frames[0]));
    }
    EXPECT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    viewer.waitForExit(seconds(5));
    run.code = viewer.exitCode();
    run.out = viewer.out();
    run.err = viewer.err();
    return run;
}

size_t drawnPixels(const std::vector<Rgb>& frame)
{
    size_t n = 0;
    for (Rgb c : frame)
        n += !near(c, firstBackground);
    return n;
}

void expectSameRun(const ViewerRun& got, const ViewerRun& want)
{
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.out, want.out);
    EXPECT_EQ(got.err, "");
    ASSERT_EQ(got.frames.size(), want.frames.size());
    for (size_t i = 0; i < want.frames.size(); ++i)
        EXPECT_EQ(differingPixels(got.frames[i], want.frames[i]), 0u)
            << "pixels of frame " << i + 1 << " off the build tree's, of " << want.frames[i].size();
}

// Until it goes, another user (nobody, on every Debian system) plants links under the
// lesson's names in a folder, pointing at a file it cannot write, and takes them away again,
// as fast as it can and, every other round, held for a tenth of a millisecond.
class LinkPlanter {
public:
    static constexpr uid_t otherUser = 65534;

    LinkPlanter(const fs::path& dir, const fs::path& target)
    {
        // Made before the fork: the child only makes system calls.
        std::vector<std::string> links;
        for (const char* name : {"Quorvalight_Multiple_Lights_Shader.vs",
                                 "Quorvalight_Multiple_Lights_Shader.fs", "resources", "exercises"})
            links.push_back((dir / name).string());
        const std::string to = target.string();
        pid_ = fork();
        if (pid_ != 0)
            return;
        if (setgid(otherUser) != 0 || setuid(otherUser) != 0)
            _exit(1);
        const timespec hold{0, 100000};
        for (unsigned round = 0;; ++round) {
            for (const std::string& link : links) {
                if (symlink(to.c_str(), link.c_str()) == 0 && round % 2)
                    nanosleep(&hold, nullptr);
                unlink(link.c_str());
            }
        }
    }
    ~LinkPlanter()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LinkPlanter(const LinkPlanter&) = delete;
    LinkPlanter& operator=(const LinkPlanter&) = delete;

    // False once it has ended, which it only does when it could not become the other user.
    bool planting() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

}  // namespace

TEST(Package, CommandDrawsTheBuildTreesFrameFromAnyFolderWhereverTheTreeLiesAndEndsOnEscape)
{
    const ViewerRun reference = runUntilEscape(QUORVALIGHT_VIEWER, QUORVALIGHT_RUN_DIR, true);
    ASSERT_EQ(reference.code, 0);
    ASSERT_FALSE(reference.out.empty());
    ASSERT_EQ(reference.out.find('\n'), reference.out.size() - 1) << "not only the GL version";
    ASSERT_EQ(reference.frames.size(), 2u);
    for (const auto& frame : reference.frames)
        ASSERT_GT(drawnPixels(frame), frame.size() / 50) << "no scene drawn";

    ScratchRunDir scratch(false, false);
    const fs::path base = scratch.path();
    CallerDir caller(base / "caller");
    ASSERT_NO_FATAL_FAILURE(unpack(base / "root"));

    // Each place moves the tree on from the one before.
    const fs::path spaced = base / "with spaces" / " two  more " / "root";
    const struct {
        const char* what;
        fs::path root;
        fs::path command;
    } places[] = {
        {"as unpacked", base / "root", base / "root" / launcherPath},
        {"moved deeper", base / "moved" / "deeper" / "root",
         base / "moved" / "deeper" / "root" / launcherPath},
        {"under a path with spaces", spaced, spaced / launcherPath},
        {"through a symbolic link elsewhere", spaced, base / "links" / "quorvalight"},
    };
    fs::create_directories(base / "links");
    fs::create_symlink(spaced / launcherPath, base / "links" / "quorvalight");

    fs::path at = base / "root";
    for (const auto& place : places) {
        SCOPED_TRACE(place.what);
        if (place.root != at) {
            fs::create_directories(place.root.parent_path());
            fs::rename(at, place.root);
            at = place.root;
        }
        expectSameRun(runUntilEscape(place.command.string(), caller.path(), true), reference);
        EXPECT_TRUE(caller.unchanged());
    }
}

TEST(Package, WithoutItsDataTheViewerReportsAsItDoesAnywhereAndTheCommandAddsNothing)
{
    ScratchRunDir empty(false, false);
    const ViewerRun reference = runUntilEscape(QUORVALIGHT_VIEWER, empty.path(), false);
    ASSERT_EQ(reference.code, 0);
    ASSERT_EQ(countOf(reference.out, "\nERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: "), 1u)
        << reference.out;
    ASSERT_EQ(countOf(reference.out, "\nTexture failed to load at path: resources/"), 8u)
        << reference.out;

    ScratchRunDir scratch(false, false);
    const fs::path base = scratch.path();
    CallerDir caller(base / "caller");
    const fs::path root = base / "root";
    ASSERT_NO_FATAL_FAILURE(unpack(root));
    fs::remove_all(root / dataPath);
    const std::string command = (root / launcherPath).string();

    expectSameRun(runUntilEscape(command, caller.path(), false), reference);
    EXPECT_TRUE(caller.unchanged());

    // No display: the viewer's -1, nothing printed by either.
    Child viewer;
    ASSERT_TRUE(viewer.start(command, caller.path(), {{}, {"DISPLAY"}, {}}));
    ASSERT_TRUE(viewer.waitForExit(seconds(10)));
    EXPECT_EQ(viewer.exitCode(), 255);
    EXPECT_EQ(viewer.out(), "");
    EXPECT_EQ(viewer.err(), "");
}

TEST(Package, CopiesTheLessonToEditAndRunsTheViewerOnItFollowingItsEdits)
{
    ScratchRunDir scratch(false, false);
    const fs::path base = scratch.path();
    const fs::path root = base / "root";
    ASSERT_NO_FATAL_FAILURE(unpack(root));
    const std::string command = (root / launcherPath).string();
    const fs::path work = base / "work";
    fs::create_directories(work);
    // Relative to the caller's folder, two levels that do not exist yet, and a name that the
    // shell would expand, split or take for an option if the command did not quote it.
    const std::string lessonArg = "-my lessons/$(touch pwned) * 'one'";
    const fs::path lesson = work / lessonArg;

    ToolRun copy = runTool(command, {"--copy-lesson", lessonArg}, work.string());
    EXPECT_EQ(copy.code, 0) << copy.err;
    EXPECT_EQ(copy.out, "Copied the lesson into " + lessonArg + "\n");
    EXPECT_EQ(copy.err, "");
    std::set<std::string> copied;
    for (const auto& e : fs::recursive_directory_iterator(lesson)) {
        const std::string name = fs::relative(e.path(), lesson).string();
        copied.insert(name);
        if (e.is_regular_file()) {
            EXPECT_EQ(readAll(e.path().string()), readAll((root / dataPath / name).string()))
                << name;
            EXPECT_NE(fs::status(e.path()).permissions() & fs::perms::owner_write, fs::perms::none)
                << name << " cannot be edited";
        }
    }
    std::set<std::string> want = {"Quorvalight_Multiple_Lights_Shader.vs",
                                  "Quorvalight_Multiple_Lights_Shader.fs", "resources",
                                  "exercises"};
    for (const std::string& name : imageFiles)
        want.insert("resources/" + name);
    for (const auto& e : fs::directory_iterator(QUORVALIGHT_EXERCISES_DIR))
        want.insert("exercises/" + e.path().filename().string());
    EXPECT_EQ(copied, want);
    EXPECT_FALSE(fs::exists(work / "pwned"));

    // An edited lesson is never overwritten.
    const fs::path fragment = lesson / "Quorvalight_Multiple_Lights_Shader.fs";
    const std::string original = readAll(fragment.string());
    std::ofstream(fragment, std::ios::app) << "// my note\n";
    ToolRun again = runTool(command, {"--copy-lesson", lessonArg}, work.string());
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "quorvalight: " + lessonArg +
                             " already holds a lesson (Quorvalight_Multiple_Lights_Shader.vs); "
                             "nothing was copied\n");
    EXPECT_TRUE(readAll(fragment.string()) == original + "// my note\n")
        << "the edited lesson was overwritten";

    // Nor is a folder of exercises, or a link in its place written through.
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directory(elsewhere);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } held[] = {
        {"own exercises",
         [](const fs::path& at) {
             fs::create_directory(at);
             std::ofstream(at / "mine.json") << "{}";
         }},
        {"linked exercises",
         [&](const fs::path& at) { fs::create_directory_symlink(elsewhere, at); }},
    };
    for (const auto& h : held) {
        fs::create_directory(work / h.name);
        h.make(work / h.name / "exercises");
        ToolRun r = runTool(command, {"--copy-lesson", h.name}, work.string());
        EXPECT_EQ(r.code, 1) << h.name;
        EXPECT_EQ(r.out, "") << h.name;
        EXPECT_EQ(r.err, std::string("quorvalight: ") + h.name +
                             " already holds a lesson (exercises); nothing was copied\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(work / h.name), fs::directory_iterator()), 1)
            << h.name;
    }
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "written through the link";
    EXPECT_EQ(readAll((work / "own exercises" / "exercises" / "mine.json").string()), "{}");

    // What is not one of the three forms.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } wrong[] = {
        {{"--copy-lesson"}, 2, "usage: quorvalight [DIR | --copy-lesson DIR]\n"},
        {{"--copy-lesson", ""}, 2, "usage: quorvalight [DIR | --copy-lesson DIR]\n"},
        {{"--help"}, 2, "usage: quorvalight [DIR | --copy-lesson DIR]\n"},
        {{"a", "b"}, 2, "usage: quorvalight [DIR | --copy-lesson DIR]\n"},
        {{"no such folder"}, 2, "quorvalight: no such folder is not a folder that can be opened\n"},
        {{"empty"},
         2,
         "quorvalight: empty holds no lesson; quorvalight --copy-lesson empty makes "
         "one there\n"},
        {{"it's empty"},
         2,
         "quorvalight: it's empty holds no lesson; quorvalight --copy-lesson "
         "'it'\\''s empty' makes one there\n"},
    };
    fs::create_directory(work / "empty");
    fs::create_directory(work / "it's empty");
    for (const auto& w : wrong) {
        ToolRun r = runTool(command, w.args, work.string());
        EXPECT_EQ(r.code, w.code) << w.args[0];
        EXPECT_EQ(r.out, "") << w.args[0];
        EXPECT_EQ(r.err, w.err) << w.args[0];
    }

    // The command the refusal names, pasted into a shell, makes the lesson there.
    const std::string refusal = wrong[std::size(wrong) - 1].err;
    const size_t from = refusal.find("quorvalight --copy-lesson ") + std::strlen("quorvalight ");
    const std::string pasted =
        "'" + command + "' " + refusal.substr(from, refusal.find(" makes one") - from);
    ToolRun made = runTool("sh", {"-c", pasted}, work.string());
    EXPECT_EQ(made.code, 0) << pasted << "\n" << made.err;
    EXPECT_EQ(made.out, "Copied the lesson into it's empty\n");
    EXPECT_TRUE(fs::exists(work / "it's empty" / "Quorvalight_Multiple_Lights_Shader.fs"));

    // The viewer on the copy: the lesson draws, a save shows, the console has the version
    // line and the rebuild alone.
    Child viewer;
    const std::string window = startWindow(viewer, command, work.string(), {{lessonArg}, {}, {}});
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waitUntil([&] { return pixelsNear(window, firstBackground) > 0; }, seconds(10)));
    EXPECT_EQ(pixelsNear(window, magenta), 0);
    saveByRename(fragment.string(), magentaFragmentShader);
    EXPECT_TRUE(waitUntil([&] { return pixelsNear(window, magenta) > 5000; }, seconds(10)))
        << viewer.out();
    ASSERT_TRUE(focusWindow(window));
    ASSERT_TRUE(pressUntilExit(viewer, "Escape")) << "still running after Escape";
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_EQ(countOf(viewer.out(), "\n"), 2u) << viewer.out();
    EXPECT_EQ(viewer.out().substr(viewer.out().find('\n') + 1), "Shader pair rebuilt\n");
    EXPECT_EQ(viewer.err(), "");
}

// Root copies into folders another user can add names to, while that user plants links to a
// file of root's: the copy is refused each time, and the file keeps its bytes and its mode.
// In a folder of its own the copy is made, its name on one line.
TEST(Package, CopiesNoLessonWhereAnotherUserCanPlantALinkAndWritesOnlyWhatItMakes)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "copying as root while another user plants links needs root";
    ScratchRunDir scratch(false, false);
    const fs::path base = scratch.path();
    ASSERT_NO_FATAL_FAILURE(unpack(base / "root"));
    const std::string command = (base / "root" / launcherPath).string();
    // The other user must reach the shared folders.
    fs::permissions(base, fs::perms::others_exec, fs::perm_options::add);
    const fs::path secret = base / "secret";
    fs::create_directory(secret);
    const fs::path victim = secret / "kept";
    const std::string victimText = "root's own, not to be written\n";
    std::ofstream(victim) << victimText;
    fs::permissions(victim, fs::perms::owner_read);

    const struct {
        const char* name;
        fs::perms mode;
        bool othersOwn;
    } shared[] = {
        {"owned by the other user", fs::perms(0755), true},
        {"writable by all", fs::perms(0777), false},
        {"writable by all, sticky", fs::perms(01777), false},
        {"writable by the group", fs::perms(0775), false},
    };
    for (const auto& s : shared) {
        const fs::path dir = base / s.name;
        fs::create_directory(dir);
        fs::permissions(dir, s.mode);
        if (s.othersOwn)
            ASSERT_EQ(chown(dir.c_str(), LinkPlanter::otherUser, LinkPlanter::otherUser), 0);
        else
            ASSERT_EQ(chown(dir.c_str(), 0, LinkPlanter::otherUser), 0);
        LinkPlanter planter(dir, victim);
        for (int run = 0; run < 75; ++run) {
            ToolRun copy = runTool(command, {"--copy-lesson", s.name}, base.string());
            EXPECT_EQ(copy.code, 1) << s.name;
            EXPECT_EQ(copy.out, "") << s.name;
            EXPECT_EQ(copy.err, std::string("quorvalight: ") + s.name +
                                    " can be written by other users; nothing was copied\n");
        }
        EXPECT_TRUE(planter.planting()) << "the other user's links stopped in: " << s.name;
    }
    EXPECT_EQ(readAll(victim.string()), victimText);
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(secret), fs::directory_iterator()), 1);

    ToolRun own = runTool(command, {"--copy-lesson", "a new\nline"}, base.string());
    EXPECT_EQ(own.code, 0) << own.err;
    EXPECT_EQ(own.out, "Copied the lesson into a new?line\n");
    EXPECT_EQ(own.err, "");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(base / "a new\nline"))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Quorvalight_Multiple_Lights_Shader.fs",
                                            "Quorvalight_Multiple_Lights_Shader.vs", "resources",
                                            "exercises"}));
}

TEST(Package, HoldsTheInstalledFilesOnlyAndPassesDebiansChecks)
{
    ScratchRunDir scratch(false, false);
    const fs::path root = fs::path(scratch.path()) / "root";
    ASSERT_NO_FATAL_FAILURE(unpack(root));

    std::set<std::string> want = {
        "usr/bin/quorvalight",
        "usr/libexec/quorvalight/quorvalight",
        "usr/share/quorvalight/Quorvalight_Multiple_Lights_Shader.vs",
        "usr/share/quorvalight/Quorvalight_Multiple_Lights_Shader.fs",
        "usr/share/applications/quorvalight.desktop",
        "usr/share/icons/hicolor/48x48/apps/quorvalight.png",
        "usr/share/icons/hicolor/128x128/apps/quorvalight.png",
        "usr/share/icons/hicolor/256x256/apps/quorvalight.png",
        "usr/share/man/man1/quorvalight.1.gz",
        "usr/share/doc/quorvalight/copyright",
        "usr/share/doc/quorvalight/changelog.gz",
    };
    for (const std::string& name : imageFiles)
        want.insert("usr/share/quorvalight/resources/" + name);
    for (const auto& e : fs::directory_iterator(QUORVALIGHT_EXERCISES_DIR))
        want.insert("usr/share/quorvalight/exercises/" + e.path().filename().string());
    std::set<std::string> got;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory())
            got.insert(fs::relative(e.path(), root).string());
    EXPECT_EQ(got, want);

    ToolRun file = runTool("file", {"-b", (root / "usr/libexec/quorvalight/quorvalight").string()});
    EXPECT_NE(file.out.find("ELF"), std::string::npos) << file.out;
    EXPECT_NE(file.out.find(", stripped"), std::string::npos) << file.out;

    // Depends comes from dpkg-shlibdeps: the libraries the program links, with versions.
    const struct {
        const char* field;
        const char* pattern;
    } fields[] = {
        {"Package", "quorvalight\n"},
        {"Version", QUORVALIGHT_VERSION "\n"},
        {"Section", "graphics\n"},
        {"Priority", "optional\n"},
        {"Maintainer", "[^<>\n]+ <[^<>@\n]+@[^<>@\n]+>\n"},
        {"Depends", ".*libc6 \\(>= [0-9.]+\\).*libglfw3 \\(>= [0-9.]+\\).*\n"},
        {"Description", "interactive real-time lighting viewer\n( [^\n]+\n){3,}"},
    };
    for (const auto& f : fields) {
        ToolRun r = runTool("dpkg-deb", {"-f", QUORVALIGHT_DEB, f.field});
        EXPECT_TRUE(std::regex_match(r.out, std::regex(f.pattern))) << f.field << ": " << r.out;
    }

    ToolRun desktop = runTool("desktop-file-validate",
                              {(root / "usr/share/applications/quorvalight.desktop").string()});
    EXPECT_EQ(desktop.code, 0);
    EXPECT_EQ(desktop.out + desktop.err, "");

    // No errors; every warning left is explained in docs/packaging.md.
    ToolRun lintian = runTool("lintian", {QUORVALIGHT_DEB});
    EXPECT_EQ(lintian.code, 0) << lintian.out << lintian.err;
    std::ifstream docFile(QUORVALIGHT_PACKAGING_DOC);
    std::stringstream doc;
    doc << docFile.rdbuf();
    std::istringstream lines(lintian.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        std::smatch m;
        if (std::regex_search(line, m, std::regex("^W: [^:]+: ([a-z0-9-]+)"))) {
            EXPECT_NE(doc.str().find("`" + m[1].str() + "`"), std::string::npos)
                << line << "\nis not explained in docs/packaging.md";
        }
    }
}
