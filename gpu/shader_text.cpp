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
    std::string reason = readWhole(path, text);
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

struct SourceLine {
    std::string code;     // the line without its comments, trimmed
    std::string comment;  // the text of a // comment, trimmed
    int depth = 0;        // braces open before the line
    int depthAfter = 0;
};

std::string trimmed(const std::string& text)
{
    const std::string::size_type from = text.find_first_not_of(" \t\r");
    if (from == std::string::npos)
        return "";
    return text.substr(from, text.find_last_not_of(" \t\r") + 1 - from);
}

std::vector<SourceLine> sourceLines(const std::string& text)
{
    std::vector<SourceLine> lines;
    bool inBlockComment = false;
    int depth = 0;
    std::string::size_type from = 0;
    while (from <= text.size()) {
        std::string::size_type end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string raw = text.substr(from, end - from);
        SourceLine line;
        line.depth = depth;
        std::string code;
        for (std::string::size_type i = 0; i < raw.size(); ++i) {
            if (inBlockComment) {
                if (raw.compare(i, 2, "*/") == 0) {
                    inBlockComment = false;
                    ++i;
                }
            } else if (raw.compare(i, 2, "/*") == 0) {
                inBlockComment = true;
                ++i;
            } else if (raw.compare(i, 2, "//") == 0) {
                line.comment = trimmed(raw.substr(i + 2));
                break;
            } else {
                code += raw[i];
                depth += raw[i] == '{' ? 1 : raw[i] == '}' ? -1 : 0;
            }
        }
        line.code = trimmed(code);
        line.depthAfter = depth;
        lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

// The type a comment-only line marks with "Type N:", else 0; "Types A to B" marks a
// group, -1. The file's opening list ("Type 1   the vertex colours") has no colon.
int markedType(const SourceLine& line)
{
    if (!line.code.empty())
        return 0;
    const std::string& t = line.comment;
    if (t.compare(0, 6, "Types ") == 0)
        return -1;
    if (t.compare(0, 5, "Type ") != 0)
        return 0;
    std::string::size_type end = 5;
    while (end < t.size() && end < 9 && t[end] >= '0' && t[end] <= '9')
        ++end;
    if (end == 5 || end >= t.size() || t[end] != ':')
        return 0;
    return std::stoi(t.substr(5, end - 5));
}

// The numbers a line of case labels names, or none when it is no label.
std::vector<int> caseLabels(const std::string& code)
{
    std::vector<int> labels;
    if (code.compare(0, 5, "case ") != 0 && code.compare(0, 7, "default") != 0)
        return labels;
    for (std::string::size_type at = code.find("case "); at != std::string::npos;
         at = code.find("case ", at + 1)) {
        std::string::size_type digits = code.find_first_not_of(' ', at + 5), end = digits;
        while (end < code.size() && end - digits < 4 && code[end] >= '0' && code[end] <= '9')
            ++end;
        if (end > digits)
            labels.push_back(std::stoi(code.substr(digits, end - digits)));
    }
    if (labels.empty())
        labels.push_back(0);  // default
    return labels;
}

// A line that only opens or closes a branch: braces, `else`, and a test of the type.
bool isBranchLine(const std::string& code)
{
    std::string rest = code;
    for (char c : {'{', '}'})
        rest.erase(std::remove(rest.begin(), rest.end(), c), rest.end());
    rest = trimmed(rest);
    if (rest.compare(0, 4, "else") == 0)
        rest = trimmed(rest.substr(4));
    return rest.empty() ||
           (rest.compare(0, 2, "if") == 0 && rest.find("renderingType") != std::string::npos);
}

struct CaseBody {
    std::vector<int> labels;
    size_t first, end;  // lines [first, end)
};

// The cases of main's switch on the rendering type, in the file's order.
std::vector<CaseBody> renderingCases(const std::vector<SourceLine>& lines)
{
    std::vector<CaseBody> cases;
    size_t i = 0;
    while (i < lines.size() && (lines[i].code.compare(0, 6, "switch") != 0 ||
                                lines[i].code.find("renderingType") == std::string::npos))
        ++i;
    if (i == lines.size())
        return cases;
    const int depth = lines[i].depth + 1;
    for (++i; i < lines.size() && lines[i].depthAfter >= depth; ++i) {
        if (lines[i].depth != depth)
            continue;
        std::vector<int> labels = caseLabels(lines[i].code);
        if (labels.empty())
            continue;
        if (!cases.empty() && cases.back().first == i) {
            // Labels stacked over one body.
            cases.back().labels.insert(cases.back().labels.end(), labels.begin(), labels.end());
            cases.back().first = i + 1;
            continue;
        }
        if (!cases.empty())
            cases.back().end = i;
        cases.push_back({labels, i + 1, i + 1});
    }
    if (!cases.empty())
        cases.back().end = i;
    return cases;
}

// The marker line through the next marker or the close of the scope it stands in.
LineSpan ownBlock(const std::vector<SourceLine>& lines, size_t mark, size_t end)
{
    size_t last = mark;
    for (size_t j = mark + 1; j < end; ++j) {
        const SourceLine& line = lines[j];
        if (markedType(line) != 0 || line.depth < lines[mark].depth ||
            (line.depth == lines[mark].depth && line.code.compare(0, 1, "}") == 0))
            break;
        if (!line.code.empty() || !line.comment.empty())
            last = j;
    }
    return {static_cast<int>(mark) + 1, static_cast<int>(last) + 1};
}

}  // namespace

TypeBlock typeBlock(const std::string& text, int renderingType)
{
    const std::vector<SourceLine> lines = sourceLines(text);
    const std::vector<CaseBody> cases = renderingCases(lines);
    const CaseBody* home = nullptr;
    for (const CaseBody& c : cases)
        if (std::find(c.labels.begin(), c.labels.end(), renderingType) != c.labels.end())
            home = &c;
    if (!home)
        return {{0, 0}, {}};

    TypeBlock block{{0, 0}, {}};
    std::vector<bool> owned(lines.size(), false);
    for (size_t i = home->first; i < home->end; ++i) {
        if (markedType(lines[i]) <= 0)
            continue;
        const LineSpan span = ownBlock(lines, i, home->end);
        for (int n = span.first; n <= span.last; ++n)
            owned[n - 1] = true;
        if (markedType(lines[i]) == renderingType)
            block.own = span;
    }
    if (!block.own.first)
        return block;
    for (size_t i = home->first; i < home->end; ++i) {
        const SourceLine& line = lines[i];
        const bool shared =
            !owned[i] && (line.code.empty() ? !line.comment.empty() : !isBranchLine(line.code));
        if (!shared)
            continue;
        const int number = static_cast<int>(i) + 1;
        if (!block.shared.empty() && block.shared.back().last == number - 1)
            block.shared.back().last = number;
        else
            block.shared.push_back({number, number});
    }
    return block;
}

LineSpan typeBlockLines(const std::string& text, int renderingType)
{
    return typeBlock(text, renderingType).own;
}

int functionLine(const std::string& text, const std::string& name)
{
    const std::vector<SourceLine> lines = sourceLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& code = lines[i].code;
        if (lines[i].depth != 0 || code.empty() || code.back() == ';')
            continue;
        // "TYPE name(", the type a single word.
        const std::string::size_type gap = code.find_first_of(" \t");
        if (gap == std::string::npos)
            continue;
        const std::string::size_type at = code.find_first_not_of(" \t", gap);
        if (code.compare(at, name.size(), name) != 0)
            continue;
        const std::string::size_type paren = code.find_first_not_of(" \t", at + name.size());
        if (paren != std::string::npos && code[paren] == '(')
            return static_cast<int>(i) + 1;
    }
    return 0;
}
