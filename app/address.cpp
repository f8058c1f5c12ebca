// The address parameters: one table of names, the values each takes, and where they go.
#include "app/address.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include "app/scene_values.h"
#include "gpu/console_text.h"

namespace {

// "on" is the wipe of types, as the address said before there were two.
const char* const wipeWords[] = {"off", "on", "pairs"};

// The address's own ranges; first past last marks a parameter the value table holds, whose
// range it takes with the table's words, or by number.
struct OwnRange {
    int first, last;
    const char* const* words;
};
constexpr OwnRange inValueTable = {0, -1, nullptr};
constexpr OwnRange numberInValueTable = {0, -2, nullptr};

// clang-format off
const struct {
    const char* name;
    int ControlState::*field;
    OwnRange own;
} parameterRows[addressParameterCount] = {
    {"type",     &ControlState::renderingType,     inValueTable},
    {"mesh",     &ControlState::meshToggle,        inValueTable},
    {"material", &ControlState::materialToggle,    inValueTable},
    {"light0",   &ControlState::selectedLightType, numberInValueTable},
    {"theme",    &ControlState::backgroundIndex,   inValueTable},
    {"wipe",     &ControlState::wipeToggle,        {wipeOff, wipeOfPairs, wipeWords}},
    {"left",     &ControlState::wipeLeftType,      {1, renderingTypeCount, nullptr}},
    {"right",    &ControlState::wipeRightType,     {1, renderingTypeCount, nullptr}},
    {"line",     &ControlState::wipeLinePercent,   {wipeLineFirst, wipeLineLast, nullptr}},
};
// clang-format on

AddressParameters buildAddressParameters()
{
    AddressParameters parameters;
    for (int i = 0; i < addressParameterCount; ++i) {
        const auto& row = parameterRows[i];
        OwnRange range = row.own;
        if (range.first > range.last) {
            const AdjustableValue& e = *findAdjustableValue(row.name);
            const bool byNumber = range.last == numberInValueTable.last;
            range = {static_cast<int>(e.min), static_cast<int>(e.max),
                     byNumber ? nullptr : e.words};
        }
        parameters[i] = {row.name,    row.field,
                         range.first, range.last - range.first + 1,
                         range.words, choiceRangeText(range.first, range.last, range.words)};
    }
    return parameters;
}

}  // namespace

const AddressParameters& addressParameters()
{
    static const AddressParameters parameters = buildAddressParameters();
    return parameters;
}

int addressValue(const ControlState& state, const AddressParameter& p) { return state.*p.field; }

namespace {

void setAddressValue(ControlState& state, const AddressParameter& p, int v) { state.*p.field = v; }

bool allDigits(const std::string& text)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The value's field content, or -1 when it is not one of the parameter's values.
int parseValue(const AddressParameter& p, const std::string& value)
{
    if (p.words) {
        for (int i = 0; i < p.count; ++i)
            if (value == p.words[i])
                return p.first + i;
        return -1;
    }
    if (!allDigits(value))
        return -1;
    int n = std::atoi(value.c_str());
    return n >= p.first && n < p.first + p.count ? n : -1;
}

void reportIgnored(std::ostream& out, const std::string& name, const std::string& value,
                   const char* why)
{
    out << "Address: " << printable(name) << "=" << printable(value) << " ignored, " << why
        << std::endl;
}

}  // namespace

const char unreadableShaderTextLine[] =
    "Address: the edited shader text ignored, it is not text this page wrote";

void applyAddressParameter(ControlState& state, ClockPin& clock, const std::string& name,
                           const std::string& value, std::ostream& out)
{
    if (name == "clock") {
        double seconds = 0;
        double again = 0;
        // A value whose written form would not read back is refused now, so that every
        // address the page writes opens as it was.
        if (!parseSeconds(value, seconds) || !parseSeconds(secondsText(seconds), again) ||
            again != seconds) {
            reportIgnored(out, name, value, "clock is seconds, 0 or more");
            return;
        }
        clock = {true, seconds};
        return;
    }
    for (const AddressParameter& p : addressParameters()) {
        if (name != p.name)
            continue;
        int v = parseValue(p, value);
        if (v < 0) {
            std::string why = std::string(p.name) + " is " + p.range;
            reportIgnored(out, name, value, why.c_str());
            return;
        }
        setAddressValue(state, p, v);
        return;
    }
    reportIgnored(out, name, value, "no such parameter");
}

namespace {

bool isAddressParameter(const char* name)
{
    for (const AddressParameter& p : addressParameters())
        if (std::string(name) == p.name)
            return true;
    return false;
}

// The table's entries that the address carries: settable, and not one of the parameters
// above under the same word.
bool carriedByAddress(const AdjustableValue& e)
{
    return e.kind != ValueKind::readOnly && !isAddressParameter(e.name);
}

void addToQuery(std::string& query, const std::string& name, const std::string& value)
{
    query += (query.empty() ? "" : "&") + name + "=" + value;
}

std::string controlsQuery(const ControlState& state)
{
    const ControlState start = startControls();
    std::string query;
    for (const AddressParameter& p : addressParameters()) {
        int v = addressValue(state, p);
        if (v == addressValue(start, p))
            continue;
        addToQuery(query, p.name, p.words ? std::string(p.words[v - p.first]) : std::to_string(v));
    }
    return query;
}

// A theme after a hand colour of lights 2 to 5 in the same address: the theme goes in and the
// hand colour stays over it, with a line, so that the address means the same in either order.
// A colour that differs from the theme before it is taken for one set by hand.
void applyThemeKeepingColours(ControlState& state, ClockPin& clock, FrameResources& scene,
                              const std::string& value, std::ostream& out)
{
    applyLightTheme(scene.sceneLights, scene.lightControls, state.backgroundIndex);
    const int oldTheme = state.backgroundIndex;
    applyAddressParameter(state, clock, "theme", value, out);
    if (state.backgroundIndex == oldTheme)
        return;
    // The lights as they stand, and as the old theme alone would have them.
    FrameResources hand = scene;
    FrameResources themed = scene;
    themed.lightControls.themeApplied = -1;
    applyLightTheme(themed.sceneLights, themed.lightControls, oldTheme);
    applyLightTheme(scene.sceneLights, scene.lightControls, state.backgroundIndex);
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        if (e.kind != ValueKind::colour || std::strncmp(e.group, "Light ", 6) != 0 || e.index < 2 ||
            e.index > 5)
            continue;
        std::string text = valueText(e, {state, hand});
        if (text == valueText(e, {state, themed}))
            continue;
        setValueText(e, {state, scene}, text);
        out << "Address: " << e.name << "=" << text << " kept over theme=" << printable(value)
            << ", which comes after it" << std::endl;
    }
}

}  // namespace

void applyAddressParameter(ControlState& state, ClockPin& clock, FrameResources& scene,
                           const std::string& name, const std::string& value, std::ostream& out)
{
    if (name == "theme") {
        applyThemeKeepingColours(state, clock, scene, value, out);
        return;
    }
    const AdjustableValue* entry = findAdjustableValue(name.c_str());
    if (!entry || !carriedByAddress(*entry)) {
        applyAddressParameter(state, clock, name, value, out);
        return;
    }
    std::string why;
    if (!setValueText(*entry, {state, scene}, value, why))
        reportIgnored(out, name, value, why.c_str());
}

std::string addressQuery(const ControlState& state, const FrameResources& scene,
                         const ClockPin& clock)
{
    std::string query = controlsQuery(state);
    ControlState now = state;
    FrameResources current = scene;
    applyLightTheme(current.sceneLights, current.lightControls, state.backgroundIndex);
    ControlState startState{};
    FrameResources start = scene;
    startValues(startState, start, state.backgroundIndex);
    const AdjustableValue* table = adjustableValues();
    for (int i = 0; i < adjustableValueCount; ++i) {
        const AdjustableValue& e = table[i];
        if (!carriedByAddress(e))
            continue;
        std::string text = valueText(e, {now, current});
        if (text != valueText(e, {startState, start}))
            addToQuery(query, e.name, text);
    }
    if (clock.pinned)
        addToQuery(query, "clock", secondsText(clock.seconds));
    return query;
}

std::string addressQuery(const ControlState& state, const ClockPin& clock)
{
    std::string query = controlsQuery(state);
    if (clock.pinned)
        addToQuery(query, "clock", secondsText(clock.seconds));
    return query;
}
