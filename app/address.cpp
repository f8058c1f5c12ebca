// The address parameters: one table of names, the values each takes, and where they go.
#include "app/address.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include "app/scene_values.h"
#include "gpu/console_text.h"

const AddressParameter addressParameters[addressParameterCount] = {
    {"type", &ControlState::renderingType, 1, 12, {nullptr, nullptr}, "1 to 12"},
    {"mesh", &ControlState::meshToggle, 0, 3, {"quad", "cube", "sphere"}, "quad, cube or sphere"},
    {"material", &ControlState::materialToggle, 0, 2, {"one", "table"}, "one or table"},
    {"light0", &ControlState::selectedLightType, 0, 6, {nullptr, nullptr}, "0 to 5"},
    {"theme", &ControlState::backgroundIndex, 0, 5, {nullptr, nullptr}, "0 to 4"},
    {"wipe", &ControlState::wipeToggle, 0, 2, {"off", "on"}, "off or on"},
    {"left", &ControlState::wipeLeftType, 1, 12, {nullptr, nullptr}, "1 to 12"},
    {"right", &ControlState::wipeRightType, 1, 12, {nullptr, nullptr}, "1 to 12"},
    {"line",
     &ControlState::wipeLinePercent,
     wipeLineFirst,
     wipeLineLast - wipeLineFirst + 1,
     {nullptr, nullptr},
     "5 to 95"},
};

namespace {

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
    if (p.names[0]) {
        for (int i = 0; i < p.count; ++i)
            if (value == p.names[i])
                return p.first + i;
        return -1;
    }
    if (!allDigits(value))
        return -1;
    int n = std::atoi(value.c_str());
    return n >= p.first && n < p.first + p.count ? n : -1;
}

// Digits with at most one point between them: no sign, exponent, spaces or words, which
// strtod would take.
bool parseSeconds(const std::string& value, double& seconds)
{
    std::string::size_type point = value.find('.');
    std::string whole = value.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || value.size() > 32)
        return false;
    for (const std::string& part : {whole, fraction})
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
    seconds = std::strtod(value.c_str(), nullptr);
    return std::isfinite(seconds);
}

void reportIgnored(std::ostream& out, const std::string& name, const std::string& value,
                   const char* why)
{
    out << "Address: " << printable(name) << "=" << printable(value) << " ignored, " << why
        << std::endl;
}

// The shortest plain decimal that reads back as the same seconds: no exponent, which the
// reader refuses, and no '+', which an address reads as a space.
std::string secondsText(double seconds)
{
    std::ostringstream s;
    s.setf(std::ios::fixed, std::ios::floatfield);
    for (int decimals = 0; decimals <= 64; ++decimals) {
        s.str("");
        s.precision(decimals);
        s << seconds;
        if (std::strtod(s.str().c_str(), nullptr) == seconds)
            break;
    }
    return s.str();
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
    for (const AddressParameter& p : addressParameters) {
        if (name != p.name)
            continue;
        int v = parseValue(p, value);
        if (v < 0) {
            std::string why = std::string(p.name) + " is " + p.range;
            reportIgnored(out, name, value, why.c_str());
            return;
        }
        state.*p.field = v;
        return;
    }
    reportIgnored(out, name, value, "no such parameter");
}

namespace {

bool isAddressParameter(const char* name)
{
    for (const AddressParameter& p : addressParameters)
        if (std::string(name) == p.name)
            return true;
    return false;
}

// The table's entries that the address carries: settable, and not one of the parameters
// above under the same word.
bool carriedByAddress(const AdjustableValue& e)
{
    return e.kind != ValueKind::shown && !isAddressParameter(e.name);
}

void addToQuery(std::string& query, const std::string& name, const std::string& value)
{
    query += (query.empty() ? "" : "&") + name + "=" + value;
}

std::string controlsQuery(const ControlState& state)
{
    const ControlState start = startControls();
    std::string query;
    for (const AddressParameter& p : addressParameters) {
        int v = state.*p.field;
        if (v == start.*p.field)
            continue;
        addToQuery(query, p.name,
                   p.names[0] ? std::string(p.names[v - p.first]) : std::to_string(v));
    }
    return query;
}

// A theme after a hand colour of lights 2 to 5 in the same address: the theme goes in and the
// hand colour stays over it, with a line, so that the address means the same in either order.
// A colour that differs from the theme before it is taken for one set by hand.
void applyThemeKeepingColours(ControlState& state, ClockPin& clock, Scene& scene,
                              const std::string& value, std::ostream& out)
{
    applyLightTheme(scene.sceneLights, scene.lightControls, state.backgroundIndex);
    const int oldTheme = state.backgroundIndex;
    applyAddressParameter(state, clock, "theme", value, out);
    if (state.backgroundIndex == oldTheme)
        return;
    // The lights as they stand, and as the old theme alone would have them.
    Scene hand = scene;
    Scene themed = scene;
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

void applyAddressParameter(ControlState& state, ClockPin& clock, Scene& scene,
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

std::string addressQuery(const ControlState& state, const Scene& scene, const ClockPin& clock)
{
    std::string query = controlsQuery(state);
    ControlState now = state;
    Scene current = scene;
    applyLightTheme(current.sceneLights, current.lightControls, state.backgroundIndex);
    ControlState startState{};
    Scene start = scene;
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
