// What the shader program does with text, apart from the driver: reading the pair of
// source files whole and writing the report of a failed compile or link. No GL here, so
// both can be tested and fuzzed on their own.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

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

// A rendering type's code, read from the fragment shader's structure: in main's
// `switch (renderingType)`, the case that names the type, and in it the comment that
// starts "Type N:". The type's own block runs from that comment to the next such comment
// or the end of the scope it stands in (its `if` branch or its case), without the lines
// that open and close branches. The case's other lines that belong to no type's block (the
// shared set-up, the shared lighting, the break) are the ones it shares.
struct TypeBlock {
    LineSpan own;
    std::vector<LineSpan> shared;  // in order, each a run of lines
};

TypeBlock typeBlock(const std::string& text, int renderingType);

// The own lines alone; 0, 0 where the text has no block for the type.
LineSpan typeBlockLines(const std::string& text, int renderingType);

// The line where the text defines the function `name`: at the outermost level, outside
// comments, its return type and name on one line, and no `;` ending it as a bare prototype
// would. 0 where the text defines none.
int functionLine(const std::string& text, const std::string& name);
