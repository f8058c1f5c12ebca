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

Light& lightRecord(const ValueTargets& t, int n)
{
    return n == 0 ? t.scene.lightControls.movingLight : t.scene.sceneLights[n - 1];
}

ValuePlace floats(float* f, int count) { return {f, nullptr, nullptr, count}; }
ValuePlace vec(Vec3& v) { return floats(&v.x, 3); }
ValuePlace whole(int* i) { return {nullptr, i, nullptr, 1}; }

template <Vec3 Light::*field> ValuePlace lightVec(const ValueTargets& t, int n)
{
    return vec(lightRecord(t, n).*field);
}

template <float Light::*field> ValuePlace lightFloat(const ValueTargets& t, int n)
{
    return floats(&(lightRecord(t, n).*field), 1);
}

ValuePlace lightType(const ValueTargets& t, int n)
{
    // Light 0's type is the one key C steps.
    return whole(n == 0 ? &t.controls.selectedLightType : &lightRecord(t, n).type);
}

ValuePlace lightOn(const ValueTargets& t, int n)
{
    return {nullptr, nullptr, &t.scene.lightControls.on[n], 1};
}

ValuePlace lightSolo(const ValueTargets& t, int /*n*/)
{
    return whole(&t.scene.lightControls.solo);
}

Material& materialRecord(const ValueTargets& t, int row)
{
    return row < 0 ? t.scene.materials.fixed : t.scene.materials.table[row];
}

template <Vec3 Material::*field> ValuePlace materialVec(const ValueTargets& t, int row)
{
    return vec(materialRecord(t, row).*field);
}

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

const char* const lightTypeWords[] = {"off",       "directional",      "point",
                                      "hard spot", "attenuated point", "soft spot"};
const char* const meshWords[] = {"quad", "cube"};
const char* const materialWords[] = {"one", "table"};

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
    {"atn_cnst",    ValueKind::number,    0.01f, 4, 0.01f, "",      "Constant term c of the attenuation 1 / (c + l d + q d d); above 0, so it never divides by 0", nullptr, lightFloat<&Light::atn_cnst>},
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

const Row sceneRows[] = {
    {"type",     ValueKind::choice, 1, renderingTypeCount, 1, "", "The rendering type, as key R steps it: which terms and maps are shown", nullptr, controlInt<&ControlState::renderingType>},
    {"mesh",     ValueKind::choice, 0, 1,  1, "", "Quad or cube, as key S", meshWords, controlInt<&ControlState::meshToggle>},
    {"material", ValueKind::choice, 0, 1,  1, "", "One material for all, or the table's row per object, as key M", materialWords, controlInt<&ControlState::materialToggle>},
    {"theme",    ValueKind::choice, 0, 4,  1, "", "Background and the colours of lights 2 to 5, as key E; it sets their colours anew", nullptr, controlInt<&ControlState::backgroundIndex>},
};

const Row echoRows[] = {
    {"ambientIntensity",  ValueKind::shown, 0.1f, 1, 0.1f, "", "Shift and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::ambientIntensity>},
    {"diffuseIntensity",  ValueKind::shown, 0.1f, 1, 0.1f, "", "Alt and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::diffuseIntensity>},
    {"specularIntensity", ValueKind::shown, 0.1f, 1, 0.1f, "", "Ctrl and the wheel: echoed on the console, changes no picture", nullptr, controlFloat<&ControlState::specularIntensity>},
    {"specularShinyness", ValueKind::shown, 2, 256, 0, "", "Shift, Ctrl and the wheel: the fixed material's exponent", nullptr, controlFloat<&ControlState::specularShinyness>},
};
// clang-format on

ValuePlace fixedShininess(const ValueTargets& t, int /*row*/)
{
    return whole(&t.controls.specularShiny_log);
}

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
            if (placed && n == 6) {
                e.kind = ValueKind::shown;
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
                std::snprintf(name, sizeof name, "material.%s", r.label);
            else
                std::snprintf(name, sizeof name, "table%d.%s", row, r.label);
            AdjustableValue e = entryOf(r, name, group, row);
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
        table[at++] = entryOf(r, r.label, "Scene", 0);
    for (const Row& r : echoRows)
        table[at++] = entryOf(r, r.label, "Echoes", 0);
    return table;
}

// The shortest degrees that give back the same cosine.
std::string angleText(float cosine)
{
    return shortestDecimal(static_cast<double>(coneDegrees(cosine)), 9, [cosine](const char* text) {
        return coneCosine(std::strtof(text, nullptr)) == cosine;
    });
}

bool inRange(const AdjustableValue& e, double v) { return v >= e.min && v <= e.max; }

}  // namespace

const AdjustableValue* adjustableValues()
{
    static const ValueTable table = buildValueTable();
    return table.data();
}

const AdjustableValue* findAdjustableValue(const char* name)
{
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i)
        if (std::strcmp(table[i].name, name) == 0)
            return &table[i];
    return nullptr;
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
    case ValueKind::shown:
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
    case ValueKind::shown:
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
    case ValueKind::shown:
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
    const char* label = e.label;
    auto is = [label](const char* name) { return std::strcmp(label, name) == 0; };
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
    if (std::strncmp(label, "atn_", 4) == 0 && !fades)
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
    out.widestDegrees =
        std::fmin(std::fmax(coneDegrees(l.outerCutOff), coneDegrees(l.cutOff)) + 10, 180);
    for (int i = 0; i < LightCurves::falloffSamples; ++i) {
        float c = coneCosine(out.widestDegrees * static_cast<float>(i) /
                             (LightCurves::falloffSamples - 1));
        if (!spot)
            out.falloff[i] = 1.0f;
        else if (!soft)  // a hard spot, or a soft one of no width: the edge at cutOff
            out.falloff[i] = c >= l.cutOff ? 1.0f : 0.0f;
        else
            out.falloff[i] =
                std::fmin(std::fmax((c - l.outerCutOff) / (l.cutOff - l.outerCutOff), 0.0f), 1.0f);
    }
}

void setSolo(Scene& scene, int light, bool on)
{
    int& solo = scene.lightControls.solo;
    if (on)
        solo = light;
    else if (solo == light)
        solo = -1;
}

void setShininessLog(ControlState& controls, int log)
{
    controls.specularShiny_log = log;
    controls.specularShinyness = static_cast<float>(1 << log);
}

void startValues(ControlState& controls, Scene& scene, int backgroundIndex)
{
    controls = startControls();
    resetSceneValues(scene);
    applyLightTheme(scene.sceneLights, scene.lightControls, backgroundIndex);
}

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
