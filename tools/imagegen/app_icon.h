// The program's menu icon, drawn at the sizes the desktop's icon theme holds.
#pragma once

#include <filesystem>

// Writes quorvalight_48.png, quorvalight_128.png and quorvalight_256.png into folder; false when
// a file cannot be written.
bool writeAppIcons(const std::filesystem::path& folder);
