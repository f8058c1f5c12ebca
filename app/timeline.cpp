// The timeline's snapshots as plain data: made, numbered, bounded and described.
#include "app/timeline.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "app/address.h"
#include "app/scene_values.h"

Snapshot makeSnapshot(const ShaderSources& lesson, const ShaderSources& built,
                      const std::string& values)
{
    return {0,
            built,
            lineHunks(lesson.vertex, built.vertex),
            lineHunks(lesson.fragment, built.fragment),
            values,
            {},
            0};
}

void addSnapshot(Timeline& timeline, Snapshot snapshot)
{
    snapshot.number = ++timeline.taken;
    timeline.snapshots.push_back(std::move(snapshot));
}

std::string snapshotLine(const Snapshot& snapshot)
{
    int out = 0, in = 0;
    for (const std::vector<LineHunk>* hunks : {&snapshot.vertexHunks, &snapshot.fragmentHunks})
        for (const LineHunk& h : *hunks) {
            out += h.taken;
            in += static_cast<int>(h.put.size());
        }
    return "Snapshot " + std::to_string(snapshot.number) + ": " + std::to_string(out) +
           (out == 1 ? " line out, " : " lines out, ") + std::to_string(in) + " in; " +
           (snapshot.values.empty() ? "the start's values" : snapshot.values);
}

void snapshotLabel(int number, char (&label)[wipeLabelSize])
{
    std::snprintf(label, sizeof label, "SNAPSHOT %d", number);
}

const Snapshot* findSnapshot(const Timeline& timeline, int number)
{
    for (const Snapshot& s : timeline.snapshots)
        if (s.number == number)
            return &s;
    return nullptr;
}

std::string snapshotValues(const ControlState& controls, const Scene& scene)
{
    ControlState shown = controls;
    const ControlState start = startControls();
    shown.wipeToggle = start.wipeToggle;
    shown.wipeLeftType = start.wipeLeftType;
    shown.wipeRightType = start.wipeRightType;
    shown.wipeLinePercent = start.wipeLinePercent;
    return addressQuery(shown, scene, ClockPin{false, 0});
}

void setSnapshotValues(ControlState& controls, Scene& scene, const std::string& values,
                       std::ostream& out)
{
    const ControlState start = startControls();
    const ControlState kept = controls;
    for (const AddressParameter& p : addressParameters())
        controls.*p.field = start.*p.field;
    controls.wipeToggle = kept.wipeToggle;
    controls.wipeLeftType = kept.wipeLeftType;
    controls.wipeRightType = kept.wipeRightType;
    controls.wipeLinePercent = kept.wipeLinePercent;
    resetValues(controls, scene);
    // The clock is the page's to pin at its start; here it is read and left.
    ClockPin pin{false, 0};
    std::istringstream query(values);
    std::string pair;
    while (std::getline(query, pair, '&')) {
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            applyAddressParameter(controls, pin, scene, pair.substr(0, equals),
                                  pair.substr(equals + 1), out);
    }
}
