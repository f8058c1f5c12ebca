// The address as a start state: a table of queries with the state each leaves and the
// console lines it writes, and the query written back for a state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/address.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// What a run of parameters leaves behind: the control state, the clock pin, and the console text
// of the whole run in one string.
struct Applied {
    ControlState state;
    ClockPin clock;
    std::string lines;
};

// Applies the pairs in order to one fresh start state. Each call works on what the ones before it
// left, so type=3, type=7, type=x ends at type 7, and refusals stand in the order of their pairs.
Applied applyAll(const Pairs& pairs)
{
    // The clock begins unpinned, and its 0 seconds count only once a pair pins it. That is why
    // clock=0 and no clock at all describe differently.
    Applied a{startControls(), {false, 0}, ""};
    std::ostringstream out;
    for (const auto& [name, value] : pairs)
        applyAddressParameter(a.state, a.clock, name, value, out);
    a.lines = out.str();
    return a;
}

// The five fields and the pin as one line, for readable failures.
std::string describe(const Applied& a)
{
    std::ostringstream s;
    // std::to_string writes six decimals, so a clock of 1.2 reads 1.200000 and 3.14159265358979
    // reads 3.141593. Clocks closer than that can describe alike, so a test that needs the exact
    // value has to compare seconds itself.
    s << "type " << a.state.renderingType << " mesh " << a.state.meshToggle << " material "
      << a.state.materialToggle << " light0 " << a.state.selectedLightType << " theme "
      << a.state.backgroundIndex << " clock "
      << (a.clock.pinned ? std::to_string(a.clock.seconds) : std::string("none"));
    return s.str();
}

TEST(Address, ParametersSetTheStateOrAreIgnoredWithOneLine)
{
    const std::string start = "type 1 mesh 0 material 0 light0 5 theme 0 clock none";
    struct Case {
        Pairs pairs;
        std::string state;
        std::string lines;
    } cases[] = {
        {{}, start, ""},
        {{{"type", "12"}, {"mesh", "cube"}},
         "type 12 mesh 1 material 0 light0 5 theme 0 clock none",
         ""},
        {{{"mesh", "sphere"}, {"type", "6"}},
         "type 6 mesh 2 material 0 light0 5 theme 0 clock none",
         ""},
        {{{"material", "table"}, {"light0", "0"}, {"theme", "4"}, {"mesh", "quad"}},
         "type 1 mesh 0 material 1 light0 0 theme 4 clock none",
         ""},
        {{{"type", "1"}, {"light0", "5"}, {"clock", "1.2"}},
         "type 1 mesh 0 material 0 light0 5 theme 0 clock 1.200000",
         ""},
        {{{"clock", "0"}}, "type 1 mesh 0 material 0 light0 5 theme 0 clock 0.000000", ""},
        // The last of a repeated name wins, and a bad one leaves the one before.
        {{{"type", "3"}, {"type", "7"}, {"type", "x"}},
         "type 7 mesh 0 material 0 light0 5 theme 0 clock none",
         "Address: type=x ignored, type is 1 to 12\n"},
        {{{"type", "0"},
          {"type", "13"},
          {"type", "-1"},
          {"type", "3.0"},
          {"type", ""},
          {"type", " 3"},
          {"type", "99999999999"}},
         start,
         "Address: type=0 ignored, type is 1 to 12\n"
         "Address: type=13 ignored, type is 1 to 12\n"
         "Address: type=-1 ignored, type is 1 to 12\n"
         "Address: type=3.0 ignored, type is 1 to 12\n"
         "Address: type= ignored, type is 1 to 12\n"
         "Address: type= 3 ignored, type is 1 to 12\n"
         "Address: type=99999999999 ignored, type is 1 to 12\n"},
        {{{"mesh", "cone"}, {"mesh", "2"}, {"mesh", "Sphere"}, {"material", "two"}},
         start,
         "Address: mesh=cone ignored, mesh is quad, cube or sphere\n"
         "Address: mesh=2 ignored, mesh is quad, cube or sphere\n"
         "Address: mesh=Sphere ignored, mesh is quad, cube or sphere\n"
         "Address: material=two ignored, material is one or table\n"},
        {{{"light0", "6"}, {"theme", "5"}, {"theme", "02"}},
         "type 1 mesh 0 material 0 light0 5 theme 2 clock none",
         "Address: light0=6 ignored, light0 is 0 to 5\n"
         "Address: theme=5 ignored, theme is 0 to 4\n"},
        {{{"clock", "-1"},
          {"clock", "1e3"},
          {"clock", "inf"},
          {"clock", "."},
          {"clock", ""},
          {"clock", "99999999999999999999999999999999"}},
         start,
         "Address: clock=-1 ignored, clock is seconds, 0 or more\n"
         "Address: clock=1e3 ignored, clock is seconds, 0 or more\n"
         "Address: clock=inf ignored, clock is seconds, 0 or more\n"
         "Address: clock=. ignored, clock is seconds, 0 or more\n"
         "Address: clock= ignored, clock is seconds, 0 or more\n"
         // Its closest double would be written with 33 digits, past what is read.
         "Address: clock=99999999999999999999999999999999 ignored, clock is seconds, 0 or "
         "more\n"},
        // Names are exact, and a value that would break the line is shown without it.
        {{{"Type", "2"}, {"colour", "2"}, {"type\n", "2"}, {"mesh", "cube\nR"}},
         start,
         "Address: Type=2 ignored, no such parameter\n"
         "Address: colour=2 ignored, no such parameter\n"
         "Address: type?=2 ignored, no such parameter\n"
         "Address: mesh=cube?R ignored, mesh is quad, cube or sphere\n"},
    };
    for (const Case& c : cases) {
        Applied a = applyAll(c.pairs);
        std::string query;
        for (const auto& [name, value] : c.pairs)
            query += name + "=" + value + "&";
        EXPECT_EQ(describe(a), c.state) << query;
        EXPECT_EQ(a.lines, c.lines) << query;
    }
}

TEST(Address, TheQueryNamesWhatDiffersFromTheStartAndReadsBackToTheSameState)
{
    EXPECT_EQ(addressQuery(startControls(), {false, 0}), "");

    struct Case {
        Pairs pairs;
        std::string query;
    } cases[] = {
        {{{"type", "12"}, {"mesh", "cube"}}, "type=12&mesh=cube"},
        {{{"mesh", "sphere"}, {"type", "8"}, {"clock", "1.2"}}, "type=8&mesh=sphere&clock=1.2"},
        {{{"theme", "3"}, {"light0", "0"}, {"material", "table"}, {"type", "2"}},
         "type=2&material=table&light0=0&theme=3"},
        {{{"clock", "1.2"}, {"type", "1"}, {"light0", "5"}}, "clock=1.2"},
        {{{"clock", "0.1"}, {"theme", "1"}}, "theme=1&clock=0.1"},
        {{{"clock", "12.0000000000000001"}}, "clock=12"},
        {{{"clock", "3.14159265358979"}}, "clock=3.14159265358979"},
        // Written as read: no exponent and no '+', which an address reads as a space.
        {{{"clock", "0"}}, "clock=0"},
        {{{"clock", "0.5"}}, "clock=0.5"},
        {{{"clock", "1.7"}}, "clock=1.7"},
        {{{"clock", "10"}}, "clock=10"},
        {{{"clock", "20.0"}}, "clock=20"},
        {{{"clock", "120"}}, "clock=120"},
        {{{"clock", "0.00001"}}, "clock=0.00001"},
        {{{"line", "30"}, {"wipe", "pairs"}, {"type", "5"}}, "type=5&wipe=pairs&line=30"},
    };
    for (const Case& c : cases) {
        Applied a = applyAll(c.pairs);
        std::string query = addressQuery(a.state, a.clock);
        EXPECT_EQ(query, c.query);

        // The query as the page splits it, applied to a fresh start.
        Pairs back;
        std::istringstream parts(query);
        std::string part;
        while (std::getline(parts, part, '&'))
            back.emplace_back(part.substr(0, part.find('=')), part.substr(part.find('=') + 1));
        Applied again = applyAll(back);
        EXPECT_EQ(describe(again), describe(a)) << query;
        EXPECT_EQ(again.clock.seconds, a.clock.seconds) << query;
        EXPECT_EQ(again.lines, "") << query;
    }
}

// The wipe's four words: what each leaves, what is refused, and the query written back.
TEST(Address, TheWipeItsTypesAndItsLine)
{
    auto wipeOf = [](const Applied& a) {
        return "wipe " + std::to_string(a.state.wipeToggle) + " left " +
               std::to_string(a.state.wipeLeftType) + " right " +
               std::to_string(a.state.wipeRightType) + " line " +
               std::to_string(a.state.wipeLinePercent);
    };
    struct Case {
        Pairs pairs;
        std::string wipe;
        std::string lines;
        std::string query;
    } cases[] = {
        {{}, "wipe 0 left 7 right 8 line 50", "", ""},
        {{{"wipe", "on"}}, "wipe 1 left 7 right 8 line 50", "", "wipe=on"},
        // The wipe of pairs keeps the types for the wipe of types, and moves the same line.
        {{{"wipe", "pairs"}, {"line", "30"}},
         "wipe 2 left 7 right 8 line 30",
         "",
         "wipe=pairs&line=30"},
        {{{"wipe", "on"}, {"wipe", "pairs"}}, "wipe 2 left 7 right 8 line 50", "", "wipe=pairs"},
        {{{"wipe", "on"}, {"left", "9"}, {"right", "12"}, {"line", "40"}},
         "wipe 1 left 9 right 12 line 40",
         "",
         "wipe=on&left=9&right=12&line=40"},
        // The types and the line are kept with the wipe off, for when it is shown again.
        {{{"line", "5"}, {"right", "1"}, {"wipe", "off"}},
         "wipe 0 left 7 right 1 line 5",
         "",
         "right=1&line=5"},
        {{{"line", "95"}, {"left", "7"}}, "wipe 0 left 7 right 8 line 95", "", "line=95"},
        {{{"wipe", "1"},
          {"wipe", "On"},
          {"left", "0"},
          {"right", "13"},
          {"line", "4"},
          {"line", "96"},
          {"line", "50.5"}},
         "wipe 0 left 7 right 8 line 50",
         "Address: wipe=1 ignored, wipe is off, on or pairs\n"
         "Address: wipe=On ignored, wipe is off, on or pairs\n"
         "Address: left=0 ignored, left is 1 to 12\n"
         "Address: right=13 ignored, right is 1 to 12\n"
         "Address: line=4 ignored, line is 5 to 95\n"
         "Address: line=96 ignored, line is 5 to 95\n"
         "Address: line=50.5 ignored, line is 5 to 95\n",
         ""},
    };
    for (const Case& c : cases) {
        Applied a = applyAll(c.pairs);
        const std::string query = addressQuery(a.state, a.clock);
        EXPECT_EQ(wipeOf(a), c.wipe) << query;
        EXPECT_EQ(a.lines, c.lines) << query;
        EXPECT_EQ(query, c.query);
    }
}

}  // namespace
