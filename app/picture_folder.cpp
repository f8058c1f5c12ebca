// The folder for F12's picture: the lesson's, the desktop's pictures folder or home.
#include "app/picture_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

const char notBesideLesson[] = " (the lesson's folder is not writable)";

bool folderIsWritable(const std::string& folder)
{
    const char* path = folder.empty() ? "." : folder.c_str();
#ifdef _WIN32
    return _access(path, 2) == 0;
#else
    // Refused for a folder of another owner and on a read-only mount alike (EACCES, EROFS).
    return access(path, W_OK) == 0;
#endif
}

namespace {

bool isFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string userHomeFolder()
{
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    return home && isFolder(home) ? home : "";
}

std::string userPicturesFolder()
{
#if defined(_WIN32)
    const std::string pictures = userHomeFolder() + "\\Pictures";
    return isFolder(pictures) ? pictures : "";
#elif defined(__EMSCRIPTEN__)
    return "";  // the page's folder is the browser's memory, always writable
#else
    // Where it is not installed, the shell's complaint is no line of the viewer's.
    std::FILE* out = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!out)
        return "";
    std::string path;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        path.append(buffer, n);
    pclose(out);
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    return isFolder(path) ? path : "";
#endif
}

PictureFolder pictureFolder()
{
    if (folderIsWritable(""))
        return {"", true};
    const std::string pictures = userPicturesFolder();
    return {pictures.empty() ? userHomeFolder() : pictures, false};
}
