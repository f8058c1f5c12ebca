// The facts the page's script reads instead of copies: the exact text it parses, and the
// ranges in it being the ones the address really takes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/address.h"
#include "app/page_facts.h"

namespace {

TEST(PageFacts, AreTheJsonThePageParses)
{
    EXPECT_EQ(pageFactsJson(),
              "{\"shaderPair\":{\"vertex\":\"Quorvalight_Multiple_Lights_Shader.vs\","
              "\"fragment\":\"Quorvalight_Multiple_Lights_Shader.fs\"},\"parameters\":["
              "{\"name\":\"type\",\"first\":1,\"count\":12,\"words\":[],\"range\":\"1 to 12\"},"
              "{\"name\":\"mesh\",\"first\":0,\"count\":2,\"words\":[\"quad\",\"cube\"],"
              "\"range\":\"quad or cube\"},"
              "{\"name\":\"material\",\"first\":0,\"count\":2,\"words\":[\"one\",\"table\"],"
              "\"range\":\"one or table\"},"
              "{\"name\":\"light0\",\"first\":0,\"count\":6,\"words\":[],\"range\":\"0 to 5\"},"
              "{\"name\":\"theme\",\"first\":0,\"count\":5,\"words\":[],\"range\":\"0 to 4\"},"
              "{\"name\":\"wipe\",\"first\":0,\"count\":2,\"words\":[\"off\",\"on\"],"
              "\"range\":\"off or on\"},"
              "{\"name\":\"left\",\"first\":1,\"count\":12,\"words\":[],\"range\":\"1 to 12\"},"
              "{\"name\":\"right\",\"first\":1,\"count\":12,\"words\":[],\"range\":\"1 to 12\"},"
              "{\"name\":\"line\",\"first\":5,\"count\":91,\"words\":[],\"range\":\"5 to 95\"}]}");
}

// The last value of each parameter is taken, and the one past it is refused with the
// range the facts give.
TEST(PageFacts, RangesAreThoseTheAddressTakes)
{
    for (const AddressParameter& p : addressParameters) {
        SCOPED_TRACE(p.name);
        const int last = p.first + p.count - 1;
        const std::string lastValue = p.names[0] ? p.names[last - p.first] : std::to_string(last);
        const std::string pastValue = p.names[0] ? "other" : std::to_string(last + 1);

        ControlState state = startControls();
        ClockPin clock{false, 0};
        std::ostringstream out;
        applyAddressParameter(state, clock, p.name, lastValue, out);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(state.*p.field, last);

        applyAddressParameter(state, clock, p.name, pastValue, out);
        EXPECT_EQ(out.str(), "Address: " + std::string(p.name) + "=" + pastValue + " ignored, " +
                                 p.name + " is " + p.range + "\n");
        EXPECT_EQ(state.*p.field, last);
    }
}

}  // namespace
