// The shader text and texture formats for each GL flavour.
#include "gpu/gl_dialect.h"

namespace {

// Not in the core profile's header: ES 3.00's unsized grey-with-alpha format.
constexpr GLenum esLuminanceAlpha = 0x190A;

}  // namespace

std::string toEsDialect(const std::string& source)
{
    if (source.empty())
        return source;
    // In GLSL ES 3.00 the line after "#line N" is line N.
    std::string body = source;
    const char* firstLine = "#line 1\n";
    if (source.compare(0, 8, "#version") == 0) {
        std::string::size_type end = source.find('\n');
        body = end == std::string::npos ? std::string() : source.substr(end + 1);
        firstLine = "#line 2\n";
    }
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n" +
           std::string(firstLine) + body;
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
