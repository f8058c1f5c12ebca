// Control characters out of console text.
#include "gpu/console_text.h"

namespace {

std::string shownAsQuestionMarks(const std::string& text, bool keepLineBreaks)
{
    std::string shown = text;
    for (char& c : shown) {
        bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        if (control && !(keepLineBreaks && c == '\n'))
            c = '?';
    }
    return shown;
}

}  // namespace

std::string printable(const std::string& text) { return shownAsQuestionMarks(text, false); }

std::string printableLines(const std::string& text) { return shownAsQuestionMarks(text, true); }
