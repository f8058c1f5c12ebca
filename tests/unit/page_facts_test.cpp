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
              "{\"name\":\"mesh\",\"first\":0,\"count\":3,"
              "\"words\":[\"quad\",\"cube\",\"sphere\"],\"range\":\"quad, cube or sphere\"},"
              "{\"name\":\"material\",\"first\":0,\"count\":2,\"words\":[\"one\",\"table\"],"
              "\"range\":\"one or table\"},"
              "{\"name\":\"light0\",\"first\":0,\"count\":6,\"words\":[],\"range\":\"0 to 5\"},"
              "{\"name\":\"theme\",\"first\":0,\"count\":5,\"words\":[],\"range\":\"0 to 4\"},"
              "{\"name\":\"wipe\",\"first\":0,\"count\":3,"
              "\"words\":[\"off\",\"on\",\"pairs\"],\"range\":\"off, on or pairs\"},"
              "{\"name\":\"left\",\"first\":1,\"count\":12,\"words\":[],\"range\":\"1 to 12\"},"
              "{\"name\":\"right\",\"first\":1,\"count\":12,\"words\":[],\"range\":\"1 to 12\"},"
              "{\"name\":\"line\",\"first\":5,\"count\":91,\"words\":[],\"range\":\"5 to 95\"}],"
              "\"outcomes\":{\"nothing\":0,\"rebuilt\":1,\"failed\":2,\"started\":3},"
              "\"verdicts\":{\"nextStep\":0,\"draws\":1,\"dropped\":2,\"again\":3},"
              "\"typeNames\":{\"7\":\"Phong\",\"8\":\"Blinn-Phong\"}}");
}

// The picker's list: a quote, a backslash and a line break in a file's texts stay JSON.
TEST(PageFacts, ExercisesAreTheJsonThePickerParses)
{
    Exercise plain{};
    plain.name = "01-a.json";
    plain.title = "A";
    plain.goal = "Goal.";
    plain.hints = {"One.", "Two."};
    Exercise awkward = plain;
    awkward.name = "02-b.json";
    awkward.title = "Say \"half\"";
    awkward.goal = "A\\B\nC";
    awkward.hints = {"x"};
    EXPECT_EQ(exercisesJson({}), "[]");
    EXPECT_EQ(exercisesJson({plain, awkward}),
              "[{\"name\":\"01-a.json\",\"title\":\"A\",\"goal\":\"Goal.\","
              "\"hints\":[\"One.\",\"Two.\"]},"
              "{\"name\":\"02-b.json\",\"title\":\"Say \\\"half\\\"\",\"goal\":\"A\\\\B\\nC\","
              "\"hints\":[\"x\"]}]");
}

// The last value of each parameter is taken, and the one past it is refused with the
// range the facts give.
TEST(PageFacts, RangesAreThoseTheAddressTakes)
{
    for (const AddressParameter& p : addressParameters()) {
        SCOPED_TRACE(p.name);
        const int last = p.first + p.count - 1;
        const std::string lastValue = p.words ? p.words[last - p.first] : std::to_string(last);
        const std::string pastValue = p.words ? "other" : std::to_string(last + 1);

        ControlState state = startControls();
        ClockPin clock{false, 0};
        std::ostringstream out;
        applyAddressParameter(state, clock, p.name, lastValue, out);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(addressValue(state, p), last);

        applyAddressParameter(state, clock, p.name, pastValue, out);
        EXPECT_EQ(out.str(), "Address: " + std::string(p.name) + "=" + pastValue + " ignored, " +
                                 p.name + " is " + p.range + "\n");
        EXPECT_EQ(addressValue(state, p), last);
    }
}

}  // namespace

// The panel's table as the page parses it: one whole entry of each kind of form, in order.
TEST(PageFacts, ValueTableIsTheJsonThePanelParses)
{
    const std::string json = valueTableJson();
    const char* const entries[] = {
        "[{\"name\":\"light0.on\",\"group\":\"Light 0\",\"label\":\"on\",\"field\":\"on\","
        "\"uniform\":\"\",\"kind\":\"toggle\",\"min\":0,\"max\":1,\"step\":1,\"unit\":\"\","
        "\"help\":\"Off, the light adds nothing to any lit type\",\"words\":[]}",
        "{\"name\":\"light0\",\"group\":\"Light 0\",\"label\":\"light type\",\"field\":"
        "\"type\",\"uniform\":\"light[0].type\",\"kind\":\"choice\",\"min\":0,\"max\":5,"
        "\"step\":1,\"unit\":\"\",\"help\":\"How the light reaches a surface: from a "
        "direction, a point, or a cone\",\"words\":[\"off\",\"directional\",\"point\","
        "\"hard spot\",\"attenuated point\",\"soft spot\"]}",
        "{\"name\":\"light3.atn_lin\",\"group\":\"Light 3\",\"label\":\"linear attenuation\","
        "\"field\":\"atn_lin\",\"uniform\":\"light[3].atn_lin\",\"kind\":\"number\",\"min\":0,"
        "\"max\":1,\"step\":0.001,\"unit\":\"per unit\"",
        "{\"name\":\"light6.cutOff\",\"group\":\"Light 6\",\"label\":\"inner half-angle\","
        "\"field\":\"cutOff\",\"uniform\":\"light[6].cutOff\",\"kind\":\"coneAngle\","
        "\"min\":0,\"max\":90,\"step\":0.5,\"unit\":\"degrees\"",
        "{\"name\":\"material.shinyNess\",\"group\":\"Material\",\"label\":\"shininess\","
        "\"field\":\"shinyNess\",\"uniform\":\"material.shinyNess\",\"kind\":\"powerOfTwo\","
        "\"min\":2,\"max\":256",
        "{\"name\":\"table9.shinyNess\",\"group\":\"Table 9\",\"label\":\"shininess\","
        "\"field\":\"shinyNess\",\"uniform\":\"material.shinyNess\",\"kind\":\"exponent\","
        "\"min\":1,\"max\":256",
        "{\"name\":\"specularShinyness\",\"group\":\"Echoes\",\"label\":\"specular "
        "exponent\",\"field\":\"specularShinyness\",\"uniform\":\"\",\"kind\":\"readOnly\","
        "\"min\":2,\"max\":256,\"step\":0,\"unit\":\"\",\"help\":\"Shift, Ctrl and the "
        "wheel: the fixed material's exponent\",\"words\":[]}]",
    };
    size_t at = 0;
    for (const char* entry : entries) {
        size_t found = json.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry;
        at = found + 1;
    }
    EXPECT_EQ(json.rfind(']'), json.size() - 1);
    EXPECT_EQ(json.find("[{"), 0u);
}
