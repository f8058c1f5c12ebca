// The timeline's snapshots as plain data: made, numbered, bounded and described.
#include "app/timeline.h"

#include <algorithm>
#include <cstdint>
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

GLuint addSnapshot(Timeline& timeline, Snapshot snapshot)
{
    GLuint dropped = 0;
    if (timeline.snapshots.size() >= timelineBound) {
        dropped = timeline.snapshots.front().pictureTexture;
        timeline.snapshots.erase(timeline.snapshots.begin());
    }
    snapshot.number = ++timeline.taken;
    timeline.snapshots.push_back(std::move(snapshot));
    return dropped;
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

std::string snapshotValues(const ControlState& controls, const FrameResources& scene)
{
    ControlState shown = controls;
    const ControlState start = startControls();
    shown.wipeToggle = start.wipeToggle;
    shown.wipeLeftType = start.wipeLeftType;
    shown.wipeRightType = start.wipeRightType;
    shown.wipeLinePercent = start.wipeLinePercent;
    return addressQuery(shown, scene, ClockPin{false, 0});
}

void setSnapshotValues(ControlState& controls, FrameResources& scene, const std::string& values,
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

namespace {

// The UTF-16 units of UTF-8 text, as a JavaScript string holds it; a byte that starts no
// sequence counts as itself.
std::vector<unsigned> utf16Units(const std::string& text)
{
    std::vector<unsigned> units;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        unsigned point = extra ? lead & (0x3f >> extra) : lead;
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3f);
        if (point >= 0x10000) {
            units.push_back(0xd800 + ((point - 0x10000) >> 10));
            units.push_back(0xdc00 + ((point - 0x10000) & 0x3ff));
        } else {
            units.push_back(point);
        }
    }
    return units;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string hunksJson(const std::vector<LineHunk>& hunks)
{
    std::string json = "[";
    for (const LineHunk& h : hunks) {
        json += (json.size() > 1 ? ",[" : "[") + std::to_string(h.first) + "," +
                std::to_string(h.taken) + ",[";
        for (size_t i = 0; i < h.put.size(); ++i)
            json += (i ? "," : "") + jsonString(h.put[i]);
        json += "]]";
    }
    return json + "]";
}

// Deflate's stored blocks: a header byte (the last block's 1), the length and its complement.
std::string storedDeflate(const std::string& bytes)
{
    std::string out;
    size_t at = 0;
    do {
        const size_t length = std::min<size_t>(bytes.size() - at, 65535);
        const bool last = at + length == bytes.size();
        out += static_cast<char>(last ? 1 : 0);
        for (unsigned v :
             {static_cast<unsigned>(length), static_cast<unsigned>(~length & 0xffff)}) {
            out += static_cast<char>(v & 0xff);
            out += static_cast<char>((v >> 8) & 0xff);
        }
        out.append(bytes, at, length);
        at += length;
    } while (at < bytes.size());
    return out;
}

std::string base64Url(const std::string& bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        const size_t count = std::min<size_t>(bytes.size() - i, 3) + 1;
        for (size_t k = 0; k < count; ++k)
            out += digits[(v >> (18 - 6 * k)) & 0x3f];
    }
    return out;
}

}  // namespace

std::string lessonCheck(const ShaderSources& lesson)
{
    std::uint32_t h = 0x811c9dc5u;
    for (unsigned unit : utf16Units(lesson.vertex + std::string(1, '\0') + lesson.fragment)) {
        h ^= unit;
        h *= 0x01000193u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
    return hex;
}

std::string snapshotLink(const Snapshot& snapshot, const ShaderSources& lesson)
{
    std::string link = snapshot.values.empty() ? "" : "?" + snapshot.values;
    if (snapshot.vertexHunks.empty() && snapshot.fragmentHunks.empty())
        return link;
    std::string json = "{\"lesson\":" + jsonString(lessonCheck(lesson));
    if (!snapshot.vertexHunks.empty())
        json += ",\"vertex\":" + hunksJson(snapshot.vertexHunks);
    if (!snapshot.fragmentHunks.empty())
        json += ",\"fragment\":" + hunksJson(snapshot.fragmentHunks);
    return link + "#lines=" + base64Url(storedDeflate(json + "}"));
}
