// Reading and laying the page's hunks, as applyHunks in web/page/address.js does.
#include "exercises/line_hunks.h"

#include <cmath>

namespace {

// The lesson has a few hundred lines; a count past this is no line of any text read here.
constexpr double maxLine = 1 << 20;

bool wholeNumber(const JsonValue& v)
{
    return v.kind == JsonValue::Number && v.number >= 0 && v.number <= maxLine &&
           std::floor(v.number) == v.number;
}

}  // namespace

std::string readLineHunks(const JsonValue& array, std::vector<LineHunk>& hunks)
{
    hunks.clear();
    if (array.kind != JsonValue::Array)
        return "not a list of hunks";
    for (size_t i = 0; i < array.items.size(); ++i) {
        const JsonValue& h = array.items[i];
        std::string which = "hunk " + std::to_string(i + 1) + " ";
        if (h.kind != JsonValue::Array || h.items.size() != 3)
            return which + "is not [first line, lines taken out, lines put in]";
        if (!wholeNumber(h.items[0]) || !wholeNumber(h.items[1]))
            return which + "has a line number that is not a whole number from 0";
        if (h.items[2].kind != JsonValue::Array)
            return which + "puts in no list of lines";
        LineHunk hunk{static_cast<int>(h.items[0].number), static_cast<int>(h.items[1].number), {}};
        for (const JsonValue& line : h.items[2].items) {
            if (line.kind != JsonValue::String)
                return which + "puts in a line that is not a string";
            hunk.put.push_back(line.text);
        }
        hunks.push_back(std::move(hunk));
    }
    return "";
}

bool applyLineHunks(const std::string& text, const std::vector<LineHunk>& hunks, std::string& out)
{
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    std::vector<std::string> laid;
    size_t at = 0;
    for (const LineHunk& h : hunks) {
        const size_t first = static_cast<size_t>(h.first);
        if (h.first < 0 || h.taken < 0 || first < at ||
            first + static_cast<size_t>(h.taken) > lines.size())
            return false;
        laid.insert(laid.end(), lines.begin() + at, lines.begin() + first);
        laid.insert(laid.end(), h.put.begin(), h.put.end());
        at = first + h.taken;
    }
    laid.insert(laid.end(), lines.begin() + at, lines.end());
    std::string joined;
    for (size_t i = 0; i < laid.size(); ++i)
        joined += (i ? "\n" : "") + laid[i];
    out = std::move(joined);
    return true;
}
