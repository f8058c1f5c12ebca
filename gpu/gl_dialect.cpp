// The shader text and texture formats for each GL flavour.
#include "gpu/gl_dialect.h"

#include <algorithm>

namespace {

// Not in the core profile's header: ES 3.00's unsized grey-with-alpha format.
constexpr GLenum esLuminanceAlpha = 0x190A;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Past the blank lines and comments that may stand before a version line.
std::string::size_type skipSpaceAndComments(const std::string& text)
{
    std::string::size_type i = 0;
    while (i < text.size()) {
        if (isBlank(text[i]) || text[i] == '\n') {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos)
                return text.size();
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos)
                return text.size();
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// True when text from `at` to the end of its line is "#version 330 core", with spaces
// allowed between and around the words.
bool isCoreVersionLine(const std::string& text, std::string::size_type at,
                       std::string::size_type end)
{
    std::string::size_type i = at;
    auto skipBlanks = [&] {
        std::string::size_type from = i;
        while (i < end && isBlank(text[i]))
            ++i;
        return i > from;
    };
    auto word = [&](const char* w) {
        std::string::size_type n = std::char_traits<char>::length(w);
        if (text.compare(i, n, w) != 0)
            return false;
        i += n;
        return true;
    };
    if (!word("#"))
        return false;
    skipBlanks();
    if (!word("version") || !skipBlanks() || !word("330") || !skipBlanks() || !word("core"))
        return false;
    skipBlanks();
    return i == end;
}

}  // namespace

std::string toEsDialect(const std::string& source)
{
    if (source.empty())
        return source;
    // Only the desktop's own version line gives way to ES's; any other stays for the
    // compiler to refuse, so that what is built is what the text says. It is blanked,
    // not removed, so that every line keeps its number.
    std::string body = source;
    std::string::size_type at = skipSpaceAndComments(source);
    std::string::size_type end = std::min(source.find('\n', at), source.size());
    if (at < source.size() && isCoreVersionLine(source, at, end))
        body.erase(at, end - at);
    // In GLSL ES 3.00 the line after "#line N" is line N.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "#line 1\n" +
           body;
}

TextureFormat textureFormatFor(int channels, GlApi api)
{
    bool es = api == GlApi::es30;
    switch (channels) {
    case 1:
        return es ? TextureFormat{GL_R8, GL_RED, false} : TextureFormat{GL_RED, GL_RED, false};
    case 2:
        return es ? TextureFormat{esLuminanceAlpha, esLuminanceAlpha, false}
                  : TextureFormat{GL_RG, GL_RG, true};
    case 3:
        return {GL_RGB, GL_RGB, false};
    default:
        return {GL_RGBA, GL_RGBA, false};
    }
}
