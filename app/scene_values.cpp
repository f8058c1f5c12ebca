// The table of adjustable values, built from a row per kind of field, and its plain text.
#include "app/scene_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "lighting/lights.h"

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

// The type R steps: while the wipe shows, the side last touched, never the hidden type.
ValuePlace shownType(const ValueTargets& t, int /*index*/)
{
    return whole(&steppedType(t.controls));
}

template <float ControlState::*field> ValuePlace controlFloat(const ValueTargets& t, int /*index*/)
{
    return floats(&(t.controls.*field), 1);
}

const char* const lightTypeWords[] = {"off",       "directional",      "point",
                                      "hard spot", "attenuated point", "soft spot"};
const char* const meshWords[] = {"quad", "cube", "sphere"};
const char* const materialWords[] = {"one", "table"};

struct Row {
    const char* field;
    const char* label;
    ValueKind kind;
    float min, max, step;
    const char* unit;
    const char* help;
    const char* const* words;
    ValuePlace (*locate)(const ValueTargets&, int);
};

// Every light has these; light 0 is placed by the frame, light 6 by the camera. The label is
// the lesson's word for the value, the field the record's (and the uniform's and address's).
// clang-format off
const Row lightRows[] = {
    {"on",          "on",                    ValueKind::toggle,    0, 1,   1,     "",        "Off, the light adds nothing to any lit type", nullptr, lightOn},
    {"solo",        "solo",                  ValueKind::solo,      0, 1,   1,     "",        "Only this light shines while set", nullptr, lightSolo},
    {"type",        "light type",            ValueKind::choice,    0, 5,   1,     "",        "How the light reaches a surface: from a direction, a point, or a cone", lightTypeWords, lightType},
    {"ambient",     "ambient colour",        ValueKind::colour,    0, 1,   0.01f, "",        "The light's share that reaches every face, lit or not", nullptr, lightVec<&Light::ambient>},
    {"diffuse",     "diffuse colour",        ValueKind::colour,    0, 1,   0.01f, "",        "The colour a face takes as it turns toward the light", nullptr, lightVec<&Light::diffuse>},
    {"specular",    "specular colour",       ValueKind::colour,    0, 1,   0.01f, "",        "The colour of the highlight", nullptr, lightVec<&Light::specular>},
    {"position",    "position",              ValueKind::vector,    -20, 20, 0.05f, "units",  "Where a point or cone light stands, in world units", nullptr, lightVec<&Light::position>},
    {"direction",   "direction",             ValueKind::vector,    -1, 1,  0.01f, "",        "Where a directional or cone light shines; its length does not matter", nullptr, lightVec<&Light::direction>},
    {"atn_cnst",    "constant attenuation",  ValueKind::number,    0.01f, 4, 0.01f, "",      "Constant term c of the attenuation 1 / (c + l d + q d d); above 0, so it never divides by 0", nullptr, lightFloat<&Light::atn_cnst>},
    {"atn_lin",     "linear attenuation",    ValueKind::number,    0, 1,   0.001f, "per unit", "Linear term l: how fast the light fades near it", nullptr, lightFloat<&Light::atn_lin>},
    {"atn_quad",    "quadratic attenuation", ValueKind::number,    0, 1,   0.001f, "per square unit", "Quadratic term q: how fast it fades far away", nullptr, lightFloat<&Light::atn_quad>},
    {"cutOff",      "inner half-angle",      ValueKind::coneAngle, 0, 90,  0.5f,  "degrees", "Inner half-angle of the cone: full light inside it", nullptr, lightFloat<&Light::cutOff>},
    {"outerCutOff", "outer half-angle",      ValueKind::coneAngle, 0, 90,  0.5f,  "degrees", "Outer half-angle: the light fades out between the inner and this", nullptr, lightFloat<&Light::outerCutOff>},
};

// The fixed material (index -1) and each table row.
const Row materialRows[] = {
    {"ambient",   "ambient colour",  ValueKind::colour,   0, 1,   0.01f, "", "How much of the lights' ambient the surface gives back", nullptr, materialVec<&Material::ambient>},
    {"diffuse",   "diffuse colour",  ValueKind::colour,   0, 1,   0.01f, "", "The surface's own colour under the light", nullptr, materialVec<&Material::diffuse>},
    {"specular",  "specular colour", ValueKind::colour,   0, 1,   0.01f, "", "How strongly the surface shows the highlight", nullptr, materialVec<&Material::specular>},
    {"shinyNess", "shininess",       ValueKind::exponent, 1, 256, 0.1f,  "", "Specular exponent: higher is a smaller, sharper highlight", nullptr, tableExponent},
};

const Row sceneRows[] = {
    {"type",     "rendering type", ValueKind::choice, 1, renderingTypeCount, 1, "", "The rendering type, as key R steps it: which terms and maps are shown", nullptr, shownType},
    {"mesh",     "mesh",           ValueKind::choice, 0, 2,  1, "", "Quad, cube or sphere; key S steps between the quad and the cube", meshWords, controlInt<&ControlState::meshToggle>},
    {"material", "material",       ValueKind::choice, 0, 1,  1, "", "One material for all, or the table's row per object, as key M", materialWords, controlInt<&ControlState::materialToggle>},
    {"theme",    "colour theme",   ValueKind::choice, 0, 4,  1, "", "Background and the colours of lights 2 to 5, as key E; it sets their colours anew", nullptr, controlInt<&ControlState::backgroundIndex>},
};

const Row echoRows[] = {
    {"ambientIntensity",  "ambient intensity",  ValueKind::readOnly, 0.1f, 1, 0.1f, "", "Shift and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::ambientIntensity>},
    {"diffuseIntensity",  "diffuse intensity",  ValueKind::readOnly, 0.1f, 1, 0.1f, "", "Alt and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::diffuseIntensity>},
    {"specularIntensity", "specular intensity", ValueKind::readOnly, 0.1f, 1, 0.1f, "", "Ctrl and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::specularIntensity>},
    {"specularShinyness", "specular exponent",  ValueKind::readOnly, 2, 256, 0, "", "Shift, Ctrl and the wheel: the fixed material's exponent", nullptr, controlFloat<&ControlState::specularShinyness>},
};
// clang-format on

ValuePlace fixedShininess(const ValueTargets& t, int /*row*/)
{
    // The place holds the base-two logarithm, not the exponent: 5 stands for 32. Writers go
    // through setShininessLog, which also renews the float kept beside it.
    return whole(&t.controls.specularShiny_log);
}

AdjustableValue entryOf(const Row& r, const char* name, const char* group, int index,
                        const char* uniform)
{
    AdjustableValue e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.group, sizeof e.group, "%s", group);
    std::snprintf(e.uniform, sizeof e.uniform, "%s", uniform);
    e.field = r.field;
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

ValueTable buildValueTable()
{
    ValueTable table{};
    int at = 0;
    char name[24];
    char group[12];
    char uniform[24];
    for (int n = 0; n < lightCount; ++n) {
        std::snprintf(group, sizeof group, "Light %d", n);
        for (const Row& r : lightRows) {
            bool placed =
                std::strcmp(r.field, "position") == 0 || std::strcmp(r.field, "direction") == 0;
            if (placed && n == 0)
                continue;
            // Light 0's type keeps the address's older word.
            if (n == 0 && r.kind == ValueKind::choice)
                std::snprintf(name, sizeof name, "light0");
            else
                std::snprintf(name, sizeof name, "light%d.%s", n, r.field);
            // The switches are the viewer's: the shader sees them only in what is sent.
            bool sent = r.kind != ValueKind::toggle && r.kind != ValueKind::solo;
            uniform[0] = '\0';
            if (sent)
                std::snprintf(uniform, sizeof uniform, "light[%d].%s", n, r.field);
            AdjustableValue e = entryOf(r, name, group, n, uniform);
            if (placed && n == 6) {
                e.kind = ValueKind::readOnly;
                e.help = "Follows the camera every frame";
            }
            table[at++] = e;
        }
    }
    for (int row = -1; row < 10; ++row) {
        if (row < 0)
            std::snprintf(group, sizeof group, "Material");
        else
            std::snprintf(group, sizeof group, "Table %d", row);
        for (const Row& r : materialRows) {
            if (row < 0)
                std::snprintf(name, sizeof name, "material.%s", r.field);
            else
                std::snprintf(name, sizeof name, "table%d.%s", row, r.field);
            // A table row is sent as the one material while its object draws.
            std::snprintf(uniform, sizeof uniform, "material.%s", r.field);
            AdjustableValue e = entryOf(r, name, group, row, uniform);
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
    for (const Row& r : sceneRows)
        table[at++] = entryOf(r, r.field, "Scene", 0,
                              std::strcmp(r.field, "type") == 0 ? "renderingType" : "");
    for (const Row& r : echoRows)
        table[at++] = entryOf(r, r.field, "Echoes", 0, "");
    return table;
}

// The shortest degrees that give back the same cosine.
std::string angleText(float cosine)
{
    return shortestDecimal(static_cast<double>(coneDegrees(cosine)), 9, [cosine](const char* text) {
        return coneCosine(std::strtof(text, nullptr)) == cosine;
    });
}

// Both ends count as inside. The test is made on the double, before any cast to float or int, so a
// number too large for the target type never reaches the cast.
bool inRange(const AdjustableValue& e, double v) { return v >= e.min && v <= e.max; }

// Plain decimals without a minus before a zero: "-0.00" is what the slider shows as 0.
std::string signedZeroDropped(const char* text)
{
    bool zero = std::strspn(text + (*text == '-'), "0.") == std::strlen(text + (*text == '-'));
    return zero && *text == '-' ? text + 1 : text;
}

// v where a slider from `min` in steps of `step` puts it, with the step's decimals.
std::string steppedText(double v, float min, float step, int decimals)
{
    if (step > 0)
        v = min + std::round((v - min) / step) * step;
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return signedZeroDropped(text);
}

// Up to `decimals`, trailing zeros dropped: "0.444", "1"; a curve's value held to +-1000,
// where the shader's may be infinite.
std::string roundedText(double v, int decimals)
{
    char text[48];
    if (std::fabs(v) > 1000)
        return v > 0 ? "over 1000" : "under -1000";
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    char* end = text + std::strlen(text);
    if (std::strchr(text, '.')) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
        *end = '\0';
    }
    return signedZeroDropped(text);
}

const Row& lightRow(const char* field)
{
    for (const Row& r : lightRows)
        if (std::strcmp(r.field, field) == 0)
            return r;
    return lightRows[0];
}

// A cone angle as its slider shows it.
std::string coneAngleText(float cosine)
{
    const Row& r = lightRow("cutOff");
    return steppedText(coneDegrees(cosine), r.min, r.step, 1);
}

}  // namespace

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

int stepDecimals(const AdjustableValue& e)
{
    if (!(e.step > 0))
        return 0;
    const std::string step = floatText(e.step);
    std::string::size_type point = step.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(step.size() - point - 1);
}

std::string shownValueText(const AdjustableValue& e, const ValueTargets& t)
{
    ValuePlace p = e.locate(t, e.index);
    const int decimals = stepDecimals(e);
    switch (e.kind) {
    case ValueKind::coneAngle:
        return steppedText(coneDegrees(*p.floats), e.min, e.step, decimals);
    case ValueKind::exponent:
    case ValueKind::number:
    case ValueKind::colour:
    case ValueKind::vector:
    case ValueKind::readOnly:
        break;
    default:
        return valueText(e, t);
    }
    const int count = e.kind == ValueKind::exponent ? 1 : p.count;
    std::string text;
    for (int c = 0; c < count; ++c)
        text += (c ? ", " : "") +
                steppedText(static_cast<double>(p.floats[c]), e.min, e.step, decimals);
    return text;
}

std::string groupTitle(const char* group, const ValueTargets& t)
{
    int n = -1;
    if (std::sscanf(group, "Light %d", &n) != 1 || n < 0 || n >= lightCount)
        return group;
    // What each light is for in the scene, and its kind in words, off to soft spot.
    static const char* const roles[lightCount] = {
        "the circling",     "the fixed",        "a theme-coloured", "a theme-coloured",
        "a theme-coloured", "a theme-coloured", "the camera's"};
    static const char* const kinds[] = {"light, of type off", "directional light", "point light",
                                        "hard spot",          "attenuated point",  "soft spot"};
    int type = n == 0 ? t.controls.selectedLightType : lightRecord(t, n).type;
    std::string title = std::string(group) + ": " + roles[n] + " " + kinds[keptWithin(type, 0, 5)];
    if (!t.scene.lightControls.on[n])
        title += ", switched off";
    return title;
}

std::string valueText(const AdjustableValue& e, const ValueTargets& t)
{
    ValuePlace p = e.locate(t, e.index);
    switch (e.kind) {
    case ValueKind::toggle:
        return *p.flag ? "on" : "off";
    case ValueKind::solo:
        return *p.whole == e.index ? "on" : "off";
    case ValueKind::choice:
        // A word only for a value the table has one for.
        if (e.words && inRange(e, *p.whole))
            return e.words[*p.whole - static_cast<int>(e.min)];
        return std::to_string(*p.whole);
    case ValueKind::powerOfTwo:
        return std::to_string(1 << std::min(std::max(*p.whole, 1), 8));
    case ValueKind::coneAngle:
        return angleText(*p.floats);
    case ValueKind::exponent:
        return floatText(*p.floats);
    default:
        break;
    }
    std::string text;
    for (int c = 0; c < p.count; ++c)
        text += (c ? "," : "") + floatText(p.floats[c]);
    return text;
}

const char* lightDivisionFault(const ValueTargets& t, int n)
{
    const Light& l = lightRecord(t, n);
    int type = n == 0 ? t.controls.selectedLightType : l.type;
    bool aimed = type == 1 || type == 3 || type == 5;
    bool attenuated = type == 4 || type == 5;
    // Light 0 aims at the origin from above it and light 6 along the camera: never zero.
    bool ownAim = n >= 1 && n <= 5;
    if (aimed && ownAim && l.direction.x == 0 && l.direction.y == 0 && l.direction.z == 0)
        return "its direction is 0,0,0";
    // The linear and quadratic terms are never negative, so the constant bounds it from below.
    if (attenuated && !(l.atn_cnst > 0))
        return "its atn_cnst is 0";
    // Key C makes light 0 a soft spot at any time, so its cone is held to that whatever its
    // kind now.
    if ((type == 5 || n == 0) && l.cutOff == l.outerCutOff)
        return "its cutOff and outerCutOff are equal";
    return nullptr;
}

namespace {

double clampedTo(const AdjustableValue& e, double v)
{
    return std::fmin(std::fmax(v, e.min), e.max);
}

// The light an entry belongs to, or -1 for the materials, the scene and the echoes.
int lightOf(const AdjustableValue& e)
{
    return std::strncmp(e.group, "Light ", 6) == 0 ? e.index : -1;
}

ValueSet writeNumbers(const AdjustableValue& e, const ValueTargets& t, const double* numbers)
{
    ValuePlace p = e.locate(t, e.index);
    double v = numbers[0];
    switch (e.kind) {
    case ValueKind::readOnly:
        return ValueSet::refused;
    case ValueKind::toggle:
        *p.flag = v != 0;
        return ValueSet::taken;
    case ValueKind::solo:
        setSolo(t.scene, e.index, v != 0);
        return ValueSet::taken;
    case ValueKind::choice:
        *p.whole = static_cast<int>(std::lround(clampedTo(e, v)));
        return *p.whole == v ? ValueSet::taken : ValueSet::clamped;
    case ValueKind::powerOfTwo: {
        int log = static_cast<int>(std::lround(std::log2(clampedTo(e, v))));
        setShininessLog(t.controls, log);
        return (1 << log) == v ? ValueSet::taken : ValueSet::clamped;
    }
    case ValueKind::coneAngle:
        *p.floats = coneCosine(static_cast<float>(clampedTo(e, v)));
        return inRange(e, v) ? ValueSet::taken : ValueSet::clamped;
    case ValueKind::exponent:
        p.floats[0] = p.floats[1] = p.floats[2] = static_cast<float>(clampedTo(e, v));
        return inRange(e, v) ? ValueSet::taken : ValueSet::clamped;
    default:
        break;
    }
    ValueSet set = ValueSet::taken;
    for (int c = 0; c < p.count; ++c) {
        p.floats[c] = static_cast<float>(clampedTo(e, numbers[c]));
        if (!inRange(e, numbers[c]))
            set = ValueSet::clamped;
    }
    return set;
}

}  // namespace

ValueSet setValueNumbers(const AdjustableValue& e, const ValueTargets& t, const double* numbers,
                         std::string* why)
{
    // The theme's colours go in first, or the next upload would write them over this value.
    applyLightTheme(t.scene.sceneLights, t.scene.lightControls, t.controls.backgroundIndex);
    int count = e.kind == ValueKind::colour || e.kind == ValueKind::vector ? 3 : 1;
    for (int c = 0; c < count; ++c)
        if (std::isnan(numbers[c])) {
            if (why)
                *why = valueRangeText(e);
            return ValueSet::refused;
        }
    int n = lightOf(e);
    // A light's record and light 0's type as they were, to put back when the shader would
    // divide by zero with the new value.
    const ControlState controlsBefore = t.controls;
    Light before{};
    if (n >= 0)
        before = lightRecord(t, n);
    ValueSet set = writeNumbers(e, t, numbers);
    if (set == ValueSet::refused) {
        if (why)
            *why = valueRangeText(e);
        return set;
    }
    const char* fault = n >= 0 ? lightDivisionFault(t, n) : nullptr;
    if (fault) {
        lightRecord(t, n) = before;
        t.controls.selectedLightType = controlsBefore.selectedLightType;
        if (why)
            *why = "light" + std::to_string(n) + " would divide by zero: " + fault;
        return ValueSet::refused;
    }
    return set;
}

bool setValueText(const AdjustableValue& e, const ValueTargets& t, const std::string& text,
                  std::string& why)
{
    why = valueRangeText(e);
    double numbers[3] = {0, 0, 0};
    double& v = numbers[0];
    bool read = false;
    switch (e.kind) {
    case ValueKind::readOnly:
        return false;
    case ValueKind::toggle:
    case ValueKind::solo:
        read = text == "on" || text == "off";
        v = text == "on" ? 1 : 0;
        break;
    case ValueKind::choice:
        for (int i = 0; e.words && i <= static_cast<int>(e.max - e.min); ++i)
            if (text == e.words[i]) {
                v = e.min + i;
                read = true;
            }
        if (!e.words)
            read = parsePlain(text, v) && v == std::floor(v) && inRange(e, v);
        break;
    case ValueKind::powerOfTwo:
        for (int log = 1; log <= 8; ++log)
            if (text == std::to_string(1 << log)) {
                v = 1 << log;
                read = true;
            }
        break;
    case ValueKind::coneAngle:
    case ValueKind::exponent:
    case ValueKind::number:
        read = parsePlain(text, v) && inRange(e, v);
        break;
    case ValueKind::colour:
    case ValueKind::vector: {
        read = true;
        std::string::size_type from = 0;
        for (int c = 0; c < 3 && read; ++c) {
            std::string::size_type comma = text.find(',', from);
            bool last = c == 2;
            std::string part = text.substr(from, last ? std::string::npos : comma - from);
            read = last == (comma == std::string::npos) && parsePlain(part, numbers[c]) &&
                   inRange(e, numbers[c]);
            from = comma + 1;
        }
        break;
    }
    }
    if (!read)
        return false;
    if (setValueNumbers(e, t, numbers, &why) == ValueSet::refused)
        return false;
    why.clear();
    return true;
}

bool setValueText(const AdjustableValue& e, const ValueTargets& t, const std::string& text)
{
    std::string why;
    return setValueText(e, t, text, why);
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
    case ValueKind::readOnly:
        range = "read only";
        break;
    case ValueKind::choice:
        range = choiceRangeText(static_cast<int>(e.min), static_cast<int>(e.max), e.words);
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

std::string choiceRangeText(int first, int last, const char* const* words)
{
    if (!words)
        return std::to_string(first) + " to " + std::to_string(last);
    std::string range;
    for (int i = 0; i <= last - first; ++i)
        range += std::string(i == 0 ? "" : i == last - first ? " or " : ", ") + words[i];
    return range;
}

const char* unusedFieldReason(const AdjustableValue& e, const ValueTargets& t)
{
    int n = lightOf(e);
    if (n < 0)
        return nullptr;
    int type = n == 0 ? t.controls.selectedLightType : lightRecord(t, n).type;
    const char* field = e.field;
    auto is = [field](const char* name) { return std::strcmp(field, name) == 0; };
    bool kept = is("on") || is("solo") || is("type");
    bool fades = type == 4 || type == 5;
    bool spot = type == 3 || type == 5;
    if (kept)
        return nullptr;
    if (type == 0)
        return "An off light adds nothing: none of its values counts";
    if (is("position") && type == 1)
        return "A directional light has no place, only a direction";
    if (is("direction") && (type == 2 || type == 4))
        return "A point light shines every way: it has no direction";
    if (std::strncmp(field, "atn_", 4) == 0 && !fades)
        return "Only an attenuated point and a soft spot fade with distance";
    if (is("outerCutOff") && type == 3)
        return "A hard spot's edge is at cutOff alone";
    if ((is("cutOff") || is("outerCutOff")) && !spot)
        return "Only the spots have a cone";
    return nullptr;
}

const char attenuationWarning[] =
    "c + l d + q d d falls to 0 or below here: the shader divides by it, and the light is "
    "infinite or negative";
const char invertedConeWarning[] =
    "The inner angle is wider than the outer: the cone is turned inside out, dark on its axis "
    "and lit past its edge";
const char equalConeWarning[] =
    "Equal angles: the soft edge divides by zero, and shows as a hard one";

namespace {

// The curves' words, from the samples at the distances a reader can place and from the cone's
// own angles as their sliders show them, not from where a sample falls.
void writeCaptions(const Light& l, bool spot, bool soft, LightCurves& out)
{
    std::string a = "Attenuation over 0 to 50 units:";
    const int perUnit =
        (LightCurves::attenuationSamples - 1) / static_cast<int>(LightCurves::farthest);
    for (int units : {0, 5, 10, 25, 50})
        a += std::string(units ? ", " : " ") +
             roundedText(static_cast<double>(out.attenuation[units * perUnit]), 3) + " at " +
             std::to_string(units);
    a += "; the ten objects at ";
    for (int i = 0; i < 10; ++i)
        a += (i ? ", " : "") + roundedText(static_cast<double>(out.objectDistances[i]), 3);
    std::snprintf(out.attenuationCaption, sizeof out.attenuationCaption, "%s units", a.c_str());

    const std::string inner = coneAngleText(l.cutOff);
    const std::string outer = coneAngleText(l.outerCutOff);
    std::string cone = !spot   ? "no cone, full light at every angle"
                       : !soft ? "full to " + inner + " degrees, dark past it"
                       : l.cutOff > l.outerCutOff
                           ? "full to " + inner + ", dark from " + outer + " degrees"
                           : "dark to " + outer + ", full from " + inner + " degrees";
    std::snprintf(out.coneCaption, sizeof out.coneCaption,
                  "Light across the cone, 0 to 45 degrees off its axis: %s", cone.c_str());
}

}  // namespace

void lightCurves(const ValueTargets& t, int n, Vec3 position, LightCurves& out)
{
    const Light& l = lightRecord(t, n);
    int type = n == 0 ? t.controls.selectedLightType : l.type;
    bool attenuated = type == 4 || type == 5;
    out.attenuationWarning = nullptr;
    out.coneWarning = nullptr;
    // As the shader computes it, 1 / denominator; a zero one is held at the largest float,
    // where the shader's is infinite.
    for (int i = 0; i < LightCurves::attenuationSamples; ++i) {
        float d =
            LightCurves::farthest * static_cast<float>(i) / (LightCurves::attenuationSamples - 1);
        float denominator = l.atn_cnst + l.atn_lin * d + l.atn_quad * d * d;
        out.attenuation[i] = !attenuated        ? 1.0f
                             : denominator == 0 ? std::numeric_limits<float>::max()
                                                : 1.0f / denominator;
        if (attenuated && !(denominator > 0))
            out.attenuationWarning = attenuationWarning;
    }
    for (int i = 0; i < 10; ++i) {
        Vec3 v = objectPositions[i] - position;
        out.objectDistances[i] = static_cast<float>(std::sqrt(static_cast<double>(dot(v, v))));
    }
    bool spot = type == 3 || type == 5;
    bool soft = type == 5 && l.cutOff != l.outerCutOff;
    if (type == 5 && l.cutOff < l.outerCutOff)
        out.coneWarning = invertedConeWarning;
    if (type == 5 && l.cutOff == l.outerCutOff)
        out.coneWarning = equalConeWarning;
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float c = coneCosine(LightCurves::coneDegrees * static_cast<float>(i) /
                             (LightCurves::falloffSamples - 1));
        if (!spot)
            out.falloff[i] = 1.0f;
        else if (!soft)  // a hard spot, or a soft one of no width: the edge at cutOff
            out.falloff[i] = c >= l.cutOff ? 1.0f : 0.0f;
        else
            out.falloff[i] =
                std::fmin(std::fmax((c - l.outerCutOff) / (l.cutOff - l.outerCutOff), 0.0f), 1.0f);
    }
    writeCaptions(l, spot, soft, out);
}

void setSolo(FrameResources& scene, int light, bool on)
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

void startValues(ControlState& controls, FrameResources& scene, int backgroundIndex)
{
    controls = startControls();
    resetSceneValues(scene);
    applyLightTheme(scene.sceneLights, scene.lightControls, backgroundIndex);
}

void resetValues(ControlState& controls, FrameResources& scene)
{
    // The type, mesh, material choice, theme and light 0's type are where the learner is, as
    // the keys put them; the theme's colours go back into lights 2 to 5 with the next upload.
    setShininessLog(controls, startControls().specularShiny_log);
    resetSceneValues(scene);
}
