// The timeline's snapshots as plain data: made, numbered, bounded and described.
#include "app/timeline.h"

#include <cstdio>
#include <utility>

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
