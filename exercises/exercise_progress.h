// Which exercises passed, kept for the learner in their own state folder, never beside the
// lesson, whose folder may be the system's and read-only. The file is plain text
// (docs/exercises.md); one that is not ours, or does not read, is set aside with one line.
#pragma once

#include <set>
#include <string>

// The progress file's path: $XDG_STATE_HOME/quorvalight/progress when that is absolute,
// else HOME/.local/state/quorvalight/progress; "" when there is neither. Either may be null.
std::string progressPath(const char* xdgStateHome, const char* home);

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
