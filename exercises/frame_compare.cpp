// The comparison of two frames and the check's line.
#include "exercises/frame_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void compareFrames(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   int width, int height, FrameComparison& out)
{
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.width = width;
    out.height = height;
    out.difference.resize(pixels);
    size_t off = 0;
    unsigned long long sum = 0;
    int worst = -1;
    for (size_t p = 0; p < pixels; ++p) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int{a[4 * p + c]} - int{b[4 * p + c]}));
        out.difference[p] = static_cast<unsigned char>(d);
        off += d > pixelTolerance;
        sum += static_cast<unsigned>(d);
        if (d > worst) {
            worst = d;
            out.worstX = static_cast<int>(p % static_cast<size_t>(width));
            out.worstY = static_cast<int>(p / static_cast<size_t>(width));
        }
    }
    out.shareOff = pixels ? static_cast<double>(off) / static_cast<double>(pixels) : 0.0;
    out.meanError = pixels ? static_cast<double>(sum) / 255.0 / static_cast<double>(pixels) : 0.0;
}

bool comparisonPasses(const FrameComparison& comparison, double bound)
{
    return comparison.shareOff <= bound;
}

std::string checkLine(const FrameComparison& comparison, double bound)
{
    char line[128];
    std::snprintf(line, sizeof line,
                  "Check %s: %.2f%% of the pixels differ (%.2f%% may), mean error %.2f%%",
                  comparisonPasses(comparison, bound) ? "passed" : "not passed",
                  100.0 * comparison.shareOff, 100.0 * bound, 100.0 * comparison.meanError);
    return line;
}
