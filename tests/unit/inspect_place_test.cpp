// Where a click lands in the frame: window coordinates from the top left to GL's pixels from
// the bottom left, through the frame buffer's own scale.
#include <gtest/gtest.h>

#include "app/inspect.h"

namespace {

TEST(PixelUnder, AClickFindsItsPixelCountedFromTheBottomLeft)
{
    const struct {
        double x, y;
        int windowWidth, windowHeight, frameWidth, frameHeight;
        PixelPlace place;
    } cases[] = {
        {0, 0, 800, 600, 800, 600, {0, 599, true}},
        {799.9, 599.9, 800, 600, 800, 600, {799, 0, true}},
        {590, 60, 800, 600, 800, 600, {590, 539, true}},
        {400.5, 300.5, 800, 600, 1600, 1200, {801, 598, true}},  // a frame buffer twice the window
        {-0.5, 10, 800, 600, 800, 600, {0, 0, false}},
        {800, 10, 800, 600, 800, 600, {0, 0, false}},
        {10, 600, 800, 600, 800, 600, {0, 0, false}},
        {10, 10, 0, 0, 0, 0, {0, 0, false}},  // minimised
    };
    for (const auto& c : cases) {
        const PixelPlace p =
            pixelUnder(c.x, c.y, c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight);
        EXPECT_EQ(p.inside, c.place.inside) << c.x << ", " << c.y;
        if (c.place.inside) {
            EXPECT_EQ(p.px, c.place.px) << c.x << ", " << c.y;
            EXPECT_EQ(p.py, c.place.py) << c.x << ", " << c.y;
        }
    }
}

}  // namespace
