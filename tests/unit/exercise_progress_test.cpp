// The progress file: where it lives, and what reads, with the one line of a file set aside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "exercises/exercise_progress.h"

namespace {

class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quorvalight-progress-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/state/quorvalight/progress";
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    void put(const std::string& text)
    {
        std::system(("mkdir -p '" + folder + "/state/quorvalight'").c_str());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string folder, path;
};

TEST(ProgressPath, FollowsTheStateFolderThenItsFallbackOnEachPlatform)
{
    const StatePlatform xdg = StatePlatform::xdg, windows = StatePlatform::windows;
    const struct {
        StatePlatform platform;
        const char* folder;
        const char* fallback;
        const char* path;
    } cases[] = {
        {xdg, "/s", "/h", "/s/quorvalight/progress"},
        {xdg, nullptr, "/h", "/h/.local/state/quorvalight/progress"},
        // Relative or empty: not a base directory.
        {xdg, "rel", "/h", "/h/.local/state/quorvalight/progress"},
        {xdg, "", "/h", "/h/.local/state/quorvalight/progress"},
        {xdg, nullptr, "rel", ""},
        {xdg, nullptr, nullptr, ""},
        // A Windows folder means nothing to the base directory rules.
        {xdg, "C:\\s", nullptr, ""},
        {windows, "C:\\Users\\l\\AppData\\Local", "C:\\Users\\l",
         "C:\\Users\\l\\AppData\\Local\\quorvalight\\progress"},
        {windows, "d:/state", nullptr, "d:/state\\quorvalight\\progress"},
        {windows, "\\\\server\\l", nullptr, "\\\\server\\l\\quorvalight\\progress"},
        {windows, nullptr, "C:\\Users\\l", "C:\\Users\\l\\AppData\\Local\\quorvalight\\progress"},
        // Relative to the working folder, the lesson's, or to a drive's: passed over.
        {windows, "AppData", "C:\\Users\\l", "C:\\Users\\l\\AppData\\Local\\quorvalight\\progress"},
        {windows, "C:AppData", "C:\\Users\\l",
         "C:\\Users\\l\\AppData\\Local\\quorvalight\\progress"},
        {windows, "", "", ""},
        {windows, "C:", "\\Users", ""},
        {windows, nullptr, nullptr, ""},
        // Nor are the base directory's paths Windows' own.
        {windows, "/s", "/h", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progressPath(c.platform, c.folder, c.fallback), c.path)
            << (c.platform == windows ? "windows " : "xdg ") << (c.folder ? c.folder : "(unset)")
            << ", " << (c.fallback ? c.fallback : "(unset)");
}

TEST(ProgressPath, NamesThePlatformsVariablesWhenItHasNoFolder)
{
    const StateVariables xdg = stateVariables(StatePlatform::xdg);
    EXPECT_STREQ(xdg.folder, "XDG_STATE_HOME");
    EXPECT_STREQ(xdg.fallback, "HOME");
    const StateVariables windows = stateVariables(StatePlatform::windows);
    EXPECT_STREQ(windows.folder, "LOCALAPPDATA");
    EXPECT_STREQ(windows.fallback, "USERPROFILE");
    EXPECT_EQ(noStateFolderLine(StatePlatform::xdg),
              "Progress not saved: no state folder (neither XDG_STATE_HOME nor HOME is set)");
    EXPECT_EQ(noStateFolderLine(StatePlatform::windows),
              "Progress not saved: no state folder (neither LOCALAPPDATA nor USERPROFILE is set)");
}

TEST_F(ProgressFile, ReadsGoodAndIgnoresTheRestWithOneLine)
{
    struct Case {
        const char* what;
        bool present;
        std::string text;
        std::set<std::string> passed;
        std::string line;  // after "Progress file PATH ignored: ", or "" for none
    };
    const Case cases[] = {
        {"missing", false, "", {}, ""},
        {"good",
         true,
         "quorvalight progress 1\n01-a.json\n08-wrapped-diffuse.json\n",
         {"01-a.json", "08-wrapped-diffuse.json"},
         ""},
        {"good, nothing passed", true, "quorvalight progress 1\n", {}, ""},
        {"corrupted",
         true,
         "quorvalight progress 1\n01-a.json\n\x01\xff\x13garbage\n",
         {},
         "line 3 is not an exercise's file name"},
        {"a path in place of a name",
         true,
         "quorvalight progress 1\n../../etc/x.json\n",
         {},
         "line 2 is not an exercise's file name"},
        {"empty", true, "", {}, "it is not a progress file"},
        {"foreign", true, "[General]\nrecent=01-a.json\n", {}, "it is not a progress file"},
        {"a later form",
         true,
         "quorvalight progress 2\n01-a.json\n",
         {},
         "it is not a progress file"},
        {"too large",
         true,
         "quorvalight progress 1\n" + std::string(70000, 'a') + ".json\n",
         {},
         "it is larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        std::remove(path.c_str());
        if (c.present)
            put(c.text);
        std::set<std::string> passed{"left over"};
        const std::string line = readProgressFile(path, passed);
        EXPECT_EQ(line, c.line.empty() ? "" : "Progress file " + path + " ignored: " + c.line)
            << c.what;
        EXPECT_EQ(passed, c.passed) << c.what;
    }
}

TEST_F(ProgressFile, IgnoresAFolderInItsPlace)
{
    std::system(("mkdir -p '" + path + "'").c_str());
    std::set<std::string> passed;
    EXPECT_EQ(readProgressFile(path, passed),
              "Progress file " + path + " ignored: it is not a regular file");
}

TEST_F(ProgressFile, WritesWhatReadsBackMakingItsFolders)
{
    const std::set<std::string> passed{"08-wrapped-diffuse.json", "01-a.json"};
    ASSERT_EQ(writeProgressFile(path, passed), "");
    std::set<std::string> read;
    EXPECT_EQ(readProgressFile(path, read), "");
    EXPECT_EQ(read, passed);
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "quorvalight progress 1\n01-a.json\n08-wrapped-diffuse.json\n");
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
}

TEST_F(ProgressFile, SaysWhyItCannotWrite)
{
    // A file where its folder should be.
    std::ofstream(folder + "/state") << "x";
    EXPECT_EQ(writeProgressFile(path, {"01-a.json"}),
              "Progress not saved to " + path + ": Not a directory");
    EXPECT_EQ(writeProgressFile("", {"01-a.json"}),
              "Progress not saved: no state folder (neither XDG_STATE_HOME nor HOME is set)");
    // Never into the working folder, the lesson's.
    EXPECT_EQ(writeProgressFile("quorvalight-rel/progress", {"01-a.json"}),
              "Progress not saved: no state folder (neither XDG_STATE_HOME nor HOME is set)");
    EXPECT_NE(access("quorvalight-rel", F_OK), 0);
}

}  // namespace
