// The table of adjustable values, built from a row per kind of field, and its plain text.
#include "app/scene_values.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Light 0 is kept apart in lightControls, so lights from 1 up sit one place lower in sceneLights:
// light 6 is sceneLights[5]. The reference is to the live record, so a write through it changes
// the scene itself.
Light& lightRecord(const ValueTargets& t, int n)
{
    return n == 0 ? t.scene.lightControls.movingLight : t.scene.sceneLights[n - 1];
}

// A ValuePlace has one pointer set, and the entry's kind tells the reader which one: floats here,
// an int from whole(), a bool from lightOn(). The count is how many floats may be read from the
// pointer.
ValuePlace floats(float* f, int count) { return {f, nullptr, nullptr, count}; }
// Hands out the address of x as an array of three, which relies on Vec3 holding its three floats
// one after another.
ValuePlace vec(Vec3& v) { return floats(&v.x, 3); }
ValuePlace whole(int* i) { return {nullptr, i, nullptr, 1}; }

// The field is a template argument, so each use becomes a plain function whose address fits the
// locate column of a Row; a lambda with a capture would not.
template <Vec3 Light::*field> ValuePlace lightVec(const ValueTargets& t, int n)
{
    return vec(lightRecord(t, n).*field);
}

template <float Light::*field> ValuePlace lightFloat(const ValueTargets& t, int n)
{
    return floats(&(lightRecord(t, n).*field), 1);
}

// Light 0's record has a type field too, but neither this table nor lightCurves reads it. Both
// must go on taking light 0's type from the controls, or the curve would disagree with the entry.
ValuePlace lightType(const ValueTargets& t, int n)
{
    // Light 0's type is the one key C steps.
    return whole(n == 0 ? &t.controls.selectedLightType : &lightRecord(t, n).type);
}

ValuePlace lightOn(const ValueTargets& t, int n)
{
    return {nullptr, nullptr, &t.scene.lightControls.on[n], 1};
}

// All the lights' solo entries share this one int, which holds the number of the light shining
// alone, or -1 for none. An entry is on when the int equals its own index, so writes go through
// setSolo rather than straight to the place.
ValuePlace lightSolo(const ValueTargets& t, int /*n*/)
{
    return whole(&t.scene.lightControls.solo);
}

// Row -1 means the fixed material, the same number buildValueTable starts its material loop from;
// rows 0 and up index the table.
Material& materialRecord(const ValueTargets& t, int row)
{
    return row < 0 ? t.scene.materials.fixed : t.scene.materials.table[row];
}

template <Vec3 Material::*field> ValuePlace materialVec(const ValueTargets& t, int row)
{
    return vec(materialRecord(t, row).*field);
}

// Valid for table rows only: a row of -1 would index before the table. buildValueTable gives the
// fixed material fixedShininess instead. The exponent is held three times over, once per
// component, and setValueText and the panel write all three alike.
ValuePlace tableExponent(const ValueTargets& t, int row)
{
    return floats(&t.scene.materials.table[row].shinyNess.x, 3);
}

template <int ControlState::*field> ValuePlace controlInt(const ValueTargets& t, int /*index*/)
{
    return whole(&(t.controls.*field));
}

template <float ControlState::*field> ValuePlace controlFloat(const ValueTargets& t, int /*index*/)
{
    return floats(&(t.controls.*field), 1);
}

// A word's position is the stored value less the row's min, so each list needs max - min + 1 words
// in value order. Here 0 to 5 takes six words, and "soft spot" stands for 5.
const char* const lightTypeWords[] = {"off",       "directional",      "point",
                                      "hard spot", "attenuated point", "soft spot"};
const char* const meshWords[] = {"quad", "cube"};
const char* const materialWords[] = {"one", "table"};

// What entries of one kind of field have in common; entryOf adds the name, group and index that
// tell them apart. The rows are filled by position, so a change in the order of these members must
// be made in every row as well.
struct Row {
    const char* label;
    ValueKind kind;
    float min, max, step;
    const char* unit;
    const char* help;
    const char* const* words;
    ValuePlace (*locate)(const ValueTargets&, int);
};

// Every light has these; light 0 is placed by the frame, light 6 by the camera.
// clang-format off
const Row lightRows[] = {
    {"on",          ValueKind::toggle,    0, 1,   1,     "",        "Off, the light adds nothing to any lit type", nullptr, lightOn},
    {"solo",        ValueKind::solo,      0, 1,   1,     "",        "Only this light shines while set", nullptr, lightSolo},
    {"type",        ValueKind::choice,    0, 5,   1,     "",        "How the light reaches a surface: from a direction, a point, or a cone", lightTypeWords, lightType},
    {"ambient",     ValueKind::colour,    0, 1,   0.01f, "",        "The light's share that reaches every face, lit or not", nullptr, lightVec<&Light::ambient>},
    {"diffuse",     ValueKind::colour,    0, 1,   0.01f, "",        "The colour a face takes as it turns toward the light", nullptr, lightVec<&Light::diffuse>},
    {"specular",    ValueKind::colour,    0, 1,   0.01f, "",        "The colour of the highlight", nullptr, lightVec<&Light::specular>},
    {"position",    ValueKind::vector,    -20, 20, 0.05f, "units",  "Where a point or cone light stands, in world units", nullptr, lightVec<&Light::position>},
    {"direction",   ValueKind::vector,    -1, 1,  0.01f, "",        "Where a directional or cone light shines; its length does not matter", nullptr, lightVec<&Light::direction>},
    {"atn_cnst",    ValueKind::number,    0, 4,   0.01f, "",        "Constant term c of the attenuation 1 / (c + l d + q d d)", nullptr, lightFloat<&Light::atn_cnst>},
    {"atn_lin",     ValueKind::number,    0, 1,   0.001f, "per unit", "Linear term l: how fast the light fades near it", nullptr, lightFloat<&Light::atn_lin>},
    {"atn_quad",    ValueKind::number,    0, 1,   0.001f, "per square unit", "Quadratic term q: how fast it fades far away", nullptr, lightFloat<&Light::atn_quad>},
    {"cutOff",      ValueKind::coneAngle, 0, 90,  0.5f,  "degrees", "Inner half-angle of the cone: full light inside it", nullptr, lightFloat<&Light::cutOff>},
    {"outerCutOff", ValueKind::coneAngle, 0, 90,  0.5f,  "degrees", "Outer half-angle: the light fades out between the inner and this", nullptr, lightFloat<&Light::outerCutOff>},
};

// The fixed material (index -1) and each table row.
const Row materialRows[] = {
    {"ambient",   ValueKind::colour,   0, 1,   0.01f, "", "How much of the lights' ambient the surface gives back", nullptr, materialVec<&Material::ambient>},
    {"diffuse",   ValueKind::colour,   0, 1,   0.01f, "", "The surface's own colour under the light", nullptr, materialVec<&Material::diffuse>},
    {"specular",  ValueKind::colour,   0, 1,   0.01f, "", "How strongly the surface shows the highlight", nullptr, materialVec<&Material::specular>},
    {"shinyNess", ValueKind::exponent, 1, 256, 0.1f,  "", "Specular exponent: higher is a smaller, sharper highlight", nullptr, tableExponent},
};

// The labels here and in echoRows serve as the entries' full names too, without a prefix, so they
// must differ from each other and from the names built for lights and materials.
const Row sceneRows[] = {
    {"type",     ValueKind::choice, 1, 12, 1, "", "The rendering type, as key R steps it: which terms and maps are shown", nullptr, controlInt<&ControlState::renderingType>},
    {"mesh",     ValueKind::choice, 0, 1,  1, "", "Quad or cube, as key S", meshWords, controlInt<&ControlState::meshToggle>},
    {"material", ValueKind::choice, 0, 1,  1, "", "One material for all, or the table's row per object, as key M", materialWords, controlInt<&ControlState::materialToggle>},
    {"theme",    ValueKind::choice, 0, 4,  1, "", "Background and the colours of lights 2 to 5, as key E; it sets their colours anew", nullptr, controlInt<&ControlState::backgroundIndex>},
};

// The shown kind makes these read only: setValueText refuses them and the panel prints them as
// text, so their min, max and step limit nothing.
const Row echoRows[] = {
    {"ambientIntensity",  ValueKind::shown, 0.1f, 1, 0.1f, "", "Shift and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::ambientIntensity>},
    {"diffuseIntensity",  ValueKind::shown, 0.1f, 1, 0.1f, "", "Alt and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::diffuseIntensity>},
    {"specularIntensity", ValueKind::shown, 0.1f, 1, 0.1f, "", "Ctrl and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::specularIntensity>},
    {"specularShinyness", ValueKind::shown, 2, 256, 0, "", "Shift, Ctrl and the wheel: the fixed material's exponent", nullptr, controlFloat<&ControlState::specularShinyness>},
};
// clang-format on

ValuePlace fixedShininess(const ValueTargets& t, int /*row*/)
{
    // The place holds the base-two logarithm, not the exponent: 5 stands for 32. Writers go
    // through setShininessLog, which also renews the float kept beside it.
    return whole(&t.controls.specularShiny_log);
}

// Name and group are copied into the entry because the caller reuses its buffers for the next one.
// The label, unit, help and words stay pointers, which is sound as they point at literals and
// constant arrays that last as long as the program.
AdjustableValue entryOf(const Row& r, const char* name, const char* group, int index)
{
    AdjustableValue e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.group, sizeof e.group, "%s", group);
    e.label = r.label;
    e.kind = r.kind;
    e.min = r.min;
    e.max = r.max;
    e.step = r.step;
    e.unit = r.unit;
    e.help = r.help;
    e.words = r.words;
    e.index = index;
    e.locate = r.locate;
    return e;
}

using ValueTable = std::array<AdjustableValue, adjustableValueCount>;

// Fills the table in the order the panel shows it. A group's entries must stay next to each other,
// since the panel starts a new header whenever the group's name changes. The rows must also add up
// to adjustableValueCount: 13 per light less the two light 0 skips, 44 for materials, 4 for the
// scene and 4 echoes. One row too many would write past the array, and one too few would leave an
// entry whose locate is null.
ValueTable buildValueTable()
{
    ValueTable table{};
    int at = 0;
    char name[24];
    char group[12];
    for (int n = 0; n < lightCount; ++n) {
        std::snprintf(group, sizeof group, "Light %d", n);
        for (const Row& r : lightRows) {
            bool placed =
                std::strcmp(r.label, "position") == 0 || std::strcmp(r.label, "direction") == 0;
            if (placed && n == 0)
                continue;
            // Light 0's type keeps the address's older word.
            if (n == 0 && r.kind == ValueKind::choice)
                std::snprintf(name, sizeof name, "light0");
            else
                std::snprintf(name, sizeof name, "light%d.%s", n, r.label);
            AdjustableValue e = entryOf(r, name, group, n);
            // Turned to shown, the position and direction of light 6 can be read but not set; a
            // value written here would be lost when the camera next places the light.
            if (placed && n == 6) {
                e.kind = ValueKind::shown;
                e.help = "Follows the camera every frame";
            }
            table[at++] = e;
        }
    }
    // Eleven materials: the fixed one at -1, then the ten table rows.
    for (int row = -1; row < 10; ++row) {
        if (row < 0)
            std::snprintf(group, sizeof group, "Material");
        else
            std::snprintf(group, sizeof group, "Table %d", row);
        for (const Row& r : materialRows) {
            if (row < 0)
                std::snprintf(name, sizeof name, "material.%s", r.label);
            else
                std::snprintf(name, sizeof name, "table%d.%s", row, r.label);
            AdjustableValue e = entryOf(r, name, group, row);
            // The fixed material's exponent is stored as a logarithm in the controls, unlike the
            // table rows' free floats, so its kind and its locate must change together: the kind
            // decides how the place is read.
            if (row < 0 && r.kind == ValueKind::exponent) {
                e.kind = ValueKind::powerOfTwo;
                e.min = 2;
                e.max = 256;
                e.help = "Specular exponent, a power of two, as Shift, Ctrl and the wheel step it";
                e.locate = fixedShininess;
            }
            table[at++] = e;
        }
    }
    // The panel looks for the group names "Scene" and "Echoes" by their text, to open the first by
    // default and to add a line under the second.
    for (const Row& r : sceneRows)
        table[at++] = entryOf(r, r.label, "Scene", 0);
    for (const Row& r : echoRows)
        table[at++] = entryOf(r, r.label, "Echoes", 0);
    return table;
}

// Digits with at most one point between them and an optional leading minus: nothing that
// strtod would take beyond that (spaces, exponents, "inf", hex).
bool parsePlain(const std::string& text, double& value)
{
    // A minus is skipped only at the very start, so "-2.5" passes and "2-5" does not.
    std::string::size_type start = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    if (text.size() > 24)
        return false;
    for (std::string::size_type i = start; i < text.size(); ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else
            return false;
    }
    // Turns away "", "-" and ".", which get through the loop without a digit. One digit on either
    // side of the point is enough: ".5" and "5." both pass.
    if (!digits)
        return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// The records hold cosines while text and panel speak in degrees. A cosine falls as its angle
// grows from 0 to 180, so the narrower cone has the larger number; comparisons of cut-offs read
// the other way round from comparisons of angles.
float coneCosineOf(float degrees)
{
    return static_cast<float>(std::cos(static_cast<double>(radians(degrees))));
}

float degreesOf(float cosine)
{
    return static_cast<float>(std::acos(static_cast<double>(cosine)) * 180.0 / 3.14159265358979);
}

// The shortest degrees that give back the same cosine.
std::string angleText(float cosine)
{
    // Tries ever more decimals until the text leads back to the stored cosine. For a cone set to
    // 12.5 degrees the whole number fails and "12.5" matches. If none matches, the text with nine
    // decimals is what remains.
    float degrees = degreesOf(cosine);
    char text[40];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(degrees));
        if (coneCosineOf(std::strtof(text, nullptr)) == cosine)
            break;
    }
    return text;
}

// Both ends count as inside. The test is made on the double, before any cast to float or int, so a
// number too large for the target type never reaches the cast.
bool inRange(const AdjustableValue& e, double v) { return v >= e.min && v <= e.max; }

}  // namespace

// Gives the fewest decimals that read back as the same float: 0.1f fails as "0" and stops at
// "0.1", where a fixed nine digits would show its rounding. When twelve decimals are not enough,
// that longest text is returned as the nearest.
std::string floatText(float v)
{
    char text[40];
    for (int decimals = 0; decimals <= 12; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v)
            break;
    }
    // "-0" reads back as 0 but is not what the user set.
    return std::strcmp(text, "-0") == 0 ? "0" : text;
}

const AdjustableValue* adjustableValues()
{
    // Built on the first call and constant from then on, so pointers to its entries stay good for
    // the rest of the run. The entries hold no values, only how to find them, so one table serves
    // any ValueTargets.
    static const ValueTable table = buildValueTable();
    return table.data();
}

// The match is exact, case included, and the caller must be ready for null when no entry has the
// name.
const AdjustableValue* findAdjustableValue(const char* name)
{
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i)
        if (std::strcmp(table[i].name, name) == 0)
            return &table[i];
    return nullptr;
}

// Writes a value in the form setValueText reads. The stored number must be in the entry's range
// for a choice with words, as it indexes the list unchecked.
std::string valueText(const AdjustableValue& e, const ValueTargets& t)
{
    ValuePlace p = e.locate(t, e.index);
    switch (e.kind) {
    case ValueKind::toggle:
        return *p.flag ? "on" : "off";
    case ValueKind::solo:
        return *p.whole == e.index ? "on" : "off";
    case ValueKind::choice:
        return e.words ? e.words[*p.whole - static_cast<int>(e.min)] : std::to_string(*p.whole);
    case ValueKind::powerOfTwo:
        return std::to_string(1 << *p.whole);
    case ValueKind::coneAngle:
        return angleText(*p.floats);
    // The three components are equal, so the first speaks for all.
    case ValueKind::exponent:
        return floatText(*p.floats);
    default:
        break;
    }
    // Number, colour, vector and shown entries end here: the floats joined by commas without
    // spaces, as in "1,0.5,0", since parsePlain refuses a space.
    std::string text;
    for (int c = 0; c < p.count; ++c)
        text += (c ? "," : "") + floatText(p.floats[c]);
    return text;
}

// Takes a text for one entry and returns false, with that entry's value untouched, when the text
// does not fit its kind or range. The theme is applied even then, as it comes before any check.
bool setValueText(const AdjustableValue& e, const ValueTargets& t, const std::string& text)
{
    // The theme's colours go in first, or the next upload would write them over this value.
    applyLightTheme(t.scene.sceneLights, t.scene.lightControls, t.controls.backgroundIndex);
    ValuePlace p = e.locate(t, e.index);
    double v = 0;
    switch (e.kind) {
    case ValueKind::shown:
        return false;
    case ValueKind::toggle:
    case ValueKind::solo: {
        if (text != "on" && text != "off")
            return false;
        bool on = text == "on";
        // Solo cannot be stored as a flag: "off" has to leave another light's solo alone, which
        // setSolo sees to.
        if (e.kind == ValueKind::toggle)
            *p.flag = on;
        else
            setSolo(t.scene, e.index, on);
        return true;
    }
    case ValueKind::choice:
        // With words, only an exact word is taken, never its number; without them the loop does
        // not run at all and the text must be a whole number in range. So "3" and "3.0" both set
        // the rendering type to 3, while "2.5" is refused.
        for (int i = 0; e.words && i <= static_cast<int>(e.max - e.min); ++i)
            if (text == e.words[i]) {
                *p.whole = static_cast<int>(e.min) + i;
                return true;
            }
        if (e.words || !parsePlain(text, v) || v != std::floor(v) || !inRange(e, v))
            return false;
        *p.whole = static_cast<int>(v);
        return true;
    case ValueKind::powerOfTwo:
        // Compares with the eight texts "2" to "256" themselves, so "032" and "32.0" are refused
        // although they equal 32.
        for (int log = 1; log <= 8; ++log)
            if (text == std::to_string(1 << log)) {
                setShininessLog(t.controls, log);
                return true;
            }
        return false;
    // The range is checked in degrees and the cosine is stored: "60" becomes 0.5.
    case ValueKind::coneAngle:
        if (!parsePlain(text, v) || !inRange(e, v))
            return false;
        *p.floats = coneCosineOf(static_cast<float>(v));
        return true;
    case ValueKind::exponent:
        if (!parsePlain(text, v) || !inRange(e, v))
            return false;
        p.floats[0] = p.floats[1] = p.floats[2] = static_cast<float>(v);
        return true;
    default:
        break;
    }
    // The parts are gathered here first and copied only when all have passed, so a fault in the
    // third number does not leave a colour half changed. The room for three is enough as long as
    // no place has a larger count.
    float read[3];
    std::string::size_type from = 0;
    for (int c = 0; c < p.count; ++c) {
        std::string::size_type comma = text.find(',', from);
        bool last = c == p.count - 1;
        // The last part must have no comma after it and every earlier part must have one. For a
        // count of three, "1,2" fails at the second part and "1,2,3,4" at the third. A single
        // number is its own last part.
        if (last != (comma == std::string::npos))
            return false;
        std::string part = text.substr(from, last ? std::string::npos : comma - from);
        if (!parsePlain(part, v) || !inRange(e, v))
            return false;
        read[c] = static_cast<float>(v);
        from = comma + 1;
    }
    for (int c = 0; c < p.count; ++c)
        p.floats[c] = read[c];
    return true;
}

std::string valueRangeText(const AdjustableValue& e)
{
    std::string range;
    switch (e.kind) {
    case ValueKind::toggle:
    case ValueKind::solo:
        range = "on or off";
        break;
    case ValueKind::powerOfTwo:
        range = "a power of two, 2 to 256";
        break;
    case ValueKind::shown:
        range = "read only";
        break;
    case ValueKind::choice:
        if (e.words) {
            int count = static_cast<int>(e.max - e.min) + 1;
            // Puts commas between the words and "or" before the last: two words give "quad or
            // cube".
            for (int i = 0; i < count; ++i)
                range += std::string(i == 0 ? "" : i == count - 1 ? " or " : ", ") + e.words[i];
            break;
        }
        range = floatText(e.min) + " to " + floatText(e.max);
        break;
    case ValueKind::colour:
    case ValueKind::vector:
        range = "three numbers " + floatText(e.min) + " to " + floatText(e.max);
        break;
    default:
        range = floatText(e.min) + " to " + floatText(e.max);
        if (*e.unit)
            range += std::string(" ") + e.unit;
        break;
    }
    return std::string(e.name) + " is " + range;
}

// Works out what the panel plots for a light. The position is passed in rather than read from the
// record because light 0 moves, and the caller asks updateMovingLight where it stands.
void lightCurves(const ValueTargets& t, int n, Vec3 position, LightCurves& out)
{
    const Light& l = lightRecord(t, n);
    // Samples run from 0 to farthest with both ends included, hence the division by one less than
    // their number. The panel labels sample 20 as 10 units, which with a farthest of 50 needs 101
    // samples; change the three together.
    for (int i = 0; i < LightCurves::attenuationSamples; ++i) {
        float d =
            LightCurves::farthest * static_cast<float>(i) / (LightCurves::attenuationSamples - 1);
        float denominator = l.atn_cnst + l.atn_lin * d + l.atn_quad * d * d;
        // All three terms can be set to 0, and a constant term of 0 alone makes the sum 0 at
        // distance 0. Full light stands in there for a division by zero. With terms 1, 0.09 and
        // 0.032, distance 10 gives 1 / 5.1, about 0.196.
        out.attenuation[i] = denominator > 0 ? 1.0f / denominator : 1.0f;
    }
    for (int i = 0; i < 10; ++i) {
        Vec3 v = objectPositions[i] - position;
        out.objectDistances[i] = static_cast<float>(std::sqrt(static_cast<double>(dot(v, v))));
    }
    int type = n == 0 ? t.controls.selectedLightType : l.type;
    // Equal cut-offs make the soft edge a hard one.
    bool hard = type == 3 || l.cutOff <= l.outerCutOff;
    // Ten degrees beyond the outer edge keep the dark part in view: an outer angle of 17.5 plots
    // up to 27.5. No angle passes 180.
    out.widestDegrees = std::fmin(degreesOf(l.outerCutOff) + 10, 180);
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float c = coneCosineOf(out.widestDegrees * static_cast<float>(i) /
                               (LightCurves::falloffSamples - 1));
        // The share of the way from the outer cosine to the inner one, held to 0 to 1 on the next
        // line: with cut-offs 0.9 and 0.8, a cosine of 0.85 gives 0.5. The hard case skips the
        // division, whose divisor would be 0 for equal cut-offs and negative for an inner cone
        // wider than the outer.
        float soft = hard ? 0 : (c - l.outerCutOff) / (l.cutOff - l.outerCutOff);
        out.falloff[i] = hard ? (c >= l.cutOff ? 1.0f : 0.0f) : std::fmin(std::fmax(soft, 0), 1);
    }
}

// Turning a light on takes the solo from whichever had it. Turning one off clears it only if that
// light holds it: with light 3 solo, off for light 5 changes nothing.
void setSolo(Scene& scene, int light, bool on)
{
    int& solo = scene.lightControls.solo;
    if (on)
        solo = light;
    else if (solo == light)
        solo = -1;
}

// The logarithm and the float exponent are two forms of one value, so both are set here and
// nowhere else in the table's code: 5 gives 32. The log is not checked, and must be one that 1 <<
// log can hold in an int.
void setShininessLog(ControlState& controls, int log)
{
    controls.specularShiny_log = log;
    controls.specularShinyness = static_cast<float>(1 << log);
}

// Replaces the whole control state. The theme goes in last so that its light colours lie over
// those the scene's reset puts back.
void startValues(ControlState& controls, Scene& scene, int backgroundIndex)
{
    controls = startControls();
    resetSceneValues(scene);
    applyLightTheme(scene.sceneLights, scene.lightControls, backgroundIndex);
}

// Copies field by field, unlike startValues, so that the rest of the controls survive a reset in
// mid-run, among them the three echoed intensities and the wipe's settings. The theme's colours
// are not applied here; the panel does that at the start of its next frame from the index restored
// here.
void resetValues(ControlState& controls, Scene& scene)
{
    const ControlState start = startControls();
    controls.renderingType = start.renderingType;
    controls.selectedLightType = start.selectedLightType;
    controls.meshToggle = start.meshToggle;
    controls.materialToggle = start.materialToggle;
    controls.backgroundIndex = start.backgroundIndex;
    setShininessLog(controls, start.specularShiny_log);
    resetSceneValues(scene);
}
