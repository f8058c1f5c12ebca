// The changed lines of a text against the lesson in the page's own form (web/page/address.js,
// the "#lines=" link's): hunks of [first line of the lesson from 0, lines taken out, lines
// put in], in order, laid over the lesson's lines split at '\n'.
#pragma once

#include <string>
#include <vector>

#include "exercises/json_text.h"

struct LineHunk {
    int first;
    int taken;
    std::vector<std::string> put;
};

// The hunks of a JSON array in that form; "" when read, else the fault.
std::string readLineHunks(const JsonValue& array, std::vector<LineHunk>& hunks);

// The hunks of `after` against `before`, as the page's lineHunks makes them: the lines both
// share at the start and the end left out, then the longest common run of lines between;
// a text far from the other (over 4 million pairs of lines) is one hunk.
std::vector<LineHunk> lineHunks(const std::string& before, const std::string& after);

// The text of `hunks` laid over `text` into `out`; false, `out` untouched, when they do not
// fit it (out of order, overlapping, or past its end), as the page refuses them.
bool applyLineHunks(const std::string& text, const std::vector<LineHunk>& hunks, std::string& out);
