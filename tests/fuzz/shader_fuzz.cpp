// The shader pair's read and the report text, fed arbitrary bytes. The input up to its
// first NUL is the vertex file and the rest the fragment file; the same two parts are a
// report's tag and log. A read must give back each file's bytes exactly and print
// nothing; a report must keep its shape whatever the tag and the log hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "gpu/shader_text.h"

namespace {

std::string scratchPath(const char* stage)
{
    // One pair of files a process: -fork and -jobs run several processes at once.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/shader_fuzz_" + std::to_string(getpid()) + stage;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "shader_fuzz: %s\n", what);
        std::abort();
    }
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? "" : input.substr(split + 1);

    static const std::string vertexPath = scratchPath(".vs");
    static const std::string fragmentPath = scratchPath(".fs");
    writeFile(vertexPath, first);
    writeFile(fragmentPath, second);
    std::ostringstream console;
    const ShaderSources sources =
        readShaderSources(vertexPath.c_str(), fragmentPath.c_str(), console);
    check(console.str().empty(), "a readable pair printed something");
    check(sources.vertex == first, "the vertex source differs from its file");
    check(sources.fragment == second, "the fragment source differs from its file");

    const std::string report = shaderReport(first, second);
    const std::string heading = first == "PROGRAM" ? "ERROR::PROGRAM_LINKING_ERROR of type: "
                                                   : "ERROR::SHADER_COMPILATION_ERROR of type: ";
    const std::string separator = "\n -- --------------------------------------------------- -- ";
    const std::string head = heading + first + "\n";
    check(report.compare(0, head.size(), head) == 0, "the report does not open with its heading");
    check(endsWith(report, separator), "the report does not end with the separator");
    const size_t logLength = report.size() - head.size() - separator.size();
    check(logLength <= 1023, "the log is longer than 1023 characters");
    check(report.compare(head.size(), logLength, second, 0, logLength) == 0,
          "the log is not the start of the driver's log");
    check(logLength == std::min({second.find('\0'), second.size(), size_t{1023}}),
          "the log is not cut at its end or at 1023 characters");
    return 0;
}
