// Two frames of the same size compared pixel by pixel: how many differ past a small
// tolerance, by how much on average, where most, and the map of the differences that a
// screen can lay over the picture. No GL here.
#pragma once

#include <string>
#include <vector>

// Steps of 0 to 255 a channel may differ by and still be the same pixel: the same lighting
// written in another order rounds differently.
constexpr int pixelTolerance = 4;

struct FrameComparison {
    int width = 0;
    int height = 0;
    double shareOff = 0.0;   // of the pixels whose largest channel difference passes the tolerance
    double meanError = 0.0;  // the mean largest channel difference, 0 to 1
    int worstX = 0;          // the pixel that differs most, the first such from the bottom left
    int worstY = 0;
    // Each pixel's largest channel difference, 0 to 255, in rows from the bottom as GL reads.
    std::vector<unsigned char> difference;
};

// Compares two RGBA frames of width x height (4 bytes a pixel, alpha not read) into `out`,
// whose map is reused when it is already of the size.
void compareFrames(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                   int width, int height, FrameComparison& out);

// Passed: no larger a share of the pixels off than the bound.
bool comparisonPasses(const FrameComparison& comparison, double bound);

// The check's console line: "Check passed: 0.00% of the pixels differ (0.10% may), mean
// error 0.00%", or "Check not passed: ..." with the same figures.
std::string checkLine(const FrameComparison& comparison, double bound);
