// Light uniform names built in a fixed buffer: decimal numbers without leading zeros.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lighting/lights.h"

namespace {

TEST(BuildLightName, DecimalNumberThenSuffix)
{
    struct Case {
        int n;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {0, ".type", "light[0].type"},         {6, ".outerCutOff", "light[6].outerCutOff"},
        {1, ".type", "light[1].type"},         {10, ".atn_lin", "light[10].atn_lin"},
        {123, ".cutOff", "light[123].cutOff"}, {100, "", "light[100]"},
    };
    for (const Case& c : cases) {
        char name[32];
        // The buffer starts full of 'x', with no zero byte in it, so the string comparison stops
        // in the right place only if buildLightName writes the terminator itself.
        std::memset(name, 'x', sizeof name);
        buildLightName(name, c.n, c.suffix);
        EXPECT_STREQ(name, c.expected);
    }
}

TEST(BuildLightName, LongSuffixIsCutAtTheBuffer)
{
    char name[32];
    std::memset(name, 'x', sizeof name);
    buildLightName(name, 123, ".aVeryLongSuffixThatCannotPossiblyFit");
    // The 32 bytes hold 31 characters and the terminator. "light[123]" takes 10 of them, so 21
    // characters of the suffix remain and the name ends at "ThatC".
    EXPECT_EQ(name[31], '\0');
    EXPECT_EQ(std::string(name), std::string("light[123].aVeryLongSuffixThatC"));
}

}  // namespace
