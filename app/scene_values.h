// The scene's adjustable values as one table over the state the frame pass already reads:
// the controls, the light records and their switches, the materials. The desktop panel, the
// page's panel and the address all reach the values through it; it holds none of its own.
#pragma once

#include <iosfwd>
#include <string>

#include "app/control_state.h"
#include "app/number_text.h"
#include "lighting/frame.h"

enum class ValueKind {
    toggle,      // a light's switch
    solo,        // set: only this light shines; cleared: every switch counts again
    choice,      // a whole number min to max, with words when `words` is set
    number,      // one float
    colour,      // three floats 0 to 1, RGB
    vector,      // three floats
    coneAngle,   // a cosine, shown and set as its angle in degrees
    powerOfTwo,  // the fixed material's exponent, stepped as Shift, Ctrl and the wheel step it
    exponent,    // a table row's exponent, one float kept in all three components
    readOnly,    // read only: the frame sets it, or it is a key's echo
};

// The state the table reaches, for one call.
struct ValueTargets {
    ControlState& controls;
    FrameResources& scene;
};

// The value's storage: `floats` (count 1 or 3), `whole` or `flag`, as the kind says.
struct ValuePlace {
    float* floats;
    int* whole;
    bool* flag;
    int count;
};

struct AdjustableValue {
    char name[24];      // the address's word for it: "light3.diffuse", "table4.ambient", "type"
    char group[12];     // "Light 3", "Table 4", "Material", "Scene", "Echoes"
    char uniform[24];   // what the pass sends it as, "light[3].atn_cnst", or "" for none
    const char* field;  // the record's own word, as the shader spells it: "atn_cnst"
    const char* label;  // the lesson's words for it: "constant attenuation", "shininess"
    ValueKind kind;
    float min, max, step;
    const char* unit;
    const char* help;          // one line a learner reads
    const char* const* words;  // choice: the words of min .. max, or none
    int index;                 // the light or table row the entry belongs to
    ValuePlace (*locate)(const ValueTargets& targets, int index);
};

// Light 0 has no place or aim of its own to set; then the fixed material, the table's rows,
// the scene's choices and the echoes.
constexpr int adjustableValueCount = 11 + 6 * 13 + 4 + 10 * 4 + 4 + 4;

// Built once from the rows in scene_values.cpp, in the order the panels show them.
const AdjustableValue* adjustableValues();

// The entry of that name, or none.
const AdjustableValue* findAdjustableValue(const char* name);

// The value as plain decimals: "0.8,0.8,0.8", "12.5", "1", "cube"; cone angles in degrees.
// Never an exponent, and short enough for an address (under 64 characters).
std::string valueText(const AdjustableValue& entry, const ValueTargets& targets);

// The decimals of the entry's step: 2 for 0.01, 1 for 0.5, 0 for a whole step or none.
int stepDecimals(const AdjustableValue& entry);

// The value as the panels show it beside their fields, each number where the slider's step
// puts it and with the step's decimals ("0.00, 0.00, -1.00", "12.5", "0.090"), cone angles
// in degrees; switches and words as valueText has them.
std::string shownValueText(const AdjustableValue& entry, const ValueTargets& targets);

// A group's title: a light's by its role and its kind as it stands, "Light 6: the camera's
// soft spot" (", switched off" after it while its switch is off); another group's name.
std::string groupTitle(const char* group, const ValueTargets& targets);

// What a set did: took the value as given, brought it to the nearest end of its range, or
// refused it and left everything as it was.
enum class ValueSet { taken, clamped, refused };

// The one setter every path ends in: sets the value from numbers as the panel's fields hold
// them, one for a switch (0 or 1), a choice, a number, an angle in degrees or an exponent,
// three for a colour or a vector. A number past the range is brought to its end, a choice
// to the nearest whole one, the fixed exponent to the nearest power of two; a NaN, a read-only
// entry, and a value with which the shader would divide by zero are refused, with the
// reason in `why` when it is given.
ValueSet setValueNumbers(const AdjustableValue& entry, const ValueTargets& targets,
                         const double* numbers, std::string* why = nullptr);

// Sets the value from text of valueText's form, through setValueNumbers; false, and nothing
// changed, when the text is not that, lies outside the range, or would make the shader
// divide by zero. `why` then holds the words for the refusal ("light3.atn_lin is 0 to 1
// per unit", "light1 would divide by zero: its atn_cnst is 0"), and is empty otherwise.
bool setValueText(const AdjustableValue& entry, const ValueTargets& targets,
                  const std::string& text, std::string& why);
bool setValueText(const AdjustableValue& entry, const ValueTargets& targets,
                  const std::string& text);

// Why light n (0 to 6), as its record and type stand, would make the shader divide by zero
// or normalise a zero vector: "its direction is 0,0,0" (a directional light or a spot),
// "its atn_cnst is 0" (an attenuated one), "its cutOff and outerCutOff are equal" (a soft
// spot); nullptr when it would not.
const char* lightDivisionFault(const ValueTargets& targets, int n);

// The words of the range for a refusal: "light3.atn_lin is 0 to 1".
std::string valueRangeText(const AdjustableValue& entry);

// The range of a choice from first to last: its words, "quad or cube", or "1 to 12".
std::string choiceRangeText(int first, int last, const char* const* words);

// What a light's values make of distance and of the angle off its axis, as the shader
// computes it for the light's kind, for the curves the panels draw beside the terms, over
// fixed ranges so that a change of a value changes the curve's shape: attenuation
// 1 / (c + l d + q d d) at 0 to 50 units (1 for a kind without it), the ten objects'
// distances from the light, and the share of light across its cone from the axis to 45
// degrees (a hard edge for type 3, 1 throughout for a kind without a cone); each with its
// caption, the words the panels show and read out, its angles as the sliders show them; and
// a line under a curve that shows something a learner would not expect.
struct LightCurves {
    static constexpr int attenuationSamples = 101;
    static constexpr float farthest = 50;
    float attenuation[attenuationSamples];
    float objectDistances[10];
    static constexpr int falloffSamples = 91;
    static constexpr float coneDegrees = 45;
    float falloff[falloffSamples];
    // "Attenuation over 0 to 50 units: 1 at 0, 0.444 at 5, ...; the ten objects at 12.806, ..."
    char attenuationCaption[256];
    // "Light across the cone, 0 to 45 degrees off its axis: full to 12.5, dark from 17.5 degrees"
    char coneCaption[128];
    const char* attenuationWarning;  // nullptr, or why the curve leaves 0 to 1
    const char* coneWarning;         // nullptr, or why the cone is not the usual one
};

// Why a light's entry means nothing for the light's kind as it stands ("A directional light
// has no place, only a direction"), or nullptr when it counts; the panels show such a field
// disabled, with the reason.
const char* unusedFieldReason(const AdjustableValue& entry, const ValueTargets& targets);

// Light n's curves, the light standing at `position` (light 0 moves, so the caller says).
void lightCurves(const ValueTargets& targets, int n, Vec3 position, LightCurves& out);

// Sets a solo entry: on leaves only its light shining, off lets every switch count again.
void setSolo(FrameResources& scene, int light, bool on);

// Sets the fixed material's exponent to 2 to the power log (1 to 8), as the scroll does.
void setShininessLog(ControlState& controls, int log);

// The start state of everything the table reaches, with lights 2 to 5 in the colours of the
// theme the controls name: what a value is held against to tell whether it was changed.
void startValues(ControlState& controls, FrameResources& scene, int backgroundIndex);

// "Reset values": the table's values back to the lesson's start. The learner's place stays
// as the keys left it (the rendering type, mesh, material choice, colour theme and light 0's
// type), and so do the held keys, the echoes, the wipe and the mouse; the theme's colours
// are written anew into lights 2 to 5.
void resetValues(ControlState& controls, FrameResources& scene);
