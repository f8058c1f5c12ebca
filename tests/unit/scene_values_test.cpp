// The table of adjustable values without a GL context: its names, its text forms and ranges,
// and the address that carries the changed values, with the console line of each refusal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "app/address.h"
#include "app/scene_values.h"

#include <GLFW/glfw3.h>

namespace {

struct Targets {
    ControlState controls = startControls();
    FrameResources scene = startScene();
    ValueTargets of() { return {controls, scene}; }

    static FrameResources startScene()
    {
        FrameResources s{};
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
    EXPECT_EQ(findAdjustableValue("light0.position"), nullptr);
    EXPECT_EQ(findAdjustableValue("light6.position")->kind, ValueKind::readOnly);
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

TEST(SceneValues, TheTypeFieldIsTheTypeRSteps)
{
    // While the wipe shows, the field reads and sets the side last touched, as R does; the
    // hidden rendering type stays where it was.
    struct Case {
        int wipe, side;
        int ControlState::*shown;
    } cases[] = {
        {0, wipeLeftSide, &ControlState::renderingType},
        {0, wipeRightSide, &ControlState::renderingType},
        {1, wipeLeftSide, &ControlState::wipeLeftType},
        {1, wipeRightSide, &ControlState::wipeRightType},
    };
    const AdjustableValue& type = *findAdjustableValue("type");
    for (const Case& c : cases) {
        SCOPED_TRACE("wipe " + std::to_string(c.wipe) + ", side " + std::to_string(c.side));
        Targets t;
        t.controls.wipeToggle = c.wipe;
        t.controls.wipeSide = c.side;
        t.controls.renderingType = 3;
        t.controls.wipeLeftType = 7;
        t.controls.wipeRightType = 8;
        const ControlState before = t.controls;
        EXPECT_EQ(valueText(type, t.of()), std::to_string(before.*c.shown));
        ASSERT_TRUE(setValueText(type, t.of(), "11"));
        EXPECT_EQ(t.controls.*c.shown, 11);
        const std::array<int ControlState::*, 3> types = {&ControlState::renderingType,
                                                          &ControlState::wipeLeftType,
                                                          &ControlState::wipeRightType};
        for (int ControlState::*other : types) {
            if (other != c.shown) {
                EXPECT_EQ(t.controls.*other, before.*other);
            }
        }
    }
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

TEST(SceneValues, ResetPutsBackTheValuesButNotTheLearnersPlaceNorTheEchoes)
{
    // Where the keys put the learner: reset leaves it.
    const char* const place[][2] = {
        {"type", "9"}, {"mesh", "cube"}, {"material", "table"}, {"theme", "3"}, {"light0", "point"},
    };
    const char* const values[][2] = {
        {"light3.diffuse", "1,0,0"}, {"light0.atn_lin", "0.5"},   {"light4.solo", "on"},
        {"light1.on", "off"},        {"table2.ambient", "0,0,1"}, {"material.shinyNess", "128"},
        {"light6.cutOff", "20"},     {"light2.type", "point"},
    };
    Targets t;
    for (const auto& c : place)
        ASSERT_TRUE(setValueText(*findAdjustableValue(c[0]), t.of(), c[1])) << c[0];
    for (const auto& c : values)
        ASSERT_TRUE(setValueText(*findAdjustableValue(c[0]), t.of(), c[1])) << c[0];
    t.controls.ambientIntensity = 0.7f;
    t.controls.wipeToggle = wipeOfTypes;
    resetValues(t.controls, t.scene);

    // The start with only the learner's place set, both with the theme's colours written as
    // the next upload writes them.
    Targets expected;
    for (const auto& c : place)
        ASSERT_TRUE(setValueText(*findAdjustableValue(c[0]), expected.of(), c[1])) << c[0];
    // With the wipe, as reset leaves it: the type field reads the side R steps.
    expected.controls.wipeToggle = wipeOfTypes;
    for (Targets* each : {&t, &expected})
        applyLightTheme(each->scene.sceneLights, each->scene.lightControls,
                        each->controls.backgroundIndex);
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i) {
        if (table[i].kind == ValueKind::readOnly)
            continue;
        EXPECT_EQ(valueText(table[i], t.of()), valueText(table[i], expected.of())) << table[i].name;
    }
    EXPECT_EQ(textOf(t, "light3.diffuse"), "0.1,0.1,0.1");  // theme 3's, not the hand colour
    EXPECT_EQ(t.controls.ambientIntensity, 0.7f);
    EXPECT_EQ(t.controls.wipeToggle, wipeOfTypes);
    EXPECT_EQ(t.controls.renderingType, 9);
    EXPECT_EQ(t.controls.specularShiny_log, 5);
}

TEST(SceneValues, ThePanelsShowTheLessonsWordsAndTheSlidersNumbers)
{
    Targets t;
    // Light 6 along a camera turned a hair off -z, as the frame puts it.
    t.scene.sceneLights[5].direction = {-0.0003890872f, 0, -0.99999994f};
    ASSERT_TRUE(setValueText(*findAdjustableValue("light3.position"), t.of(), "2.33,-0.001,-4"));
    struct Case {
        const char* name;
        const char* label;
        const char* uniform;
        const char* shown;
    } cases[] = {
        {"light6.direction", "direction", "light[6].direction", "0.00, 0.00, -1.00"},
        {"light6.cutOff", "inner half-angle", "light[6].cutOff", "12.5"},
        {"light6.outerCutOff", "outer half-angle", "light[6].outerCutOff", "17.5"},
        {"light4.atn_cnst", "constant attenuation", "light[4].atn_cnst", "1.00"},
        {"light4.atn_lin", "linear attenuation", "light[4].atn_lin", "0.090"},
        {"light4.atn_quad", "quadratic attenuation", "light[4].atn_quad", "0.032"},
        // On the slider's steps of 0.05, and no "-0.00".
        {"light3.position", "position", "light[3].position", "2.35, 0.00, -4.00"},
        {"light0.ambient", "ambient colour", "light[0].ambient", "1.00, 1.00, 1.00"},
        {"table1.specular", "specular colour", "material.specular", "0.32, 0.30, 0.30"},
        {"table3.shinyNess", "shininess", "material.shinyNess", "11.3"},
        {"material.shinyNess", "shininess", "material.shinyNess", "32"},
        {"light2.on", "on", "", "on"},
        {"light0", "light type", "light[0].type", "soft spot"},
        {"type", "rendering type", "renderingType", "1"},
        {"theme", "colour theme", "", "0"},
        {"ambientIntensity", "ambient intensity", "", "0.1"},
        {"specularShinyness", "specular exponent", "", "32"},
    };
    for (const Case& c : cases) {
        const AdjustableValue* e = findAdjustableValue(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_STREQ(e->label, c.label) << c.name;
        EXPECT_STREQ(e->uniform, c.uniform) << c.name;
        EXPECT_EQ(shownValueText(*e, t.of()), c.shown) << c.name;
    }
    // The address keeps the exact value.
    EXPECT_EQ(textOf(t, "light3.position"), "2.33,-0.001,-4");
}

TEST(SceneValues, ALightsGroupIsTitledByItsRoleAndItsKind)
{
    struct Case {
        const char* set[2];  // a value set first, or none
        const char* group;
        const char* title;
    } cases[] = {
        {{nullptr, nullptr}, "Light 0", "Light 0: the circling soft spot"},
        {{nullptr, nullptr}, "Light 1", "Light 1: the fixed directional light"},
        {{nullptr, nullptr}, "Light 4", "Light 4: a theme-coloured attenuated point"},
        {{nullptr, nullptr}, "Light 6", "Light 6: the camera's soft spot"},
        {{"light0", "off"}, "Light 0", "Light 0: the circling light, of type off"},
        {{"light1.type", "point"}, "Light 1", "Light 1: the fixed point light"},
        {{"light6.on", "off"}, "Light 6", "Light 6: the camera's soft spot, switched off"},
        {{nullptr, nullptr}, "Table 4", "Table 4"},
    };
    for (const Case& c : cases) {
        Targets t;
        if (c.set[0]) {
            ASSERT_TRUE(setValueText(*findAdjustableValue(c.set[0]), t.of(), c.set[1]));
        }
        EXPECT_EQ(groupTitle(c.group, t.of()), c.title);
    }
}

struct Opened {
    ControlState controls = startControls();
    ClockPin clock{false, 0};
    FrameResources scene = Targets::startScene();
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
        // Values each in range that together would make the shader divide by zero.
        {"light1.type=attenuated point", "",
         "Address: light1.type=attenuated point ignored, light1 would divide by zero: its "
         "atn_cnst is 0\n"},
        {"light2.type=directional", "",
         "Address: light2.type=directional ignored, light2 would divide by zero: its direction "
         "is 0,0,0\n"},
        {"light1.direction=0,0,0", "",
         "Address: light1.direction=0,0,0 ignored, light1 would divide by zero: its direction "
         "is 0,0,0\n"},
        {"light6.cutOff=17.5", "",
         "Address: light6.cutOff=17.5 ignored, light6 would divide by zero: its cutOff and "
         "outerCutOff are equal\n"},
        {"light2.atn_cnst=0&light2.atn_lin=0&light2.atn_quad=0",
         "light2.atn_lin=0&light2.atn_quad=0",
         "Address: light2.atn_cnst=0 ignored, light2.atn_cnst is 0.01 to 4\n"},
        // The hard spot has no soft edge to divide by; a point light no direction.
        {"light6.type=hard spot&light6.cutOff=17.5", "light6.type=hard spot&light6.cutOff=17.5",
         ""},
        // Light 0 is a soft spot again after a few presses of C.
        {"light0=3&light0.cutOff=17.5", "light0=3",
         "Address: light0.cutOff=17.5 ignored, light0 would divide by zero: its cutOff and "
         "outerCutOff are equal\n"},
        {"light2.direction=0,0,0&light3.direction=0,1,0", "light3.direction=0,1,0", ""},
        // A theme after a hand colour keeps the colour, and says so.
        {"light3.diffuse=0,1,0&theme=2", "theme=2&light3.diffuse=0,1,0",
         "Address: light3.diffuse=0,1,0 kept over theme=2, which comes after it\n"},
        {"light2.specular=1,1,1&light5.ambient=0,0,0&theme=4",
         "theme=4&light2.specular=1,1,1&light5.ambient=0,0,0",
         "Address: light2.specular=1,1,1 kept over theme=4, which comes after it\n"
         "Address: light5.ambient=0,0,0 kept over theme=4, which comes after it\n"},
        {"light3.diffuse=0,1,0&theme=9", "light3.diffuse=0,1,0",
         "Address: theme=9 ignored, theme is 0 to 4\n"},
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
    EXPECT_FLOAT_EQ(c.attenuation[20], 1.0f / (1 + 0.9f + 3.2f));  // 10 units
    EXPECT_FLOAT_EQ(c.objectDistances[0], std::sqrt(16.0f + 4 + 144));
    setValueText(*findAdjustableValue("light4.atn_quad"), t.of(), "0");
    lightCurves(t.of(), 4, {0, 0, 0}, c);
    EXPECT_FLOAT_EQ(c.attenuation[20], 1.0f / 1.9f);
    EXPECT_EQ(c.objectDistances[0], 0.0f);

    // Light 6's soft spot: full light to 12.5 degrees, none from 17.5, the curve to 45 in
    // half degrees whatever the angles, and its words the sliders' angles.
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    const float degreesPerSample = 0.5f;
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float degrees = degreesPerSample * static_cast<float>(i);
        SCOPED_TRACE(degrees);
        if (degrees <= 12.5f) {
            EXPECT_EQ(c.falloff[i], 1.0f);
        } else if (degrees >= 17.5f) {
            EXPECT_EQ(c.falloff[i], 0.0f);
        } else {
            EXPECT_TRUE(c.falloff[i] > 0 && c.falloff[i] < 1);
        }
    }
    EXPECT_STREQ(c.coneCaption, "Light across the cone, 0 to 45 degrees off its axis: full to "
                                "12.5, dark from 17.5 degrees");
    EXPECT_EQ(std::string(c.attenuationCaption)
                  .rfind("Attenuation over 0 to 50 units: 1 at 0, "
                         "0.444 at 5, 0.196 at 10, 0.043 at 25, "
                         "0.012 at 50; the ten objects at ",
                         0),
              0u)
        << c.attenuationCaption;
    // A narrower cone is a narrower curve over the same range.
    ASSERT_TRUE(setValueText(*findAdjustableValue("light6.outerCutOff"), t.of(), "14"));
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    EXPECT_EQ(c.falloff[28], 0.0f);  // 14 degrees
    EXPECT_GT(c.falloff[27], 0.0f);
    ASSERT_TRUE(setValueText(*findAdjustableValue("light6.outerCutOff"), t.of(), "17.5"));
    // A hard spot cuts at the inner angle.
    setValueText(*findAdjustableValue("light6.type"), t.of(), "hard spot");
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float degrees = degreesPerSample * static_cast<float>(i);
        EXPECT_EQ(c.falloff[i], degrees <= 12.5f ? 1.0f : 0.0f) << degrees;
    }
    EXPECT_STREQ(c.coneCaption, "Light across the cone, 0 to 45 degrees off its axis: full to "
                                "12.5 degrees, dark past it");
}

}  // namespace

namespace {

TEST(SceneValues, NumbersAreClampedToTheRangeOrRefusedUntouched)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        const char* name;
        double numbers[3];
        ValueSet set;
        const char* readBack;
        const char* why;  // the refusal's words; none for a value set
    } cases[] = {
        {"theme", {5}, ValueSet::clamped, "4", ""},
        {"theme", {-1e9}, ValueSet::clamped, "0", ""},
        {"theme", {3}, ValueSet::taken, "3", ""},
        {"type", {7.6}, ValueSet::clamped, "8", ""},
        {"light1.type", {-3}, ValueSet::clamped, "off", ""},
        {"material.shinyNess", {1e12}, ValueSet::clamped, "256", ""},
        {"material.shinyNess", {100}, ValueSet::clamped, "128", ""},
        {"material.shinyNess", {64}, ValueSet::taken, "64", ""},
        {"table4.shinyNess", {0}, ValueSet::clamped, "1", ""},
        {"light3.diffuse", {inf, -inf, 0.5}, ValueSet::clamped, "1,0,0.5", ""},
        {"light3.diffuse",
         {0.5, nan, 0.5},
         ValueSet::refused,
         "0.8,0.8,0.8",
         "light3.diffuse is three numbers 0 to 1"},
        {"light0.cutOff", {-40}, ValueSet::clamped, "0", ""},
        {"light0.atn_cnst", {-2}, ValueSet::clamped, "0.01", ""},
        {"light5.on", {0}, ValueSet::taken, "off", ""},
        {"ambientIntensity", {0.5}, ValueSet::refused, "0.1", "ambientIntensity is read only"},
        {"light1.direction",
         {0, 0, 0},
         ValueSet::refused,
         "0,-1,0",
         "light1 would divide by zero: its direction is 0,0,0"},
        {"light6.outerCutOff",
         {12.5},
         ValueSet::refused,
         "17.5",
         "light6 would divide by zero: its cutOff and outerCutOff are equal"},
        {"light0", {5}, ValueSet::taken, "soft spot", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Targets t;
        const AdjustableValue* e = findAdjustableValue(c.name);
        ASSERT_NE(e, nullptr);
        std::string why;
        EXPECT_EQ(setValueNumbers(*e, t.of(), c.numbers, &why), c.set);
        EXPECT_EQ(valueText(*e, t.of()), c.readBack);
        EXPECT_EQ(why, c.why);
    }
}

TEST(SceneValues, NoValueInRangeLeavesALightDividingByZero)
{
    // Every entry at its ends and its middle, one at a time from any state the earlier ones
    // left: no light ever has a fault the shader would divide by.
    Targets t;
    const AdjustableValue* table = adjustableValues();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < adjustableValueCount; ++i) {
            const AdjustableValue& e = table[i];
            for (double v : {static_cast<double>(e.min), static_cast<double>(e.max),
                             (static_cast<double>(e.min) + e.max) / 2}) {
                const double numbers[3] = {v, round == 1 ? 0.0 : v, v};
                setValueNumbers(e, t.of(), numbers);
                // Key C steps light 0 through every kind from there.
                for (int press = 0; press < 6; ++press) {
                    handleKey(t.controls, GLFW_KEY_C, GLFW_PRESS);
                    for (int n = 0; n < lightCount; ++n) {
                        const char* fault = lightDivisionFault(t.of(), n);
                        ASSERT_EQ(fault, nullptr)
                            << e.name << "=" << v << ", light 0's type "
                            << t.controls.selectedLightType << ": light" << n << " " << fault;
                    }
                }
            }
        }
}

TEST(SceneValues, FieldsALightsKindDoesNotUseSayWhy)
{
    struct Case {
        const char* movingLightKind;
        const char* name;
        const char* reason;  // "" when the field counts
    } cases[] = {
        {"soft spot", "light0.outerCutOff", ""},
        {"soft spot", "light0.atn_quad", ""},
        {"hard spot", "light0.outerCutOff", "A hard spot's edge is at cutOff alone"},
        {"hard spot", "light0.cutOff", ""},
        {"hard spot", "light0.atn_cnst",
         "Only an attenuated point and a soft spot fade with distance"},
        {"point", "light0.cutOff", "Only the spots have a cone"},
        {"off", "light0.diffuse", "An off light adds nothing: none of its values counts"},
        {"off", "light0.on", ""},
        {"directional", "light1.position", "A directional light has no place, only a direction"},
        {"directional", "light1.direction", ""},
        {"directional", "light2.direction", "A point light shines every way: it has no direction"},
        {"directional", "light2.position", ""},
        {"directional", "type", ""},
    };
    for (const Case& c : cases) {
        Targets t;
        ASSERT_TRUE(setValueText(*findAdjustableValue("light0"), t.of(), c.movingLightKind));
        const char* reason = unusedFieldReason(*findAdjustableValue(c.name), t.of());
        EXPECT_EQ(std::string(reason ? reason : ""), c.reason)
            << c.movingLightKind << " " << c.name;
    }
}

TEST(SceneValues, CurvesShowWhatTheShaderComputesWithALineWhereItSurprises)
{
    Targets t;
    LightCurves c;
    // An inner angle wider than the outer: dark on the axis, lit past the edge, as the
    // shader's clamp((theta - outer) / (inner - outer)) has it.
    ASSERT_TRUE(setValueText(*findAdjustableValue("light6.cutOff"), t.of(), "40"));
    ASSERT_TRUE(setValueText(*findAdjustableValue("light6.outerCutOff"), t.of(), "20"));
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    EXPECT_EQ(c.falloff[0], 0.0f);
    EXPECT_EQ(c.falloff[LightCurves::falloffSamples - 1], 1.0f);
    EXPECT_STREQ(c.coneCaption, "Light across the cone, 0 to 45 degrees off its axis: dark to "
                                "20.0, full from 40.0 degrees");
    ASSERT_NE(c.coneWarning, nullptr);
    EXPECT_STREQ(c.coneWarning, "The inner angle is wider than the outer: the cone is turned "
                                "inside out, dark on its axis and lit past its edge");
    EXPECT_EQ(c.attenuationWarning, nullptr);

    // A point light has no cone and an unattenuated one no fall-off: both curves stay at 1.
    ASSERT_TRUE(setValueText(*findAdjustableValue("light6.type"), t.of(), "point"));
    lightCurves(t.of(), 6, {0, 0, 0}, c);
    for (float v : c.falloff)
        EXPECT_EQ(v, 1.0f);
    for (float v : c.attenuation)
        EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(c.coneWarning, nullptr);
    EXPECT_STREQ(c.coneCaption, "Light across the cone, 0 to 45 degrees off its axis: no cone, "
                                "full light at every angle");

    // A denominator no setter allows, as a record may hold one: the curve is the shader's,
    // negative, and the line says why.
    t.scene.sceneLights[3].atn_cnst = -2;
    t.scene.sceneLights[3].atn_lin = 0;
    t.scene.sceneLights[3].atn_quad = 0;
    lightCurves(t.of(), 4, {0, 0, 0}, c);
    EXPECT_EQ(c.attenuation[0], -0.5f);
    EXPECT_EQ(
        std::string(c.attenuationCaption).rfind("Attenuation over 0 to 50 units: -0.5 at 0, ", 0),
        0u)
        << c.attenuationCaption;
    ASSERT_NE(c.attenuationWarning, nullptr);
    EXPECT_STREQ(c.attenuationWarning, "c + l d + q d d falls to 0 or below here: the shader "
                                       "divides by it, and the light is infinite or negative");
}

}  // namespace
