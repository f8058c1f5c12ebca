// Text bound for the console, made safe to print: a learner's folder name, address or shader
// text can hold control characters, which would split a line or move the terminal's cursor.
#pragma once

#include <string>

// The text with every control character (below 0x20, and 0x7f) shown as '?', as the page
// shows them: one line stays one line.
std::string printable(const std::string& text);

// The same for a report of several lines, which keeps its line breaks.
std::string printableLines(const std::string& text);
