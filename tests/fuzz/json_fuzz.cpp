// The exercise files' JSON reader fed arbitrary bytes. A text is read or refused: a refusal
// is one line, "line N: WHY", N a line of the text, with no control character in it; a
// value read is written out again and reads back as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exercises/json_text.h"

namespace {

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "json_fuzz: %s\n", what);
        std::abort();
    }
}

void writeString(const std::string& s, std::string& out)
{
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

// JSON writes no infinity; a number past a double's range reads as one, and 1e999 does too.
void writeJson(const JsonValue& v, std::string& out)
{
    switch (v.kind) {
    case JsonValue::Null:
        out += "null";
        break;
    case JsonValue::Bool:
        out += v.boolean ? "true" : "false";
        break;
    case JsonValue::Number: {
        char number[40];
        if (std::isinf(v.number))
            std::snprintf(number, sizeof number, "%s", v.number < 0 ? "-1e999" : "1e999");
        else
            std::snprintf(number, sizeof number, "%.17g", v.number);
        out += number;
        break;
    }
    case JsonValue::String:
        writeString(v.text, out);
        break;
    case JsonValue::Array:
        out += '[';
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (i)
                out += ',';
            writeJson(v.items[i], out);
        }
        out += ']';
        break;
    case JsonValue::Object: {
        out += '{';
        bool first = true;
        for (const auto& member : v.members) {
            if (!first)
                out += ',';
            first = false;
            writeString(member.first, out);
            out += ':';
            writeJson(member.second, out);
        }
        out += '}';
        break;
    }
    }
}

bool same(const JsonValue& a, const JsonValue& b)
{
    if (a.kind != b.kind || a.boolean != b.boolean || a.text != b.text ||
        a.items.size() != b.items.size() || a.members.size() != b.members.size())
        return false;
    // -0 is written and read back as -0; the bits of any other number are its digits'.
    if (!(a.number == b.number && std::signbit(a.number) == std::signbit(b.number)))
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (!same(a.items[i], b.items[i]))
            return false;
    auto i = a.members.begin();
    for (auto j = b.members.begin(); j != b.members.end(); ++i, ++j)
        if (i->first != j->first || !same(i->second, j->second))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    const std::string fault = readJson(text, value);
    if (!fault.empty()) {
        unsigned long line = 0;
        int used = 0;
        check(std::sscanf(fault.c_str(), "line %lu: %n", &line, &used) == 1 && used > 0,
              "a refusal does not open with its line");
        size_t lines = 1;
        for (const char c : text)
            lines += c == '\n';
        check(line >= 1 && line <= lines, "a refusal names a line the text does not have");
        for (const char c : fault)
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                  "a refusal holds a control character");
        return 0;
    }
    std::string written;
    writeJson(value, written);
    JsonValue again;
    check(readJson(written, again).empty(), "a value written out does not read back");
    check(same(value, again), "a value written out reads back as another");
    return 0;
}
