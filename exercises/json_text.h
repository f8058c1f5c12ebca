// A small reader of JSON text, enough for the exercise files: objects, arrays, strings,
// numbers, true, false and null. What it refuses it says in one phrase with the line.
#pragma once

#include <map>
#include <string>
#include <vector>

struct JsonValue {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;  // a repeated name is refused, not overwritten
};

// Reads `text` whole into `value`. Returns "" when it is one JSON value and nothing more,
// else the fault: "line 3: expected ',' or '}'".
std::string readJson(const std::string& text, JsonValue& value);

// `text` for a console line: each control character shown as '?', so that a name or an
// escape from a file cannot break the line or move the terminal's cursor.
std::string shownInLine(const std::string& text);
