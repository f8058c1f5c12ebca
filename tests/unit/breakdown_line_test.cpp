// The breakdown's verdict on a drawn pixel: its bound and its one line.
#include <gtest/gtest.h>

#include "lighting/breakdown.h"

namespace {

TEST(BreakdownVerdict, APixelAgreesWithinTheBoundInEveryChannel)
{
    const std::array<int, 3> lesson = {100, 150, 200};
    const struct {
        std::array<int, 3> drawn;
        int bound;
        bool agrees;
    } cases[] = {
        {{100, 150, 200}, 2, true}, {{102, 148, 202}, 2, true}, {{100, 153, 200}, 2, false},
        {{100, 153, 200}, 4, true}, {{96, 150, 200}, 4, true},  {{100, 150, 205}, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnAgrees(lesson, c.drawn, c.bound), c.agrees)
            << c.drawn[0] << ", " << c.drawn[1] << ", " << c.drawn[2] << " within " << c.bound;
}

TEST(BreakdownVerdict, TheBoundWidensOnlyForPixelsThatReadMaps)
{
    Breakdown b{};
    const struct {
        PixelKind kind;
        bool mapsShown;
        int bound;
    } cases[] = {
        {PixelKind::lit, false, 2},   {PixelKind::lit, true, 4},
        {PixelKind::unlit, true, 4},  {PixelKind::unlit, false, 2},
        {PixelKind::marker, true, 2}, {PixelKind::background, true, 2},
    };
    for (const auto& c : cases) {
        b.kind = c.kind;
        b.mapsShown = c.mapsShown;
        EXPECT_EQ(agreementBound(b), c.bound) << int(c.kind) << " " << c.mapsShown;
    }
}

TEST(BreakdownVerdict, TheLineGivesWhatThePairDrewThenWhatTheTermsGive)
{
    char line[128];
    disagreementLine(line, {12, 34, 255}, {0, 200, 7});
    EXPECT_STREQ(line, "The pair drew (0, 200, 7) here; the lesson's terms give (12, 34, 255).");
}

TEST(BreakdownVerdict, ThePicksLineNamesThePixelWhatLiesThereAndBothColours)
{
    Breakdown b{};
    b.px = 560;
    b.py = 479;
    b.renderingType = 7;
    b.colour = {1.0f, 0.5f, 0.0f};
    const struct {
        PixelKind kind;
        int object, markerLight;
        const char* line;
    } cases[] = {
        {PixelKind::lit, 4, -1,
         "Pixel (560, 479), object 4 at type 7: the lesson's terms give (255, 128, 0), the "
         "frame drew (250, 130, 3)"},
        {PixelKind::marker, -1, 3,
         "Pixel (560, 479), light 3's marker at type 7: the lesson's terms give (255, 128, 0), "
         "the frame drew (250, 130, 3)"},
        {PixelKind::background, 0, -1,
         "Pixel (560, 479), the background at type 7: the lesson's terms give (255, 128, 0), "
         "the frame drew (250, 130, 3)"},
    };
    for (const auto& c : cases) {
        b.kind = c.kind;
        b.pick.object = c.object;
        b.pick.markerLight = c.markerLight;
        char line[160];
        pickLine(line, b, {250, 130, 3});
        EXPECT_STREQ(line, c.line);
    }
}

TEST(BreakdownVerdict, ColoursRoundToTheNearestByteAndClampToTheRange)
{
    EXPECT_EQ(colourBytes({0.5f, -0.2f, 1.3f}), (std::array<int, 3>{128, 0, 255}));
    EXPECT_EQ(colourBytes({1.0f / 255 * 2.49f, 0, 0})[0], 2);
}

}  // namespace
