// Reading the shader sources and the text of the compile and link reports.
#include "gpu/shader_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

ShaderSources readShaderSources(const char* vertexSourcePath, const char* fragmentSourcePath,
                                std::ostream& out)
{
    ShaderSources sources;
    std::ifstream vShaderFile;
    std::ifstream fShaderFile;
    vShaderFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    fShaderFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try {
        vShaderFile.open(vertexSourcePath);
        fShaderFile.open(fragmentSourcePath);
        std::stringstream vShaderStream, fShaderStream;
        vShaderStream << vShaderFile.rdbuf();
        fShaderStream << fShaderFile.rdbuf();
        // The insertion swallows a read error (a directory opens on Linux but cannot be
        // read) and stops as at an empty file; asking the buffer again raises it. An empty
        // file answers end of file and reads without error.
        if (vShaderStream.fail())
            vShaderFile.rdbuf()->sgetc();
        if (fShaderStream.fail())
            fShaderFile.rdbuf()->sgetc();
        vShaderFile.close();
        fShaderFile.close();
        // Nothing below can throw, so a failure leaves both sources empty.
        sources.vertex = vShaderStream.str();
        sources.fragment = fShaderStream.str();
    } catch (const std::ifstream::failure& e) {
        out << "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: " << e.what() << std::endl;
    }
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
