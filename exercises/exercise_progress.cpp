#include "exercises/exercise_progress.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char progressHeader[] = "quorvalight progress 1";

// Larger than any set of exercises could make it: something else is in its place.
constexpr std::size_t largestProgress = 64 * 1024;

// An exercise is named by its file, never a path: a name with a slash is not ours.
bool isExerciseName(const std::string& name)
{
    const std::string suffix = ".json";
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// A drive's root or a share's: "C:\\x" or "C:/x", "\\\\server\\x". "C:x" is relative to
// that drive's working folder.
bool isWindowsAbsolute(const char* path)
{
    if (!path)
        return false;
    const auto slash = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return (drive && slash(path[2])) || (slash(path[0]) && slash(path[1]));
}

}  // namespace

StateVariables stateVariables(StatePlatform platform)
{
    if (platform == StatePlatform::windows)
        return {"LOCALAPPDATA", "USERPROFILE"};
    return {"XDG_STATE_HOME", "HOME"};
}

std::string progressPath(StatePlatform platform, const char* folder, const char* fallback)
{
    if (platform == StatePlatform::windows) {
        if (isWindowsAbsolute(folder))
            return std::string(folder) + "\\quorvalight\\progress";
        if (isWindowsAbsolute(fallback))
            return std::string(fallback) + "\\AppData\\Local\\quorvalight\\progress";
        return "";
    }
    // The base directory rules ignore a relative $XDG_STATE_HOME.
    if (folder && folder[0] == '/')
        return std::string(folder) + "/quorvalight/progress";
    if (fallback && fallback[0] == '/')
        return std::string(fallback) + "/.local/state/quorvalight/progress";
    return "";
}

std::string noStateFolderLine(StatePlatform platform)
{
    const StateVariables names = stateVariables(platform);
    return std::string("Progress not saved: no state folder (neither ") + names.folder + " nor " +
           names.fallback + " is set)";
}

std::string readProgress(const std::string& text, std::set<std::string>& passed)
{
    passed.clear();
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != progressHeader)
        return "it is not a progress file";
    std::set<std::string> read;
    for (int number = 2; std::getline(lines, line); ++number) {
        if (!isExerciseName(line))
            return "line " + std::to_string(number) + " is not an exercise's file name";
        read.insert(line);
    }
    passed = read;
    return "";
}

std::string progressText(const std::set<std::string>& passed)
{
    std::string text = std::string(progressHeader) + "\n";
    for (const std::string& name : passed)
        text += name + "\n";
    return text;
}

std::string readProgressFile(const std::string& path, std::set<std::string>& passed)
{
    passed.clear();
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return "";
    const std::string ignored = "Progress file " + path + " ignored: ";
    // A FIFO or a device in its place would hold the window.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return ignored + "it is not a regular file";
    if (static_cast<std::size_t>(info.st_size) > largestProgress)
        return ignored + "it is larger than 64 KiB";
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file)
        return ignored + "it cannot be read";
    const std::string fault = readProgress(text.str(), passed);
    return fault.empty() ? "" : ignored + fault;
}

std::string writeProgressFile(const std::string& path, const std::set<std::string>& passed)
{
    const std::string notSaved = "Progress not saved to " + path + ": ";
    if (path.empty() || !std::filesystem::path(path).is_absolute())
        return noStateFolderLine(thisStatePlatform);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return notSaved + error.message();
    const std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file << progressText(passed);
        file.close();
        if (!file) {
            std::remove(part.c_str());
            return notSaved + "it cannot be written";
        }
    }
    // Over the old file in one step, on every platform.
    std::filesystem::rename(part, path, error);
    if (error) {
        std::remove(part.c_str());
        return notSaved + error.message();
    }
    return "";
}
