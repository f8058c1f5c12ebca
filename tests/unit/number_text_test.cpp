// The one reader and writer of plain decimals: what each reader takes, at the ends of its
// lengths, and the shortest text each writer gives back for its own type.
#include <gtest/gtest.h>

#include <string>

#include "app/number_text.h"

namespace {

TEST(NumberText, ReadersTakePlainDecimalsOnly)
{
    const std::string digits24(24, '7');
    struct Case {
        std::string text;
        bool plain, seconds;
        double value;  // when taken
    };
    const Case cases[] = {
        {"1.5", true, true, 1.5},
        {"5.", true, true, 5},
        {".25", true, true, 0.25},
        {"-1.5", true, false, -1.5},
        {"-", false, false, 0},
        {".", false, false, 0},
        {"", false, false, 0},
        {"1.2.3", false, false, 0},
        {"1e3", false, false, 0},
        {"inf", false, false, 0},
        {"+1", false, false, 0},
        {" 1", false, false, 0},
        {"0x10", false, false, 0},
        {digits24, true, true, 777777777777777777777777.0},
        {digits24 + "7", false, true, 7777777777777777777777777.0},
        {std::string(32, '1'), false, true, 11111111111111111111111111111111.0},
        {std::string(33, '1'), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        double plain = -99, seconds = -99;
        EXPECT_EQ(parsePlain(c.text, plain), c.plain);
        EXPECT_EQ(parseSeconds(c.text, seconds), c.seconds);
        EXPECT_EQ(plain, c.plain ? c.value : -99);
        EXPECT_EQ(seconds, c.seconds ? c.value : -99);
    }
}

TEST(NumberText, WritersGiveTheShortestThatReadsBack)
{
    EXPECT_EQ(floatText(0.1f), "0.1");
    EXPECT_EQ(floatText(12.5f), "12.5");
    EXPECT_EQ(floatText(-0.0f), "0");
    EXPECT_EQ(floatText(-0.03f), "-0.03");
    EXPECT_EQ(floatText(0.0000001f), "0.0000001");
    // The float's 0.1 is not the double's: as seconds it needs every digit it has.
    EXPECT_EQ(secondsText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(secondsText(0.1), "0.1");
    EXPECT_EQ(secondsText(120), "120");
    EXPECT_EQ(secondsText(3.14159265358979), "3.14159265358979");
}

}  // namespace
