// The table of adjustable values without a GL context: its names, its text forms and ranges,
// and the address that carries the changed values, with the console line of each refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "app/address.h"
#include "app/scene_values.h"

namespace {

// Owns one set of controls and one scene at their start values. The ValueTargets from of() refers
// to these two members, so what is set through it shows up in them, and it must not outlive the
// Targets it came from.
struct Targets {
    ControlState controls = startControls();
    Scene scene = startScene();
    ValueTargets of() { return {controls, scene}; }

    static Scene startScene()
    {
        // The scene is zeroed first and resetSceneValues then fills in the adjustable values, so
        // no field is read uninitialised.
        Scene s{};
        resetSceneValues(s);
        return s;
    }
};

// An unknown name gives a readable text instead of a null dereference, so a missing entry fails
// its own row and the other rows still run.
std::string textOf(Targets& t, const char* name)
{
    const AdjustableValue* e = findAdjustableValue(name);
    return e ? valueText(*e, t.of()) : "(no entry " + std::string(name) + ")";
}

TEST(SceneValues, EveryEntryHasAUniqueShortNameAGroupAndHelp)
{
    const AdjustableValue* table = adjustableValues();
    std::set<std::string> names;
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "twice";
        EXPECT_GT(std::string(e.group).size(), 0u);
        EXPECT_GT(std::string(e.help).size(), 10u);
        EXPECT_LE(e.min, e.max);
        ASSERT_NE(e.locate, nullptr);
    }
    // The table ends where it should: no entry left empty by the build.
    EXPECT_EQ(std::string(table[adjustableValueCount - 1].name), "specularShinyness");
    // The lights do not all have the same entries: light 0 has no position in the table, while
    // light 6 has one that can be read but not set.
    EXPECT_EQ(findAdjustableValue("light0.position"), nullptr);
    EXPECT_EQ(findAdjustableValue("light6.position")->kind, ValueKind::shown);
}

// Numbers are written as short decimals: the float nearest 0.09 is about 0.0900000036, yet its
// text is "0.09". Choices read as their word and switches as on or off, while type and theme stay
// plain numbers.
TEST(SceneValues, StartTextsAreTheLessonsValues)
{
    Targets t;
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"light0.ambient", "1,1,1"},
        {"light0", "soft spot"},
        {"light0.cutOff", "12.5"},
        {"light0.outerCutOff", "17.5"},
        {"light1.direction", "0,-1,0"},
        {"light1.type", "directional"},
        {"light3.position", "2.3,-3.3,-4"},
        {"light4.atn_lin", "0.09"},
        {"light4.atn_quad", "0.032"},
        {"light6.on", "on"},
        {"light6.solo", "off"},
        {"material.diffuse", "0.99631304,0.49860096,0.31226495"},
        {"material.shinyNess", "32"},
        {"table3.shinyNess", "11.3"},
        {"table1.specular", "0.316228,0.3,0.3"},
        {"type", "1"},
        {"mesh", "quad"},
        {"material", "one"},
        {"theme", "0"},
        {"ambientIntensity", "0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(t, c.name), c.text) << c.name;
}

TEST(SceneValues, TextSetsTheStateOrIsRefusedUntouched)
{
    // A refused row reads back the start text, since nothing may be written before the whole text
    // has passed. So "1,2,0" must not leave its valid first component behind, and 100 is refused
    // as an exponent although it lies within 2 to 256, because it is no power of two.
    struct Case {
        const char* name;
        const char* text;
        bool taken;
        const char* readBack;  // the text afterwards
    } cases[] = {
        {"light3.diffuse", "1,0.5,0", true, "1,0.5,0"},
        {"light3.diffuse", "1,0.5", false, "0.8,0.8,0.8"},
        {"light3.diffuse", "1,0.5,0,0", false, "0.8,0.8,0.8"},
        {"light3.diffuse", "1,2,0", false, "0.8,0.8,0.8"},
        {"light3.diffuse", "1e0,0,0", false, "0.8,0.8,0.8"},
        {"light2.position", "-20,0.05,20", true, "-20,0.05,20"},
        {"light2.atn_quad", "0.5", true, "0.5"},
        {"light2.atn_quad", "-0.1", false, "0.032"},
        {"light2.atn_quad", " 0.1", false, "0.032"},
        {"light2.atn_quad", ".", false, "0.032"},
        {"light6.cutOff", "20", true, "20"},
        {"light6.cutOff", "91", false, "12.5"},
        {"light1.type", "point", true, "point"},
        {"light1.type", "2", false, "directional"},
        {"type", "12", true, "12"},
        {"type", "13", false, "1"},
        {"type", "7.5", false, "1"},
        {"mesh", "cube", true, "cube"},
        {"light5.on", "off", true, "off"},
        {"light5.on", "0", false, "on"},
        {"material.shinyNess", "256", true, "256"},
        {"material.shinyNess", "100", false, "32"},
        {"table9.shinyNess", "40", true, "40"},
        {"light6.position", "1,1,1", false, "0,0,0"},
        {"diffuseIntensity", "0.5", false, "1"},
    };
    for (const Case& c : cases) {
        // Every row starts from new state. Otherwise the 0.5 taken for light2.atn_quad would still
        // be there when the next row expects 0.032.
        Targets t;
        const AdjustableValue* e = findAdjustableValue(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(setValueText(*e, t.of(), c.text), c.taken) << c.name << "=" << c.text;
        EXPECT_EQ(valueText(*e, t.of()), c.readBack) << c.name << "=" << c.text;
    }
    // The exponent goes where the scroll puts it, log and value together.
    Targets t;
    // 4 is 2 to the power 2. The log and the value are separate fields, so setting the text has to
    // update both or they would disagree.
    setValueText(*findAdjustableValue("material.shinyNess"), t.of(), "4");
    EXPECT_EQ(t.controls.specularShiny_log, 2);
    EXPECT_EQ(t.controls.specularShinyness, 4.0f);
    setValueText(*findAdjustableValue("table9.shinyNess"), t.of(), "40");
    EXPECT_EQ(t.scene.materials.table[9].shinyNess.z, 40.0f);
}

TEST(SceneValues, SoloIsOneLightAtATime)
{
    // Solo is held as a single light number, not as a switch per light. Turning light 4's on
    // therefore takes it from light 2 with no separate step to clear it.
    Targets t;
    const AdjustableValue& solo2 = *findAdjustableValue("light2.solo");
    const AdjustableValue& solo4 = *findAdjustableValue("light4.solo");
    setValueText(solo2, t.of(), "on");
    setValueText(solo4, t.of(), "on");
    EXPECT_EQ(valueText(solo2, t.of()), "off");
    EXPECT_EQ(valueText(solo4, t.of()), "on");
    for (int n = 0; n < lightCount; ++n)
        EXPECT_EQ(lightShines(t.scene.lightControls, n), n == 4) << n;
    // Releasing another light's solo leaves this one.
    setValueText(solo2, t.of(), "off");
    EXPECT_EQ(t.scene.lightControls.solo, 4);
    // With the solo released by the light that holds it, the separate on switches decide again, so
    // only light 1 stays dark.
    setValueText(solo4, t.of(), "off");
    t.scene.lightControls.on[1] = false;
    for (int n = 0; n < lightCount; ++n)
        EXPECT_EQ(lightShines(t.scene.lightControls, n), n != 1) << n;
}

TEST(SceneValues, ResetPutsBackTheStartButNotTheEchoes)
{
    Targets t;
    const AdjustableValue* table = adjustableValues();
    // A second, untouched set gives the expected texts, so the start values need no copy here.
    Targets start;
    const char* const changes[][2] = {
        {"light3.diffuse", "1,0,0"},
        {"light0.atn_lin", "0.5"},
        {"light4.solo", "on"},
        {"light1.on", "off"},
        {"table2.ambient", "0,0,1"},
        {"material.shinyNess", "128"},
        {"type", "9"},
        {"theme", "3"},
        {"light0", "point"},
    };
    // A refused change would leave its value at the start, and the comparison after the reset
    // would then pass without proving anything, so each change must be taken.
    for (const auto& c : changes)
        ASSERT_TRUE(setValueText(*findAdjustableValue(c[0]), t.of(), c[1])) << c[0];
    // An echo is set directly in its field. 0.7 differs from the 0.1 it starts at, so a reset that
    // touched it would show.
    t.controls.ambientIntensity = 0.7f;
    resetValues(t.controls, t.scene);
    for (int i = 0; i < adjustableValueCount; ++i) {
        if (table[i].kind == ValueKind::shown)
            continue;
        EXPECT_EQ(valueText(table[i], t.of()), valueText(table[i], start.of())) << table[i].name;
    }
    EXPECT_EQ(t.controls.ambientIntensity, 0.7f);
    // The change to 128 made the log 7. The reset returns it to 5, matching the start exponent of
    // 32.
    EXPECT_EQ(t.controls.specularShiny_log, 5);
}

// The state as an opened address leaves it. The pairs are applied from left to right to start
// values, so a later pair can override an earlier one, and the refusal lines collect in lines.
// query() writes the resulting state back as an address.
struct Opened {
    ControlState controls = startControls();
    ClockPin clock{false, 0};
    Scene scene = Targets::startScene();
    std::string lines;

    explicit Opened(const std::string& query)
    {
        std::ostringstream out;
        std::istringstream pairs(query);
        std::string pair;
        while (std::getline(pairs, pair, '&')) {
            // Every pair needs its '='. Without one, npos + 1 wraps to 0 and the whole pair would
            // serve as both name and value.
            std::string::size_type eq = pair.find('=');
            applyAddressParameter(controls, clock, scene, pair.substr(0, eq), pair.substr(eq + 1),
                                  out);
        }
        lines = out.str();
    }
    std::string query() const { return addressQuery(controls, scene, clock); }
};

TEST(SceneValuesAddress, ChangedValuesRoundTripAndBadOnesAreIgnoredWithALine)
{
    // The written query has an order of its own, whatever the order of the input: light 2 comes
    // before light 3, and clock comes last. The theme has to come before the light colours,
    // because a theme applied after a hand-set colour would replace it when the address is opened
    // again.
    struct Case {
        const char* query;
        const char* written;  // the query the state gives back
        const char* lines;
    } cases[] = {
        {"", "", ""},
        {"light3.diffuse=1,0.5,0&light2.atn_quad=0.25",
         "light2.atn_quad=0.25&light3.diffuse=1,0.5,0", ""},
        // Values at their start are not written.
        {"light4.atn_lin=0.09&table0.shinyNess=76.8", "", ""},
        {"type=7&light6.cutOff=20&clock=1.5", "type=7&light6.cutOff=20&clock=1.5", ""},
        // A hand colour holds over the theme named before it.
        {"theme=1&light3.diffuse=0,1,0", "theme=1&light3.diffuse=0,1,0", ""},
        {"light5.solo=on&light1.on=off&material.shinyNess=2",
         "light1.on=off&light5.solo=on&material.shinyNess=2", ""},
        {"light3.atn_lin=7", "",
         "Address: light3.atn_lin=7 ignored, light3.atn_lin is 0 to 1 per unit\n"},
        {"light3.diffuse=1,0", "",
         "Address: light3.diffuse=1,0 ignored, light3.diffuse is three numbers 0 to 1\n"},
        {"light1.type=laser", "",
         "Address: light1.type=laser ignored, light1.type is off, directional, point, hard "
         "spot, attenuated point or soft spot\n"},
        {"light6.cutOff=1e1", "",
         "Address: light6.cutOff=1e1 ignored, light6.cutOff is 0 to 90 degrees\n"},
        {"light2.on=no", "", "Address: light2.on=no ignored, light2.on is on or off\n"},
        {"material.shinyNess=33", "",
         "Address: material.shinyNess=33 ignored, material.shinyNess is a power of two, 2 to "
         "256\n"},
        {"light6.position=1,1,1", "",
         "Address: light6.position=1,1,1 ignored, no such parameter\n"},
        {"type=13", "", "Address: type=13 ignored, type is 1 to 12\n"},
    };
    for (const Case& c : cases) {
        Opened o(c.query);
        EXPECT_EQ(o.lines, c.lines) << c.query;
        EXPECT_EQ(o.query(), c.written) << c.query;
        // What is written opens as the same state.
        EXPECT_EQ(Opened(o.query()).query(), o.query()) << c.query;
    }
}

TEST(SceneValuesAddress, EveryValueIsWrittenPlainlyAndShort)
{
    // Each settable entry at its most awkward values, all at once.
    Opened o("");
    const AdjustableValue* table = adjustableValues();
    ValueTargets t{o.controls, o.scene};
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        // Writing through the located place skips the parsing and range checks of setValueText, so
        // the floats can hold values that are awkward to print.
        ValuePlace p = e.locate(t, e.index);
        if (e.kind == ValueKind::colour || e.kind == ValueKind::vector ||
            e.kind == ValueKind::number)
            for (int c = 0; c < p.count; ++c)
                p.floats[c] = c == 0 ? e.min + 0.0000001f : c == 1 ? e.max - e.step / 3 : -0.0f;
    }
    std::string query = o.query();
    ASSERT_FALSE(query.empty());
    std::istringstream pairs(query);
    std::string pair;
    int count = 0;
    while (std::getline(pairs, pair, '&')) {
        ++count;
        std::string::size_type eq = pair.find('=');
        EXPECT_LE(pair.substr(0, eq).size(), 64u) << pair;
        EXPECT_LE(pair.substr(eq + 1).size(), 64u) << pair;
        // An exponent must not appear, because the reader refuses forms such as 1e0, and the
        // address would then not open as the state it was written from.
        EXPECT_EQ(pair.substr(eq + 1).find_first_of("eE+"), std::string::npos) << pair;
    }
    // The checks in the loop would also pass on a handful of pairs, so this makes sure that the
    // awkward values really were written.
    EXPECT_GT(count, 50);
    // Opening the text and writing it again must give the same text with no refusals. That covers
    // rounding too: a value rounded out of its range would be refused here.
    Opened again(query);
    EXPECT_EQ(again.lines, "");
    EXPECT_EQ(again.query(), query);
}

}  // namespace

namespace {

TEST(SceneValues, LightCurvesFollowTheTermsAndTheCone)
{
    Targets t;
    LightCurves c;
    // Light 4 at the start: 1 / (1 + 0.09 d + 0.032 d d); object 0 at the origin.
    lightCurves(t.of(), 4, {-4, 2, -12}, c);
    EXPECT_EQ(c.attenuation[0], 1.0f);
    // Sample 20 stands for 10 units, so samples are half a unit apart. The terms are 0.09 * 10 =
    // 0.9 and 0.032 * 100 = 3.2, which gives 1 / 5.1, about 0.196.
    EXPECT_FLOAT_EQ(c.attenuation[20], 1.0f / (1 + 0.9f + 3.2f));  // 10 units
    // The position passed in is the point from which the distances to the objects are measured:
    // (-4, 2, -12) is the square root of 164, about 12.8, from the origin.
    EXPECT_FLOAT_EQ(c.objectDistances[0], std::sqrt(16.0f + 4 + 144));
    setValueText(*findAdjustableValue("light4.atn_quad"), t.of(), "0");
    lightCurves(t.of(), 4, {0, 0, 0}, c);
    EXPECT_FLOAT_EQ(c.attenuation[20], 1.0f / 1.9f);
    EXPECT_EQ(c.objectDistances[0], 0.0f);

    // Light 6's soft spot: full light to 12.5 degrees, none from 17.5, the curve to 27.5.
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    EXPECT_FLOAT_EQ(c.widestDegrees, 27.5f);
    // The first sample is at 0 degrees and the last at the widest angle, so there is one step
    // fewer than there are samples.
    const float degreesPerSample = 27.5f / (LightCurves::falloffSamples - 1);
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float degrees = degreesPerSample * static_cast<float>(i);
        SCOPED_TRACE(degrees);
        // A tenth of a degree on either side of 12.5 and 17.5 is left unchecked, since rounding in
        // the angles may put a sample there on either side of the edge.
        if (degrees < 12.4f) {
            EXPECT_EQ(c.falloff[i], 1.0f);
        } else if (degrees > 17.6f) {
            EXPECT_EQ(c.falloff[i], 0.0f);
        } else if (degrees > 12.6f && degrees < 17.4f) {
            EXPECT_TRUE(c.falloff[i] > 0 && c.falloff[i] < 1);
        }
    }
    // A hard spot cuts at the inner angle.
    setValueText(*findAdjustableValue("light6.type"), t.of(), "hard spot");
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    // The same step per sample is used again, so this relies on the curve still reaching 27.5
    // degrees after the change of type. At 15 degrees the soft spot gave a value between 0 and 1,
    // and the hard spot must give 0.
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float degrees = degreesPerSample * static_cast<float>(i);
        if (degrees < 12.4f || degrees > 12.6f) {
            EXPECT_EQ(c.falloff[i], degrees < 12.5f ? 1.0f : 0.0f) << degrees;
        }
    }
}

}  // namespace
