// The JSON reader: recursive descent over the text, its depth bounded so that a file of
// brackets cannot run the stack out.
#include "exercises/json_text.h"

#include <cstdlib>

namespace {

constexpr int maxDepth = 32;

struct Reader {
    const std::string& text;
    size_t at = 0;
    std::string fault;

    bool fail(const std::string& why)
    {
        if (fault.empty()) {
            int line = 1;
            for (size_t i = 0; i < at && i < text.size(); ++i)
                line += text[i] == '\n';
            fault = "line " + std::to_string(line) + ": " + why;
        }
        return false;
    }

    void skipSpace()
    {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    bool word(const char* w)
    {
        size_t n = std::char_traits<char>::length(w);
        if (text.compare(at, n, w) != 0)
            return fail("not a JSON value");
        at += n;
        return true;
    }

    static void appendUtf8(std::string& out, unsigned c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }

    bool hex4(unsigned& c)
    {
        if (at + 4 > text.size())
            return fail("a \\u escape cut short");
        c = 0;
        for (int i = 0; i < 4; ++i) {
            char h = text[at++];
            unsigned d = h >= '0' && h <= '9'   ? h - '0'
                         : h >= 'a' && h <= 'f' ? h - 'a' + 10
                         : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                : 16;
            if (d == 16)
                return fail("a \\u escape with a character that is not hexadecimal");
            c = c * 16 + d;
        }
        return true;
    }

    bool string(std::string& out)
    {
        ++at;  // the opening quote
        while (at < text.size() && text[at] != '"') {
            char c = text[at];
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("a control character inside a string");
            ++at;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size())
                break;
            char e = text[at++];
            const char* plain = "\"\\/bfnrt";
            const char* meant = "\"\\/\b\f\n\r\t";
            if (const char* p = std::char_traits<char>::find(plain, 8, e)) {
                out += meant[p - plain];
                continue;
            }
            if (e != 'u')
                return fail("an unknown escape \\" + shownInLine(std::string(1, e)));
            unsigned u = 0;
            if (!hex4(u))
                return false;
            if (u >= 0xd800 && u < 0xdc00 && text.compare(at, 2, "\\u") == 0) {
                at += 2;
                unsigned low = 0;
                if (!hex4(low))
                    return false;
                if (low < 0xdc00 || low >= 0xe000)
                    return fail("a \\u escape of half a character");
                u = 0x10000 + ((u - 0xd800) << 10) + (low - 0xdc00);
            } else if (u >= 0xd800 && u < 0xe000) {
                return fail("a \\u escape of half a character");
            }
            appendUtf8(out, u);
        }
        if (at >= text.size())
            return fail("a string without its closing quote");
        ++at;
        return true;
    }

    bool number(double& out)
    {
        size_t start = at;
        if (text[at] == '-')
            ++at;
        auto digits = [&] {
            size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            return at > from;
        };
        bool leadingZero = at < text.size() && text[at] == '0';
        if (!digits() || (leadingZero && at - start > 1 + (text[start] == '-')))
            return fail("a number JSON does not write");
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (!digits())
                return fail("a number JSON does not write");
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                ++at;
            if (!digits())
                return fail("a number JSON does not write");
        }
        out = std::strtod(text.substr(start, at - start).c_str(), nullptr);
        return true;
    }

    bool value(JsonValue& out, int depth)
    {
        skipSpace();
        if (at >= text.size())
            return fail("the text ends where a value was expected");
        char c = text[at];
        if (c == '{' || c == '[') {
            if (depth >= maxDepth)
                return fail("nested deeper than " + std::to_string(maxDepth));
            return c == '{' ? object(out, depth + 1) : array(out, depth + 1);
        }
        if (c == '"') {
            out.kind = JsonValue::String;
            return string(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            out.kind = JsonValue::Number;
            return number(out.number);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Bool;
            out.boolean = c == 't';
            return word(c == 't' ? "true" : "false");
        }
        return word("null");
    }

    bool isAt(char c) const { return at < text.size() && text[at] == c; }

    // The items of an array or the members of an object, each read by `item`, between the
    // opening bracket at `at` and `close`, separated by commas.
    template <typename ReadItem> bool list(char close, ReadItem item)
    {
        ++at;
        skipSpace();
        if (isAt(close)) {
            ++at;
            return true;
        }
        for (;;) {
            if (!item())
                return false;
            skipSpace();
            if (isAt(',')) {
                ++at;
                continue;
            }
            if (isAt(close)) {
                ++at;
                return true;
            }
            return fail(std::string("expected ',' or '") + close + "'");
        }
    }

    bool array(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Array;
        return list(']', [&] {
            out.items.emplace_back();
            return value(out.items.back(), depth);
        });
    }

    bool object(JsonValue& out, int depth)
    {
        out.kind = JsonValue::Object;
        return list('}', [&] {
            skipSpace();
            if (!isAt('"'))
                return fail("expected a name in quotes");
            std::string name;
            if (!string(name))
                return false;
            if (out.members.count(name))
                return fail("\"" + shownInLine(name) + "\" given twice");
            skipSpace();
            if (!isAt(':'))
                return fail("expected ':'");
            ++at;
            return value(out.members[name], depth);
        });
    }
};

}  // namespace

std::string readJson(const std::string& text, JsonValue& value)
{
    Reader reader{text, 0, ""};
    value = JsonValue{};
    if (reader.value(value, 0)) {
        reader.skipSpace();
        if (reader.at != text.size())
            reader.fail("more after the value");
    }
    return reader.fault;
}

std::string shownInLine(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}
