// Reading the shader sources and the text of the compile and link reports.
#include "gpu/shader_text.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// Windows has no FIFOs or terminals to open by a file's name.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

std::string notRegular(unsigned mode)
{
    const char* kind = S_ISDIR(mode) ? "a folder" : S_ISCHR(mode) ? "a device" : "a special file";
#ifdef S_ISFIFO
    if (S_ISFIFO(mode))
        kind = "a FIFO";
#endif
#ifdef S_ISBLK
    if (S_ISBLK(mode))
        kind = "a device";
#endif
#ifdef S_ISSOCK
    if (S_ISSOCK(mode))
        kind = "a socket";
#endif
    return std::string("it is ") + kind + ", not a regular file";
}

std::string tooLarge()
{
    return "it is larger than 1 MiB (" + std::to_string(maxShaderFileBytes) +
           " bytes), the most a shader file may hold";
}

// Reads the file at path whole into text; returns why it could not, or "" when it could.
std::string readWhole(const char* path, std::string& text)
{
    // The stat comes first so that a FIFO or a device is never opened; the fstat of what was
    // opened refuses one renamed over the file in between, and O_NONBLOCK keeps that open
    // from waiting for a FIFO's writer.
    struct stat info;
    if (stat(path, &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return notRegular(static_cast<unsigned>(info.st_mode));
    if (static_cast<unsigned long long>(info.st_size) > maxShaderFileBytes)
        return tooLarge();
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    std::string reason;
    if (fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = notRegular(static_cast<unsigned>(info.st_mode));
    text.reserve(static_cast<size_t>(std::max<long long>(info.st_size, 0)) + 1);
    char step[4096];
    while (reason.empty()) {
        const auto n = read(fd, step, static_cast<unsigned>(sizeof step));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            reason = std::strerror(errno);
        else if (n == 0)
            break;
        else if (text.size() + static_cast<size_t>(n) > maxShaderFileBytes)
            reason = tooLarge();  // it grew since the stat
        else
            text.append(step, static_cast<size_t>(n));
    }
    close(fd);
    return reason;
}

// The read-failure line carries the stream library's own text for a stream that failed, the
// text a failed open of the file gives.
std::string streamFailureText()
{
    std::ifstream failed;
    failed.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try {
        failed.setstate(std::ifstream::failbit);
    } catch (const std::ifstream::failure& e) {
        return e.what();
    }
    return "";
}

}  // namespace

std::string readShaderFile(const char* path, std::string& text)
{
    text.clear();
    const std::string reason = readWhole(path, text);
    if (reason.empty())
        return reason;
    text.clear();
    return path + std::string(" could not be read: ") + reason;
}

namespace {

const char readFailurePrefix[] = "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: ";

// Both files, the vertex file first; the failure line of the first that cannot be read, and
// then both sources empty, or "".
std::string readPair(const char* vertexSourcePath, const char* fragmentSourcePath,
                     ShaderSources& sources)
{
    std::string failure = readShaderFile(vertexSourcePath, sources.vertex);
    if (failure.empty())
        failure = readShaderFile(fragmentSourcePath, sources.fragment);
    if (!failure.empty())
        sources = {};
    sources.read = failure.empty();
    return failure;
}

}  // namespace

ShaderSources readShaderSources(const char* vertexSourcePath, const char* fragmentSourcePath,
                                std::ostream& out)
{
    ShaderSources sources;
    const std::string failure = readPair(vertexSourcePath, fragmentSourcePath, sources);
    if (!failure.empty()) {
        out << readFailurePrefix << streamFailureText() << std::endl;
        out << failure << std::endl;
    }
    return sources;
}

ShaderSources readShaderSourcesAtStartUp(const char* vertexSourcePath,
                                         const char* fragmentSourcePath, std::ostream& out)
{
    ShaderSources sources;
    const std::string failure = readPair(vertexSourcePath, fragmentSourcePath, sources);
    if (!failure.empty())
        out << readFailurePrefix << failure << std::endl;
    return sources;
}

std::string shaderReport(const std::string& type, const std::string& log)
{
    const char* heading = type == "PROGRAM" ? "ERROR::PROGRAM_LINKING_ERROR of type: "
                                            : "ERROR::SHADER_COMPILATION_ERROR of type: ";
    const size_t logLength = std::min(log.find('\0'), size_t{1023});
    return heading + type + "\n" + log.substr(0, logLength) +
           "\n -- --------------------------------------------------- -- ";
}

namespace {

std::string trimmed(const std::string& line)
{
    std::string::size_type from = line.find_first_not_of(" \t\r");
    return from == std::string::npos ? "" : line.substr(from);
}

bool isComment(const std::string& t) { return t.compare(0, 2, "//") == 0; }

// "Type N" with N's digits ending there; n < 0 takes any type, and "Types" counts too.
bool namesType(const std::string& t, int n)
{
    if (!isComment(t))
        return false;
    if (n < 0 && t.find("Types ") != std::string::npos)
        return true;
    for (std::string::size_type at = t.find("Type "); at != std::string::npos;
         at = t.find("Type ", at + 1)) {
        std::string::size_type digits = at + 5, end = digits;
        while (end < t.size() && t[end] >= '0' && t[end] <= '9')
            ++end;
        // A number too long for any type is no type's, and stoi would throw on it.
        if (end == digits || end - digits > 4)
            continue;
        if (n < 0 || std::stoi(t.substr(digits, end - digits)) == n)
            return true;
    }
    return false;
}

}  // namespace

LineSpan typeBlockLines(const std::string& text, int renderingType)
{
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (from <= text.size()) {
        std::string::size_type end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(trimmed(text.substr(from, end - from)));
        from = end + 1;
    }
    size_t i = 0;
    // The opening comment lists every type; the marks come after it and the #version.
    while (i < lines.size() && (lines[i].empty() || isComment(lines[i]) || lines[i][0] == '#'))
        ++i;
    while (i < lines.size() && !namesType(lines[i], renderingType))
        ++i;
    if (i == lines.size())
        return {0, 0};
    size_t last = i;
    while (last + 1 < lines.size() && isComment(lines[last + 1]))
        ++last;
    while (last + 1 < lines.size() && !lines[last + 1].empty() && !namesType(lines[last + 1], -1))
        ++last;
    return {static_cast<int>(i) + 1, static_cast<int>(last) + 1};
}
