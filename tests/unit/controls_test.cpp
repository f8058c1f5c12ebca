// Key and scroll handling over ControlState: the values each key sequence leaves, the
// scroll echoes byte for byte with their flushes, the limits, and the zoom. Every test
// works on a local copy; the program-wide controls are only read, before any test runs.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/control_state.h"

namespace {

std::string describe(const ControlState& c)
{
    std::ostringstream s;
    s.precision(9);
    s << "wireframeHeld " << c.wireframeHeld << " shiftHeld " << c.shiftHeld << " altHeld "
      << c.altHeld << " ctrlHeld " << c.ctrlHeld << " renderingType " << c.renderingType
      << " selectedLightType " << c.selectedLightType << " meshToggle " << c.meshToggle
      << " materialToggle " << c.materialToggle << " backgroundIndex " << c.backgroundIndex
      << " ambientIntensity " << c.ambientIntensity << " diffuseIntensity " << c.diffuseIntensity
      << " specularIntensity " << c.specularIntensity << " specularShinyness "
      << c.specularShinyness << " specularShiny_log " << c.specularShiny_log << " firstMouse "
      << c.firstMouse << " lastX " << c.lastX << " lastY " << c.lastY << " wipeToggle "
      << c.wipeToggle << " wipeLeftType " << c.wipeLeftType << " wipeRightType " << c.wipeRightType
      << " wipeLinePercent " << c.wipeLinePercent << " wipeSide " << c.wipeSide << " pictureAsked "
      << c.pictureAsked << " pauseAsked " << c.pauseAsked;
    return s.str();
}

ControlState expectedStart()
{
    ControlState s;
    s.wireframeHeld = s.shiftHeld = s.altHeld = s.ctrlHeld = false;
    s.renderingType = 1;
    s.selectedLightType = 5;
    s.meshToggle = s.materialToggle = s.backgroundIndex = 0;
    s.ambientIntensity = 0.1f;
    s.diffuseIntensity = 1.0f;
    s.specularIntensity = 0.5f;
    s.specularShinyness = 32;
    s.specularShiny_log = 5;
    s.firstMouse = true;
    s.lastX = 400;
    s.lastY = 300;
    s.wipeToggle = false;
    s.wipeLeftType = 7;
    s.wipeRightType = 8;
    s.wipeLinePercent = 50;
    s.wipeSide = 0;
    s.pictureAsked = false;
    s.pauseAsked = false;
    return s;
}

// A copy of the program-wide controls, taken before the first test runs and read by StartValues.
ControlState controlsAtMain;

// googletest calls an environment's SetUp once the run has started but ahead of the first test, so
// the copy shows what static initialization left and no test can have touched it.
class SnapshotAtMain : public testing::Environment {
public:
    void SetUp() override { controlsAtMain = controls; }
};
// Registration has to happen before RUN_ALL_TESTS, which a namespace-scope initializer ensures.
// googletest takes ownership of the object, so it must not be deleted here.
const testing::Environment* const snapshot = testing::AddGlobalTestEnvironment(new SnapshotAtMain);

// Checks the function that makes a start state and the program-wide object separately, since
// either could drift from the expected values alone.
TEST(ControlState, StartValues)
{
    EXPECT_EQ(describe(startControls()), describe(expectedStart()));
    EXPECT_EQ(describe(controlsAtMain), describe(expectedStart()));
}

using KeyEvent = std::pair<int, int>;  // key, action
const int press = GLFW_PRESS, release = GLFW_RELEASE, repeat = GLFW_REPEAT;

// Runs the events on a state (the start's unless given); every one but an Escape press
// returns false.
ControlState runKeys(const std::vector<KeyEvent>& events, ControlState s = startControls())
{
    for (const KeyEvent& e : events) {
        bool closes = handleKey(s, e.first, e.second);
        EXPECT_EQ(closes, e.first == GLFW_KEY_ESCAPE && e.second == press)
            << "key " << e.first << " action " << e.second;
    }
    return s;
}

// Each value the pass reads reaches its own field of the settings: the keys give every
// field a value no other has, so a field filled from the wrong member shows.
TEST(ControlState, FrameSettingsCarryWhatThePassReads)
{
    // Taps from the start state: ten of R take the type from 1 to 11, four of C take the light
    // from 5 through 0, 1 and 2 to 3, one of S gives mesh 1, and four of E give background 4.
    // Material is left at 0.
    std::vector<KeyEvent> keys;
    // The first entry names std::pair so that the list's element type can be deduced; the bare
    // braces after it take that type.
    for (auto [key, times] : {std::pair{GLFW_KEY_R, 10},
                              {GLFW_KEY_C, 4},
                              {GLFW_KEY_S, 1},
                              {GLFW_KEY_E, 4},
                              {GLFW_KEY_P, 1}})
        for (int i = 0; i < times; ++i)
            keys.insert(keys.end(), {{key, press}, {key, release}});
    // The tap of P in the loop ended in a release, so a last press without one is needed to leave
    // wireframe held.
    keys.push_back({GLFW_KEY_P, press});
    ControlState s = runKeys(keys);
    // The wheel moves the shininess, not a key, so it is set directly, to a value other than the
    // start's 32.
    s.specularShinyness = 128;

    const FrameSettings f = frameSettings(s);
    EXPECT_TRUE(f.wireframeHeld);
    EXPECT_EQ(f.renderingType, 11);
    EXPECT_EQ(f.selectedLightType, 3);
    EXPECT_EQ(f.meshToggle, 1);
    EXPECT_EQ(f.materialToggle, 0);
    EXPECT_EQ(f.backgroundIndex, 4);
    EXPECT_EQ(f.specularShinyness, 128.0f);
    // The other value of the flag, so that a setting stuck at true would fail.
    EXPECT_FALSE(frameSettings(runKeys({})).wireframeHeld);
}

// Each row walks one key past the end of its range to show the wrap: R goes from 12 back to 1, and
// C starts at 5, its last value, so its very first press gives 0.
TEST(Keys, StepKeysCycleThroughTheirRanges)
{
    // An alias: clang-format 14 and 19 space a member pointer declaration differently.
    using Field = int ControlState::*;
    struct Case {
        int key;
        Field member;
        std::vector<int> afterEachPress;
    };
    // clang-format off
    const Case cases[] = {
        {GLFW_KEY_R, &ControlState::renderingType, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}},
        {GLFW_KEY_C, &ControlState::selectedLightType, {0, 1, 2, 3, 4, 5, 0}},
        {GLFW_KEY_E, &ControlState::backgroundIndex, {1, 2, 3, 4, 0, 1}},
        {GLFW_KEY_S, &ControlState::meshToggle, {1, 0, 1}},
        {GLFW_KEY_M, &ControlState::materialToggle, {1, 0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One state takes all the presses of a row, since the wrap shows only when they add up.
        ControlState s = startControls();
        for (size_t i = 0; i < c.afterEachPress.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " press " << i + 1);
            EXPECT_FALSE(handleKey(s, c.key, press));
            EXPECT_FALSE(handleKey(s, c.key, release));
            // Built anew from the start state with just the one member changed, so a key that also
            // moves another field fails. The dot binds tighter than the pointer-to-member
            // operator, so c.member is read first and then applied to expected.
            ControlState expected = startControls();
            expected.*c.member = c.afterEachPress[i];
            EXPECT_EQ(describe(s), describe(expected));
        }
    }
}

// The sphere is chosen in the panel or the address; S from it goes to the cube, which stands
// where it stood, and then steps between the quad and the cube as always. The pass takes the
// sphere, and a mesh past the ends as the nearer end.
TEST(Keys, SFromTheSphereGoesToTheCubeThenBetweenQuadAndCube)
{
    ControlState s = startControls();
    s.meshToggle = 2;
    EXPECT_EQ(frameSettings(s).meshToggle, 2);
    std::vector<int> afterEachPress;
    for (int i = 0; i < 3; ++i) {
        handleKey(s, GLFW_KEY_S, press);
        handleKey(s, GLFW_KEY_S, release);
        afterEachPress.push_back(s.meshToggle);
    }
    EXPECT_EQ(afterEachPress, (std::vector<int>{1, 0, 1}));

    for (auto [stored, passed] : {std::pair{3, 2}, {-1, 0}}) {
        s.meshToggle = stored;
        EXPECT_EQ(frameSettings(s).meshToggle, passed) << stored;
    }
}

TEST(Keys, SequencesLeaveTheirState)
{
    using Edit = void (*)(ControlState&);
    struct Case {
        const char* name;
        std::vector<KeyEvent> events;
        Edit expected;          // applied to the start state
        Edit before = nullptr;  // applied to the start state before the events, if given
    };
    const int lShift = GLFW_KEY_LEFT_SHIFT, rShift = GLFW_KEY_RIGHT_SHIFT;
    const int lAlt = GLFW_KEY_LEFT_ALT, rAlt = GLFW_KEY_RIGHT_ALT;
    const int lCtrl = GLFW_KEY_LEFT_CONTROL, rCtrl = GLFW_KEY_RIGHT_CONTROL;
    const int R = GLFW_KEY_R, C = GLFW_KEY_C, E = GLFW_KEY_E, S = GLFW_KEY_S, M = GLFW_KEY_M;
    const int P = GLFW_KEY_P, Esc = GLFW_KEY_ESCAPE;
    const int F2 = GLFW_KEY_F2, F4 = GLFW_KEY_F4, F12 = GLFW_KEY_F12;
    const int lBracket = GLFW_KEY_LEFT_BRACKET, rBracket = GLFW_KEY_RIGHT_BRACKET;
    // clang-format off
    const Case cases[] = {
        // Held keys repeat; a value changes once.
        {"R held", {{R, press}, {R, repeat}, {R, repeat}, {R, repeat}, {R, release}},
         [](ControlState& s) { s.renderingType = 2; }},
        {"C held", {{C, press}, {C, repeat}, {C, repeat}},
         [](ControlState& s) { s.selectedLightType = 0; }},
        {"E held", {{E, press}, {E, repeat}, {E, repeat}},
         [](ControlState& s) { s.backgroundIndex = 1; }},
        {"S held", {{S, press}, {S, repeat}, {S, release}},
         [](ControlState& s) { s.meshToggle = 1; }},
        {"M held", {{M, press}, {M, repeat}, {M, release}},
         [](ControlState& s) { s.materialToggle = 1; }},
        {"repeats alone", {{R, repeat}, {C, repeat}, {E, repeat}, {S, repeat}, {M, repeat}},
         [](ControlState&) {}},
        {"releases alone", {{R, release}, {C, release}, {E, release}, {S, release}, {M, release}},
         [](ControlState&) {}},
        // P holds wireframe through its repeats.
        {"P pressed", {{P, press}}, [](ControlState& s) { s.wireframeHeld = true; }},
        {"P held", {{P, press}, {P, repeat}, {P, repeat}},
         [](ControlState& s) { s.wireframeHeld = true; }},
        {"P released", {{P, press}, {P, repeat}, {P, release}}, [](ControlState&) {}},
        {"P repeat alone", {{P, repeat}}, [](ControlState&) {}},
        {"P twice", {{P, press}, {P, release}, {P, press}},
         [](ControlState& s) { s.wireframeHeld = true; }},
        // Left and right share a flag: the last event of either decides.
        {"left Shift", {{lShift, press}}, [](ControlState& s) { s.shiftHeld = true; }},
        {"right Shift", {{rShift, press}, {rShift, repeat}},
         [](ControlState& s) { s.shiftHeld = true; }},
        {"Shift both, left up", {{lShift, press}, {rShift, press}, {lShift, release}},
         [](ControlState&) {}},
        {"Shift both, right up", {{rShift, press}, {lShift, press}, {rShift, release}},
         [](ControlState&) {}},
        {"Shift up, other down", {{lShift, press}, {lShift, release}, {rShift, press}},
         [](ControlState& s) { s.shiftHeld = true; }},
        {"left Alt", {{lAlt, press}}, [](ControlState& s) { s.altHeld = true; }},
        {"right Alt", {{rAlt, press}, {rAlt, repeat}}, [](ControlState& s) { s.altHeld = true; }},
        {"Alt both, left up", {{lAlt, press}, {rAlt, press}, {lAlt, release}},
         [](ControlState&) {}},
        {"Alt both, right up", {{rAlt, press}, {lAlt, press}, {rAlt, release}},
         [](ControlState&) {}},
        {"left Control", {{lCtrl, press}}, [](ControlState& s) { s.ctrlHeld = true; }},
        {"right Control", {{rCtrl, press}, {rCtrl, repeat}},
         [](ControlState& s) { s.ctrlHeld = true; }},
        {"Control both, left up", {{lCtrl, press}, {rCtrl, press}, {lCtrl, release}},
         [](ControlState&) {}},
        {"Control both, right up", {{rCtrl, press}, {lCtrl, press}, {rCtrl, release}},
         [](ControlState&) {}},
        {"all modifiers and P", {{lShift, press}, {rAlt, press}, {lCtrl, press}, {P, press}},
         [](ControlState& s) { s.shiftHeld = s.altHeld = s.ctrlHeld = s.wireframeHeld = true; }},
        {"each step key once", {{R, press}, {C, press}, {E, press}, {S, press}, {M, press}},
         [](ControlState& s) {
             s.renderingType = 2;
             s.selectedLightType = 0;
             s.backgroundIndex = 1;
             s.meshToggle = s.materialToggle = 1;
         }},
        {"F2 shows the wipe, once while held", {{F2, press}, {F2, repeat}, {F2, release}},
         [](ControlState& s) { s.wipeToggle = true; }},
        {"F2 again hides it", {{F2, press}, {F2, release}, {F2, press}}, [](ControlState&) {}},
        // F4 is the wipe of pairs: either key shows its kind in place of the other's.
        {"F4 shows the wipe of pairs, once while held", {{F4, press}, {F4, repeat}, {F4, release}},
         [](ControlState& s) { s.wipeToggle = 2; }},
        {"F4 again hides it", {{F4, press}, {F4, press}}, [](ControlState&) {}},
        {"F2 then F4, the pairs in place of the types", {{F2, press}, {F4, press}},
         [](ControlState& s) { s.wipeToggle = 2; }},
        {"F4 then F2, the types in place of the pairs", {{F4, press}, {F2, press}},
         [](ControlState& s) { s.wipeToggle = 1; }},
        // At one type for both sides, R steps the rendering type; [ and ] move its line.
        {"R and the line with the wipe of pairs",
         {{F4, press}, {R, press}, {lBracket, press}, {lBracket, press}},
         [](ControlState& s) { s.wipeToggle = 2; s.renderingType = 2; s.wipeLinePercent = 40; }},
        {"[ and ] move the line only while it shows",
         {{lBracket, press}, {rBracket, press}, {F2, press}, {lBracket, press},
          {lBracket, repeat}, {lBracket, release}, {lBracket, press}, {rBracket, press}},
         [](ControlState& s) { s.wipeToggle = true; s.wipeLinePercent = 45; }},
        {"the line stays where the wipe left it",
         {{F2, press}, {rBracket, press}, {F2, press}},
         [](ControlState& s) { s.wipeLinePercent = 55; }},
        // While the wipe shows, R steps the side last touched, never the hidden type.
        {"R steps the left side while the wipe shows",
         {{F2, press}, {R, press}, {R, release}, {R, press}},
         [](ControlState& s) { s.wipeToggle = true; s.wipeLeftType = 9; }},
        {"R steps the right side once it is touched, round from 12",
         {{F2, press}, {R, press}, {R, press}, {R, press}, {R, press}},
         [](ControlState& s) { s.wipeToggle = true; s.wipeSide = 1; s.wipeRightType = 1; },
         [](ControlState& s) { s.wipeSide = 1; s.wipeRightType = 9; }},
        {"R steps the rendering type again once the wipe is hidden",
         {{F2, press}, {R, press}, {F2, press}, {R, press}},
         [](ControlState& s) { s.wipeLeftType = 8; s.renderingType = 2; }},
        {"F12 asks for a picture, once while held", {{F12, press}, {F12, repeat}, {F12, release}},
         [](ControlState& s) { s.pictureAsked = true; }},
        {"Space asks for the pause, once while held",
         {{GLFW_KEY_SPACE, press}, {GLFW_KEY_SPACE, repeat}, {GLFW_KEY_SPACE, release}},
         [](ControlState& s) { s.pauseAsked = true; }},
        // Escape only asks to close (runKeys checks the return); it changes no value.
        {"Escape", {{Esc, press}, {Esc, repeat}, {Esc, release}}, [](ControlState&) {}},
        // Keys outside the table change nothing.
        {"unlisted keys",
         {{GLFW_KEY_A, press}, {GLFW_KEY_B, press}, {GLFW_KEY_UP, press}, {GLFW_KEY_F1, press},
          {GLFW_KEY_KP_ADD, press}, {GLFW_KEY_LEFT_SUPER, press}, {GLFW_KEY_UNKNOWN, press},
          {GLFW_KEY_Q, repeat}, {GLFW_KEY_Z, release}, {GLFW_KEY_MENU, press}},
         [](ControlState&) {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlState expected = startControls();
        c.expected(expected);
        ControlState before = startControls();
        if (c.before)
            c.before(before);
        EXPECT_EQ(describe(runKeys(c.events, before)), describe(expected));
    }
}

TEST(Keys, TheWipeLineStopsAtItsEnds)
{
    ControlState s = startControls();
    // The brackets move the line only while the wipe shows, so it has to be switched on first.
    handleKey(s, GLFW_KEY_F2, press);
    // From 50 in steps of 5: nine presses reach an end, the tenth stays there.
    for (auto [key, end] : {std::pair{GLFW_KEY_LEFT_BRACKET, wipeLineFirst},
                            {GLFW_KEY_RIGHT_BRACKET, wipeLineLast}}) {
        std::vector<int> seen;
        // The second key starts where the first one ended, not at 50. From 5 to 95 takes 18
        // presses of 5 each, so 19 is the fewest that also shows the line staying at the far end.
        for (int i = 0; i < 19; ++i) {
            handleKey(s, key, press);
            handleKey(s, key, release);
            seen.push_back(s.wipeLinePercent);
        }
        // The last two readings must both be the end: one alone would not show that a further
        // press neither wraps the line nor moves it past.
        EXPECT_EQ(seen.back(), end);
        EXPECT_EQ(seen[seen.size() - 2], end);
    }
    // The loop compares with the constants themselves, so their actual values are fixed here.
    EXPECT_EQ(wipeLineFirst, 5);
    EXPECT_EQ(wipeLineLast, 95);
    // The right bracket ran last, so the line stands at 95, while the two types still have their
    // start values.
    const WipeSettings w = wipeSettings(s);
    EXPECT_EQ(w.leftType, 7);
    EXPECT_EQ(w.rightType, 8);
    EXPECT_EQ(w.linePercent, 95);
}

// The line is the pointer's x as a percentage of the width: 264 of 800 gives 33, so a drag is not
// tied to the brackets' steps of 5. Results outside 5 to 95 are held at the nearer end, as with
// 3.9, which is under one percent, or a pointer left of the window at -20.
TEST(Pointer, AWipeDragPutsTheLineUnderThePointerWithinItsEnds)
{
    const struct {
        double x;
        int line;
    } cases[] = {{400, 50}, {264, 33}, {3.9, 5}, {-20, 5}, {799, 95}, {1200, 95}, {763.9, 95}};
    for (const auto& c : cases)
        EXPECT_EQ(wipeLineAt(c.x, 800), c.line) << c.x;
}

// The page's wipe: each value at the ends of its range is taken, one past them keeps the one
// before, and the toggle follows the call whatever the other values are.
TEST(Wipe, ThePagesValuesOutsideTheirRangesKeepTheOnesBefore)
{
    const struct {
        bool on;
        int left, right, line, side;
        void (*expected)(ControlState&);
    } cases[] = {
        {true, 1, renderingTypeCount, wipeLineFirst, wipeRightSide,
         [](ControlState& s) {
             s.wipeToggle = true;
             s.wipeLeftType = 1;
             s.wipeRightType = 12;
             s.wipeLinePercent = 5;
             s.wipeSide = 1;
         }},
        {true, renderingTypeCount, 1, wipeLineLast, wipeLeftSide,
         [](ControlState& s) {
             s.wipeToggle = true;
             s.wipeLeftType = 12;
             s.wipeRightType = 1;
             s.wipeLinePercent = 95;
         }},
        {true, 0, 13, 4, -1, [](ControlState& s) { s.wipeToggle = true; }},
        {false, 13, 0, 96, 2, [](ControlState&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
        ControlState s = startControls();
        setWipe(s, c.on, c.left, c.right, c.line, c.side);
        ControlState expected = startControls();
        c.expected(expected);
        EXPECT_EQ(describe(s), describe(expected));
    }
}

// The same state takes all four events, so the last line also shows that a second press asks
// again.
TEST(Keys, EscapeAsksToCloseOnPressOnly)
{
    ControlState s = startControls();
    EXPECT_TRUE(handleKey(s, GLFW_KEY_ESCAPE, press));
    EXPECT_FALSE(handleKey(s, GLFW_KEY_ESCAPE, repeat));
    EXPECT_FALSE(handleKey(s, GLFW_KEY_ESCAPE, release));
    EXPECT_TRUE(handleKey(s, GLFW_KEY_ESCAPE, press));
}

// A stream buffer that notes where the text stood at each flush.
class FlushRecorder : public std::stringbuf {
public:
    std::vector<size_t> flushedAt;

protected:
    // Flushing an ostream, as std::endl does, ends in this call on its buffer. The text is already
    // in the string by then, so its size is the position of the flush.
    int sync() override
    {
        flushedAt.push_back(str().size());
        // Zero reports success. A return of -1 would set the stream's badbit, and the output after
        // it would be dropped.
        return 0;
    }
};

// What one scroll wrote, and the text lengths at which it was flushed.
struct Echo {
    std::string text;
    std::vector<size_t> flushedAt;
};

// Runs a single scroll into a fresh recorder, so the echo holds that scroll's output alone. The
// state and the zoom are references and keep their changes, which lets a test call this once per
// notch.
Echo scroll(ControlState& s, float& zoom, double d)
{
    FlushRecorder buffer;
    std::ostream out(&buffer);
    handleScroll(s, zoom, d, out);
    return {buffer.str(), buffer.flushedAt};
}

// Every line ends in a flush, and nothing is flushed between line ends.
std::vector<size_t> lineEnds(const std::string& text)
{
    // Each entry is the index just past a newline, which equals the text's length at a flush made
    // right after it: "a\nbc\n" gives 2 and 5. Empty text gives an empty list, so a silent scroll
    // may not flush either.
    std::vector<size_t> ends;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            ends.push_back(i + 1);
    return ends;
}

// A start state with the modifier flags set directly, so the scroll tests do not depend on key
// handling.
ControlState holding(bool shift, bool alt, bool ctrl)
{
    ControlState s = startControls();
    s.shiftHeld = shift;
    s.altHeld = alt;
    s.ctrlHeld = ctrl;
    return s;
}

TEST(Scroll, EachModifierCombinationFromTheStart)
{
    // With Shift and Ctrl together the shininess line takes the place of the ambient one. Ctrl
    // still acts by itself as well, so the specular line follows in those rows. One notch moves
    // the exponent from 5 to 6 or 4, which makes 64 or 16.
    const std::string shinyUp = "Shift and Ctrl held, specularShiny_log 6, specularShinyness 64\n";
    const std::string shinyDown =
        "Shift and Ctrl held, specularShiny_log 4, specularShinyness 16\n";
    // The modifiers and offset go in; the rest is expected after a single notch. The zoom moves
    // only when no modifier is held, and against the offset: 1 takes 45 to 44. Lines come in a
    // fixed order, ambient or shininess first, then diffuse, then specular.
    struct Case {
        bool shift, alt, ctrl;
        double d;
        std::string lines;
        float ambient, diffuse, specular;
        int shinyLog;
        float shininess, zoom;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 1, "", 0.1f, 1, 0.5f, 5, 32, 44},
        {1, 0, 0, 1, "Shift held, ambientIntensity 0.2\n", 0.2f, 1, 0.5f, 5, 32, 45},
        {0, 1, 0, 1, "Alt held, diffuseIntensity 1\n", 0.1f, 1, 0.5f, 5, 32, 45},
        {0, 0, 1, 1, "Ctrl held, specularIntensity 0.6\n", 0.1f, 1, 0.6f, 5, 32, 45},
        {1, 1, 0, 1, "Shift held, ambientIntensity 0.2\nAlt held, diffuseIntensity 1\n",
         0.2f, 1, 0.5f, 5, 32, 45},
        {0, 1, 1, 1, "Alt held, diffuseIntensity 1\nCtrl held, specularIntensity 0.6\n",
         0.1f, 1, 0.6f, 5, 32, 45},
        {1, 0, 1, 1, shinyUp + "Ctrl held, specularIntensity 0.6\n", 0.1f, 1, 0.6f, 6, 64, 45},
        {1, 1, 1, 1,
         shinyUp + "Alt held, diffuseIntensity 1\nCtrl held, specularIntensity 0.6\n",
         0.1f, 1, 0.6f, 6, 64, 45},
        {0, 0, 0, -1, "", 0.1f, 1, 0.5f, 5, 32, 46},
        // At its lower limit already: the value stays and the line is still printed.
        {1, 0, 0, -1, "Shift held, ambientIntensity 0.1\n", 0.1f, 1, 0.5f, 5, 32, 45},
        {0, 1, 0, -1, "Alt held, diffuseIntensity 0.9\n", 0.1f, 0.9f, 0.5f, 5, 32, 45},
        {0, 0, 1, -1, "Ctrl held, specularIntensity 0.4\n", 0.1f, 1, 0.4f, 5, 32, 45},
        {1, 1, 0, -1, "Shift held, ambientIntensity 0.1\nAlt held, diffuseIntensity 0.9\n",
         0.1f, 0.9f, 0.5f, 5, 32, 45},
        {0, 1, 1, -1, "Alt held, diffuseIntensity 0.9\nCtrl held, specularIntensity 0.4\n",
         0.1f, 0.9f, 0.4f, 5, 32, 45},
        {1, 0, 1, -1, shinyDown + "Ctrl held, specularIntensity 0.4\n", 0.1f, 1, 0.4f, 4, 16, 45},
        {1, 1, 1, -1,
         shinyDown + "Alt held, diffuseIntensity 0.9\nCtrl held, specularIntensity 0.4\n",
         0.1f, 0.9f, 0.4f, 4, 16, 45},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " alt " << c.alt << " ctrl "
                                        << c.ctrl << " d " << c.d);
        ControlState s = holding(c.shift, c.alt, c.ctrl);
        float zoom = 45;
        Echo echo = scroll(s, zoom, c.d);
        EXPECT_EQ(echo.text, c.lines);
        // Compares the number of flushes as well as their places, so an extra flush in the middle
        // of a line or a missing one at its end fails.
        EXPECT_EQ(echo.flushedAt, lineEnds(c.lines));

        // The modifiers are set here as well, because a scroll must leave them held.
        ControlState expected = holding(c.shift, c.alt, c.ctrl);
        expected.ambientIntensity = c.ambient;
        expected.diffuseIntensity = c.diffuse;
        expected.specularIntensity = c.specular;
        expected.specularShiny_log = c.shinyLog;
        expected.specularShinyness = c.shininess;
        EXPECT_EQ(describe(s), describe(expected));
        EXPECT_EQ(zoom, c.zoom);
    }
}

// Scrolls notch by notch on one state, so that rounding can build up. Ambient starts at 0.1 and
// needs nine notches to reach 1; the tenth stays there and still prints its line.
TEST(Scroll, IntensitiesStopAtTheirLimits)
{
    struct Case {
        bool shift, alt, ctrl;
        double d;
        const char* prefix;
        std::vector<std::string> values;  // printed after each notch
        float last;
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, 0, 1, "Shift held, ambientIntensity ",
         {"0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "1"}, 1},
        {0, 1, 0, -1, "Alt held, diffuseIntensity ",
         {"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1", "0.1"}, 0.1f},
        {0, 0, 1, 1, "Ctrl held, specularIntensity ", {"0.6", "0.7", "0.8", "0.9", "1", "1"}, 1},
        {0, 0, 1, -1, "Ctrl held, specularIntensity ", {"0.4", "0.3", "0.2", "0.1", "0.1"}, 0.1f},
        {0, 0, 1, 0.5, "Ctrl held, specularIntensity ", {"0.55", "0.6", "0.65"}, 0.65f},
    };
    // clang-format on
    for (const Case& c : cases) {
        ControlState s = holding(c.shift, c.alt, c.ctrl);
        float zoom = 45;
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(scroll(s, zoom, c.d).text, c.prefix + c.values[i] + "\n")
                << "notch " << i + 1;
        }
        // Each row holds exactly one modifier, and that picks the intensity to look at.
        float last = c.shift ? s.ambientIntensity
                     : c.alt ? s.diffuseIntensity
                             : s.specularIntensity;
        // Allows a few units in the last place, because repeated steps of 0.1f do not land exactly
        // on the decimal value.
        EXPECT_FLOAT_EQ(last, c.last);
    }
}

// The step adds d x 0.1 in double precision and rounds once; a sum in single precision
// would land an ulp away for many fine-grained offsets.
TEST(Scroll, IntensityStepRoundsTheDoubleSumOnce)
{
    // Both limits and a value between them, so the rounding is checked with and without clamping.
    for (float from : {0.1f, 0.5f, 1.0f}) {
        // Offsets from about -1.24 to 1.24. Apart from whole numbers, a fraction over 97 has no
        // exact binary form, so these sums do need rounding.
        for (int i = -120; i <= 120; ++i) {
            double d = i / 97.0;
            ControlState s = holding(false, true, false);
            s.diffuseIntensity = from;
            float zoom = 45;
            scroll(s, zoom, d);
            // The step is 0.1f widened to double, which differs slightly from the double 0.1, and
            // the cast is the one place where the sum is rounded to float. The limits are applied
            // after it.
            float expected = static_cast<float>(from + d * static_cast<double>(0.1f));
            expected = expected < 0.1f ? 0.1f : expected > 1.0f ? 1.0f : expected;
            EXPECT_EQ(s.diffuseIntensity, expected) << "from " << from << " d " << i << "/97";
        }
    }
}

// The line a shininess scroll prints first, newline included. The shininess comes as text because
// it is printed without decimals.
std::string shinyLine(int log, const char* shininess)
{
    return "Shift and Ctrl held, specularShiny_log " + std::to_string(log) +
           ", specularShinyness " + shininess + "\n";
}

TEST(Scroll, ShininessStepsThroughThePowersOfTwoFromTwoTo256)
{
    struct Step {
        double d;
        int log;
        const char* shininess;
        float value;
    };
    // clang-format off
    const Step steps[] = {
        {1, 6, "64", 64},   {1, 7, "128", 128}, {1, 8, "256", 256}, {1, 8, "256", 256},
        {-1, 7, "128", 128}, {-1, 6, "64", 64},  {-1, 5, "32", 32},   {-1, 4, "16", 16},
        {-1, 3, "8", 8},     {-1, 2, "4", 4},    {-1, 1, "2", 2},     {-1, 1, "2", 2},
        {1, 2, "4", 4},
    };
    // clang-format on
    ControlState s = holding(true, false, true);
    float zoom = 45;
    // One state runs through all the steps. From 5, three notches reach 8 and the fourth stays;
    // seven down reach 1 and the eighth stays; the last one up gives 2, so notches spent at a
    // limit are not saved up.
    for (const Step& st : steps) {
        std::string text = scroll(s, zoom, st.d).text;
        // Ctrl is held too, so a specular line follows. Only the text through the first newline is
        // compared.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), shinyLine(st.log, st.shininess));
        EXPECT_EQ(s.specularShiny_log, st.log);
        EXPECT_EQ(s.specularShinyness, st.value);
    }
}

TEST(Scroll, FractionalAndHugeOffsetsMoveTheExponentByItsTruncatedSum)
{
    // The exponent becomes from plus d, cut toward zero: 5 + 0.5 stays 5, but 5 - 0.5 = 4.5
    // becomes 4, so half a notch down moves it and half a notch up does not. The specular
    // intensity takes the same offset times 0.1, uncut: 0.55 and 0.45.
    struct Case {
        int from;
        double d;
        int log;
        const char* shininess;
        float specular;
    };
    // clang-format off
    const Case cases[] = {
        {5, 0.5, 5, "32", 0.55f},   {5, -0.5, 4, "16", 0.45f},  {5, 0.999, 5, "32", 0.5999f},
        {5, 1.5, 6, "64", 0.65f},   {5, -1.5, 3, "8", 0.35f},   {1, -0.5, 1, "2", 0.45f},
        {8, 0.75, 8, "256", 0.575f}, {2, -1.25, 1, "2", 0.375f},
        // Far out of range: clamped, with no overflow on the way to the int.
        {5, 1e300, 8, "256", 1},    {5, -1e300, 1, "2", 0.1f},  {5, 3e9, 8, "256", 1},
        {5, -3e9, 1, "2", 0.1f},    {1, 2147483648.0, 8, "256", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " d " << c.d);
        ControlState s = holding(true, false, true);
        // The exponent and the shininess are set as a pair, so that the state before the scroll is
        // one that scrolling itself could have left.
        s.specularShiny_log = c.from;
        s.specularShinyness = std::ldexp(1.0f, c.from);
        float zoom = 45;
        std::string text = scroll(s, zoom, c.d).text;
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), shinyLine(c.log, c.shininess));
        EXPECT_EQ(s.specularShiny_log, c.log);
        EXPECT_EQ(s.specularShinyness, std::ldexp(1.0f, c.log));
        EXPECT_NEAR(s.specularIntensity, c.specular, 1e-6f);
        // Even an offset of 1e300 must not reach the zoom while modifiers are held.
        EXPECT_EQ(zoom, 45.0f);
    }
}

// Clamping before truncating keeps a huge offset defined; within the int range it must
// give what truncating first and clamping after gives.
TEST(Scroll, ClampThenTruncateMatchesTruncateThenClampInRange)
{
    // Offsets a hair away from a whole number, where the order of cutting and clamping would show
    // first: 5 - 1e-9 has to give 4.
    const double offsets[] = {0.999999, -0.999999, 1e-9, -1e-9, 7.0000001, -7.0000001};
    std::vector<double> ds(std::begin(offsets), std::end(offsets));
    // Steps of an eighth, exact in binary, from -12 to 12, which passes both limits from any start
    // between 1 and 8.
    for (int i = -96; i <= 96; ++i)
        ds.push_back(i / 8.0);
    for (int from = 1; from <= 8; ++from) {
        for (double d : ds) {
            ControlState s = holding(true, false, true);
            s.specularShiny_log = from;
            float zoom = 45;
            scroll(s, zoom, d);
            // Truncates first, which is defined here because the sum stays within about -11 to 20.
            // The limits are whole numbers, so either order gives the same: 1 - 1.5 = -0.5 becomes
            // 0 and then 1, or is clamped to 1 straight away.
            int expected = static_cast<int>(from + d);
            expected = expected < 1 ? 1 : expected > 8 ? 8 : expected;
            EXPECT_EQ(s.specularShiny_log, expected) << "from " << from << " d " << d;
        }
    }
}

TEST(Scroll, PlainWheelZoomsSilentlyWithinOneTo120)
{
    // The new zoom is from minus d, held between 1 and 120: 45 - 100 = -55 gives 1, and 119.5 + 1
    // = 120.5 gives 120. The expected values are exact in float, so they are compared without a
    // tolerance.
    struct Case {
        float from;
        double d;
        float zoom;
    };
    // clang-format off
    const Case cases[] = {
        {45, 1, 44},   {45, -1, 46},    {45, 0.5, 44.5f}, {45, -2.25, 47.25f},
        {1.5f, 1, 1},  {1, 1, 1},       {45, 100, 1},     {119.5f, -1, 120},
        {120, -1, 120}, {120, 1, 119},  {1, -1, 2},       {45, -100, 120},
        {45, 1e300, 1}, {45, -1e300, 120},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " d " << c.d);
        ControlState s = startControls();
        float zoom = c.from;
        Echo echo = scroll(s, zoom, c.d);
        EXPECT_EQ(zoom, c.zoom);
        EXPECT_EQ(echo.text, "");
        // Without a modifier the wheel may change the zoom alone, so the control state must still
        // read as at the start.
        EXPECT_EQ(describe(s), describe(startControls()));
    }

    // Notch by notch toward the narrowest view.
    ControlState s = startControls();
    float zoom = 45;
    // Notch 43 gives 2 and notch 44 gives 45 - 44 = 1, the limit. The six after it must stay
    // there.
    for (int notch = 1; notch <= 50; ++notch) {
        scroll(s, zoom, 1);
        EXPECT_EQ(zoom, notch < 44 ? 45.0f - notch : 1.0f) << notch;
    }
}

}  // namespace
