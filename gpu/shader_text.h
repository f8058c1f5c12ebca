// What the shader program does with text, apart from the driver: reading the pair of
// source files whole and writing the report of a failed compile or link. No GL here, so
// both can be tested and fuzzed on their own.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

struct ShaderSources {
    std::string vertex;
    std::string fragment;
    bool read = false;  // both files read whole; otherwise both sources are empty
};

// The lesson is about 15 KB; a source past this is a mistake, and the compiler would take
// minutes and gigabytes over it.
constexpr std::size_t maxShaderFileBytes = std::size_t{1} << 20;

// Reads one file whole into text. Only a regular file of at most maxShaderFileBytes is
// read: a FIFO, a device or a folder is refused without waiting on it. Returns "" when it
// was read, else the line naming the file and the reason ("PATH could not be read: REASON").
std::string readShaderFile(const char* path, std::string& text);

// The reload's read: the vertex file, then the fragment file, each by readShaderFile. A file
// that cannot be read writes the read-failure line and the line naming the file and the
// reason to out, and leaves both sources empty; the fragment file is then not opened if the
// vertex file failed.
ShaderSources readShaderSources(const char* vertexSourcePath, const char* fragmentSourcePath,
                                std::ostream& out);

// Start-up's read: the same, but a failure is the read-failure line alone, once, its text
// the file and the reason.
ShaderSources readShaderSourcesAtStartUp(const char* vertexSourcePath,
                                         const char* fragmentSourcePath, std::ostream& out);

// The report without its end of line: the heading ("PROGRAM" alone selects the link's),
// the tag, the log as a 1024-character buffer holds it (up to its first NUL, at most 1023
// characters) and the separator.
std::string shaderReport(const std::string& type, const std::string& log);

// Lines of a shader's text, numbered from 1 as an editor numbers them; 0, 0 for none.
struct LineSpan {
    int first;
    int last;
};

// The block under the `Type N` mark of a rendering type: the first comment line past the
// file's opening comment that names "Type N", through the comments that follow it and the
// code under them, up to a blank line or the next comment that names a type.
LineSpan typeBlockLines(const std::string& text, int renderingType);
