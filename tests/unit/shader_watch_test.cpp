// When the shader watch decides to rebuild: polls a few times a second, a change that has
// settled, each change tried once. And what each way of saving does to a file's stamp.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gpu/shader_watch.h"

namespace {

namespace fs = std::filesystem;

// The numbers after the flag are the modification time, the size, the file's identity and the
// change time. The stamps below vary them: editedAgain differs from edited in size and both times,
// renamedOver from edited in identity alone, and permissionBack from lesson in change time alone.
const FileStamp lesson{true, 1000, 500, 7, 1000};
const FileStamp edited{true, 2000, 500, 7, 2000};
const FileStamp editedAgain{true, 3000, 510, 7, 3000};
const FileStamp renamedOver{true, 2000, 500, 8, 2000};
const FileStamp permissionBack{true, 1000, 500, 7, 4000};
// Also what readFileStamp must return for an absent file, as the last test checks, so two looks at
// a missing file compare equal and can settle like any other state.
const FileStamp missing{false, 0, 0, 0, 0};

// Both stamp pairs begin equal, so a fresh watch has no change pending, and the first poll falls
// due at reloadPollSeconds. The values go by position and must follow the order ShaderWatch
// expects.
ShaderWatch watchFrom(const PairStamps& start)
{
    return {"a.vs", "a.fs", start, start, 0.0, reloadPollSeconds, -1, false, 0.0};
}

TEST(ShaderWatch, PollsAreDueAQuarterOfASecondApart)
{
    ShaderWatch watch = watchFrom({lesson, lesson});
    struct Step {
        double now;
        bool due;
    };
    // Frames at uneven times: a poll at the first frame at or past each quarter second, and the
    // next one a quarter second after that frame, not after the planned time.
    const Step steps[] = {{0.1, false}, {0.24, false}, {0.26, true}, {0.4, false},
                          {0.5, false}, {0.51, true},  {0.9, true},  {1.0, false}};
    // One watch runs through all the steps, since a due poll moves the next one. The poll at 0.26
    // sets the next to 0.51, so 0.5 is too early though it lies on the quarter-second grid; the
    // poll at 0.9 sets 1.15, so 1.0 is not due.
    for (const Step& s : steps)
        EXPECT_EQ(pollDue(watch, s.now), s.due) << "at " << s.now;
}

TEST(ShaderWatch, RebuildsOnceAChangeHasStoodStillAndTriesEachChangeOnce)
{
    // The stamps a poll finds for the two files at that time, and whether settledChange should
    // then ask for a rebuild.
    struct Poll {
        double now;
        FileStamp vertex, fragment;
        bool rebuild;
    };
    struct Case {
        const char* name;
        std::vector<Poll> polls;
    };
    // A change is built once the same pair of stamps has been seen for the settle time, and a
    // different stamp starts the wait again. In the case of close polls the change is first seen
    // at 0.25: at 0.44 it has stood for 0.19 s and must wait, at 0.46 for 0.21 s and is built. A
    // built pair becomes the one later polls are compared with, whether or not its build worked,
    // which is why a file missing for good is tried once.
    const Case cases[] = {
        {"nothing edited", {{0.25, lesson, lesson, false}, {0.5, lesson, lesson, false}}},
        {"fragment saved: seen, then built once it stood still",
         {{0.25, lesson, edited, false},
          {0.5, lesson, edited, true},
          {0.75, lesson, edited, false},
          {1.0, lesson, edited, false}}},
        {"vertex saved", {{0.25, edited, lesson, false}, {0.5, edited, lesson, true}}},
        {"renamed over: the same time and size, another file",
         {{0.25, lesson, renamedOver, false}, {0.5, lesson, renamedOver, true}}},
        {"a permission given back: only the change time differs",
         {{0.25, lesson, permissionBack, false}, {0.5, lesson, permissionBack, true}}},
        {"still being written: waits for the last step",
         {{0.25, lesson, edited, false},
          {0.5, lesson, editedAgain, false},
          {0.75, lesson, editedAgain, true}}},
        {"polls closer than the settle time wait for it",
         {{0.25, lesson, edited, false},
          {0.35, lesson, edited, false},
          {0.44, lesson, edited, false},
          {0.46, lesson, edited, true}}},
        {"deleted then written: the gap is never read",
         {{0.25, lesson, missing, false},
          {0.5, lesson, edited, false},
          {0.75, lesson, edited, true}}},
        {"missing for good: one failed read, not one a poll",
         {{0.25, lesson, missing, false},
          {0.5, lesson, missing, true},
          {0.75, lesson, missing, false},
          {1.0, lesson, missing, false},
          {1.25, lesson, edited, false},
          {1.5, lesson, edited, true}}},
        {"put back as it was before it settled: nothing to build",
         {{0.25, lesson, edited, false},
          {0.5, lesson, lesson, false},
          {0.75, lesson, lesson, false}}},
        {"a second edit after a build",
         {{0.25, lesson, edited, false},
          {0.5, lesson, edited, true},
          {0.75, lesson, editedAgain, false},
          {1.0, lesson, editedAgain, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShaderWatch watch = watchFrom({lesson, lesson});
        // The polls have to run in order on one watch, because each call may record the stamps and
        // the time it saw them.
        for (const Poll& p : c.polls)
            EXPECT_EQ(settledChange(watch, {p.vertex, p.fragment}, p.now), p.rebuild)
                << "at " << p.now;
    }
}

TEST(ShaderWatch, WithTheSystemsReportsThePairIsLookedAtOnceTheyHaveStoppedBriefly)
{
    // One frame: whether the system reported a change in it, and whether eventsSettled should then
    // say to look at the pair.
    struct Step {
        double now;
        bool reported;
        bool look;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Here the wait counts from the last report and lies between 0.04 and 0.06 s. In the save in
    // steps the last report comes at 0.17, so 0.21 is too early although 0.11 s have passed since
    // the first one, and 0.23 is late enough. A look uses the report up: 0.3 stays quiet until a
    // new report arrives.
    const Case cases[] = {
        {"no reports", {{0.1, false, false}, {0.5, false, false}}},
        {"one report: looked at once, a settle later",
         {{0.1, true, false}, {0.14, false, false}, {0.16, false, true}, {0.3, false, false}}},
        {"a save in steps: each report starts the settle again",
         {{0.1, true, false},
          {0.13, true, false},
          {0.17, true, false},
          {0.21, false, false},
          {0.23, false, true}}},
        {"two saves apart: looked at after each",
         {{0.1, true, false}, {0.2, false, true}, {1.0, true, false}, {1.1, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new watch for each case, so that a report left waiting in one cannot trigger a look in
        // the next.
        ShaderWatch watch = watchFrom({lesson, lesson});
        for (const Step& s : c.steps)
            EXPECT_EQ(eventsSettled(watch, s.reported, s.now), s.look) << "at " << s.now;
    }
}

// A scratch folder with one file in it, saved the ways editors save.
class SavedFile {
public:
    SavedFile()
    {
        std::string pattern = (fs::temp_directory_path() / "quorvalight-watch-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        // These 15 bytes are the size the test expects before and after each save.
        write(path(), "void main() {}\n");
    }
    ~SavedFile() { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "a.fs").string(); }
    std::string sibling(const char* name) const { return (dir_ / name).string(); }
    static void write(const std::string& path, const std::string& text, bool append = false)
    {
        // The stream is closed when the statement ends, so a stamp read next sees the finished
        // write.
        std::ofstream(path, append ? std::ios::app : std::ios::trunc) << text;
    }

private:
    fs::path dir_;
};

TEST(ShaderWatch, APairIsCutShortWhenAFileStandsEmptyOrShorterThanItWas)
{
    const FileStamp empty{true, 2000, 0, 7, 2000};
    const FileStamp shorter{true, 2000, 499, 7, 2000};
    const FileStamp emptyBefore{true, 1000, 0, 7, 1000};
    struct Case {
        PairStamps now, before;
        bool cutShort;
    };
    const Case cases[] = {
        {{lesson, lesson}, {lesson, lesson}, false},
        {{lesson, edited}, {lesson, lesson}, false},       // the same size
        {{lesson, editedAgain}, {lesson, lesson}, false},  // longer
        {{lesson, empty}, {lesson, lesson}, true},
        {{lesson, shorter}, {lesson, lesson}, true},
        {{shorter, lesson}, {lesson, lesson}, true},
        {{lesson, empty}, {lesson, emptyBefore}, true},  // still empty
        {{lesson, missing}, {lesson, lesson}, false},    // gone: read and reported at once
        {{lesson, lesson}, {lesson, missing}, false},    // back
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairCutShort(c.now, c.before), c.cutShort)
            << c.now.vertex.size << " " << c.now.fragment.size << " against "
            << c.before.vertex.size << " " << c.before.fragment.size;
}

TEST(ShaderWatch, EveryWayOfSavingChangesTheStamp)
{
    using Save = void (*)(const SavedFile&);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        Save save;
    };
    // Each save keeps the size, so only the time or the file's identity can tell.
    const Case cases[] = {
        {"written in place",
         [](const SavedFile& f) {
             // Opening for both reading and writing keeps the contents; an output stream alone
             // would empty the file first.
             std::fstream file(f.path(), std::ios::in | std::ios::out);
             // Offset 5 is just past "void ", so the four letters replace "main" and the size
             // stays 15.
             file.seekp(5);
             file << "MAIN";
         }},
        {"truncated and rewritten",
         [](const SavedFile& f) { SavedFile::write(f.path(), "void MAIN() {}\n"); }},
        {"renamed over",
         [](const SavedFile& f) {
             // Written beside the target so that the rename stays within one file system, where it
             // swaps the new file in as a single step.
             SavedFile::write(f.sibling("a.fs~"), "void MAIN() {}\n");
             fs::rename(f.sibling("a.fs~"), f.path());
         }},
        {"deleted then written",
         [](const SavedFile& f) {
             // The new file may be given the removed one's inode number, so here the times may be
             // all that tells the two apart.
             fs::remove(f.path());
             SavedFile::write(f.path(), "void MAIN() {}\n");
         }},
        {"its permission taken away and given back, the bytes untouched",
         [](const SavedFile& f) {
             // Kept so that the same mode can be given back. Changing a mode leaves the
             // modification time, size and identity alone and moves only the change time.
             const fs::perms was = fs::status(f.path()).permissions();
             fs::permissions(f.path(), fs::perms::none);
             fs::permissions(f.path(), was);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedFile file;
        const FileStamp before = readFileStamp(file.path().c_str());
        ASSERT_TRUE(before.present);
        EXPECT_EQ(before.size, 15);
        EXPECT_EQ(readFileStamp(file.path().c_str()), before) << "a stat alone changed it";
        // Past the file system's clock step, as a person's next save always is.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c.save(file);
        const FileStamp after = readFileStamp(file.path().c_str());
        EXPECT_TRUE(after.present);
        EXPECT_EQ(after.size, 15);
        // The size was just shown to be equal, so this holds only if a time or the identity
        // differs.
        EXPECT_NE(after, before);
    }
    SavedFile file;
    fs::remove(file.path());
    // Equality covers the whole stamp, so no value of the removed file may linger in it.
    EXPECT_EQ(readFileStamp(file.path().c_str()), missing);
    // A directory in the file's place is a stamp like any other; reading it fails later.
    fs::create_directory(file.path());
    EXPECT_TRUE(readFileStamp(file.path().c_str()).present);
}

}  // namespace
