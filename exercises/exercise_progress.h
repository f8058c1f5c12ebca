// Which exercises passed, kept for the learner in their own state folder, never beside the
// lesson, whose folder may be the system's and read-only. The file is plain text
// (docs/exercises.md); one that is not ours, or does not read, is set aside with one line.
#pragma once

#include <set>
#include <string>

// Where a platform keeps a user's state: the base directory rules', or Windows' local
// application data.
enum class StatePlatform { xdg, windows };

#ifdef _WIN32
inline constexpr StatePlatform thisStatePlatform = StatePlatform::windows;
#else
inline constexpr StatePlatform thisStatePlatform = StatePlatform::xdg;
#endif

// The environment variables that name the state folder, the first tried first.
struct StateVariables {
    const char* folder;    // XDG_STATE_HOME, or LOCALAPPDATA
    const char* fallback;  // HOME, or USERPROFILE
};
StateVariables stateVariables(StatePlatform platform);

// The progress file's path from the two variables' values, either of which may be null:
//   xdg      $XDG_STATE_HOME/quorvalight/progress, else $HOME/.local/state/quorvalight/progress
//   windows  %LOCALAPPDATA%\quorvalight\progress, else
//            %USERPROFILE%\AppData\Local\quorvalight\progress
// A value that is not an absolute path is passed over, as it would put the file in the
// working folder, the lesson's; "" when neither gives one.
std::string progressPath(StatePlatform platform, const char* folder, const char* fallback);

// "Progress not saved: no state folder (neither FOLDER nor FALLBACK is set)".
std::string noStateFolderLine(StatePlatform platform);

// Reads `text` into `passed`. Returns "" when it reads, else the fault, `passed` left empty.
std::string readProgress(const std::string& text, std::set<std::string>& passed);

// The file's text for `passed`, in name order.
std::string progressText(const std::set<std::string>& passed);

// Reads the file at `path` into `passed`. A missing file is no progress yet and says nothing;
// one that does not read is ignored, `passed` empty, and the line says why:
// "Progress file PATH ignored: FAULT".
std::string readProgressFile(const std::string& path, std::set<std::string>& passed);

// Writes `passed` to `path`, making its folders; "" when written, else
// "Progress not saved to PATH: FAULT". The old file stands until the new one is whole.
std::string writeProgressFile(const std::string& path, const std::set<std::string>& passed);
