// Reading a driver's compile log for the lines it blames, so that the page can mark them in
// its editors. No GL here: the log is plain text in the forms drivers write it.
#pragma once

#include <string>
#include <vector>

struct ShaderLogMark {
    int line;             // the source's own line: the browser's dialect keeps the numbers (#line)
    bool error;           // false for a warning
    std::string message;  // the entry without its place
};

// One mark for each entry of the log that names a line, in the log's order:
//   Mesa    "0:12(3): error: ..."            "0:4(10): warning: ..."
//   ANGLE   "ERROR: 0:12: '...' : ..."       "WARNING: 0:4: ..."
//   NVIDIA  "0(12) : error C1008: ..."
// Entries without a line (ANGLE's "ERROR: 2 compilation errors.", a link log) give none.
std::vector<ShaderLogMark> shaderLogMarks(const std::string& log);
