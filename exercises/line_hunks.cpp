// Reading and laying the page's hunks, as applyHunks in web/page/address.js does.
#include "exercises/line_hunks.h"

#include <algorithm>
#include <cmath>

namespace {

// The lesson has a few hundred lines; a count past this is no line of any text read here.
constexpr double maxLine = 1 << 20;

bool wholeNumber(const JsonValue& v)
{
    return v.kind == JsonValue::Number && v.number >= 0 && v.number <= maxLine &&
           std::floor(v.number) == v.number;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
        if (end == std::string::npos)
            return lines;
        from = end + 1;
    }
}

}  // namespace

std::vector<LineHunk> lineHunks(const std::string& before, const std::string& after)
{
    const std::vector<std::string> b0 = splitLines(before), a0 = splitLines(after);
    size_t start = 0;
    while (start < b0.size() && start < a0.size() && b0[start] == a0[start])
        ++start;
    size_t endB = b0.size(), endA = a0.size();
    while (endB > start && endA > start && b0[endB - 1] == a0[endA - 1]) {
        --endB;
        --endA;
    }
    const std::vector<std::string> b(b0.begin() + start, b0.begin() + endB);
    const std::vector<std::string> a(a0.begin() + start, a0.begin() + endA);
    const int first = static_cast<int>(start);
    if (b.empty() && a.empty())
        return {};
    if (b.empty() || a.empty() || static_cast<double>(b.size()) * a.size() > 4e6)
        return {{first, static_cast<int>(b.size()), a}};
    // common[i][j]: the longest common run of lines of b from i and a from j.
    const size_t width = a.size() + 1;
    std::vector<unsigned> common((b.size() + 1) * width, 0);
    for (size_t i = b.size(); i-- > 0;)
        for (size_t j = a.size(); j-- > 0;)
            common[i * width + j] =
                b[i] == a[j] ? common[(i + 1) * width + j + 1] + 1
                             : std::max(common[(i + 1) * width + j], common[i * width + j + 1]);
    std::vector<LineHunk> hunks;
    bool inHunk = false;
    for (size_t i = 0, j = 0; i < b.size() || j < a.size();) {
        if (i < b.size() && j < a.size() && b[i] == a[j]) {
            inHunk = false;
            ++i;
            ++j;
            continue;
        }
        if (!inHunk) {
            hunks.push_back({first + static_cast<int>(i), 0, {}});
            inHunk = true;
        }
        // Ties put a line in before taking one out, as the page does.
        if (j < a.size() &&
            (i == b.size() || common[i * width + j + 1] >= common[(i + 1) * width + j]))
            hunks.back().put.push_back(a[j++]);
        else {
            ++hunks.back().taken;
            ++i;
        }
    }
    return hunks;
}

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
    const std::vector<std::string> lines = splitLines(text);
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
