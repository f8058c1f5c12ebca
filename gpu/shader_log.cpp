// The places in a compile log, read by hand: the forms are few and fixed, and a regular
// expression library would add more to the browser's download than all of this.
#include "gpu/shader_log.h"

#include <cctype>
#include <sstream>

namespace {

bool startsWith(const std::string& text, std::string::size_type at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Reads digits at `at`; false when there are none.
bool readNumber(const std::string& text, std::string::size_type& at, int& number)
{
    std::string::size_type begin = at;
    long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (value < 100000000)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    number = static_cast<int>(value);
    return at > begin;
}

bool readChar(const std::string& text, std::string::size_type& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// "S:L(C):", "S:L:" or "S(L) :" at `at`, moving past it; false when the entry has no place.
bool readPlace(const std::string& entry, std::string::size_type& at, int& line)
{
    int source = 0, column = 0;
    if (!readNumber(entry, at, source))
        return false;
    if (readChar(entry, at, '(')) {
        if (!readNumber(entry, at, line) || !readChar(entry, at, ')'))
            return false;
        readChar(entry, at, ' ');
        return readChar(entry, at, ':');
    }
    if (!readChar(entry, at, ':') || !readNumber(entry, at, line))
        return false;
    if (readChar(entry, at, '(') && (!readNumber(entry, at, column) || !readChar(entry, at, ')')))
        return false;
    return readChar(entry, at, ':');
}

}  // namespace

std::vector<ShaderLogMark> shaderLogMarks(const std::string& log)
{
    std::vector<ShaderLogMark> marks;
    std::istringstream lines(log);
    std::string entry;
    while (std::getline(lines, entry)) {
        if (!entry.empty() && entry.back() == '\r')
            entry.pop_back();
        std::string::size_type at = 0;
        bool error = true;
        bool tagged = false;
        if (startsWith(entry, 0, "ERROR: ")) {
            at = 7;
            tagged = true;
        } else if (startsWith(entry, 0, "WARNING: ")) {
            at = 9;
            error = false;
            tagged = true;
        }
        int line = 0;
        if (!readPlace(entry, at, line) || line < 1)
            continue;
        while (at < entry.size() && entry[at] == ' ')
            ++at;
        std::string message = entry.substr(at);
        if (!tagged && startsWith(message, 0, "warning"))
            error = false;
        marks.push_back({line, error, message});
    }
    return marks;
}
