// The heat map's colours.
#include "exercises/difference_map.h"

void differenceColours(const FrameComparison& comparison, std::vector<unsigned char>& rgba)
{
    const int w = comparison.width;
    const int h = comparison.height;
    rgba.resize(4 * static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = comparison.difference[static_cast<size_t>(y) * w + x];
            unsigned char* out = &rgba[4 * (static_cast<size_t>(h - 1 - y) * w + x)];
            if (d <= pixelTolerance) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // A difference of a quarter of the range or more is as red as the map goes; the
            // least one that counts still shows.
            const int strength = d >= 64 ? 255 : 64 + (d * 191) / 64;
            out[0] = 255;
            out[1] = static_cast<unsigned char>(255 - strength);
            out[2] = 0;
            out[3] = static_cast<unsigned char>(96 + strength * 128 / 255);
        }
}
