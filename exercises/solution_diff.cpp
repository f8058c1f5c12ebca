// The solution's hunks written out as a diff of the lesson.
#include "exercises/solution_diff.h"

#include <vector>

namespace {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
}

}  // namespace

bool solutionDiffText(const Exercise& exercise, const std::string& lessonFragment,
                      std::string& text)
{
    // The page's own test of whether the hunks fit, so that both refuse the same ones.
    std::string laid;
    if (!applyLineHunks(lessonFragment, exercise.solution, laid))
        return false;
    const std::vector<std::string> lesson = splitLines(lessonFragment);
    std::string out;
    for (const LineHunk& hunk : exercise.solution) {
        out += "At line " + std::to_string(hunk.first + 1) + ":\n";
        for (int i = 0; i < hunk.taken; ++i)
            out += "-" + lesson[static_cast<size_t>(hunk.first + i)] + "\n";
        for (const std::string& line : hunk.put)
            out += "+" + line + "\n";
    }
    text = out;
    return true;
}
