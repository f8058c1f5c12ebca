// What differs between the desktop's OpenGL 3.3 core and the browser's WebGL 2 for the
// same shader pair and images: the shader text and the texture formats. Both are plain
// functions over data, so the desktop's tests check the browser's side too.
#pragma once

#include <string>

#include "gpu/gl.h"

enum class GlApi { core33, es30 };

#ifdef __EMSCRIPTEN__
constexpr GlApi targetGlApi = GlApi::es30;
#else
constexpr GlApi targetGlApi = GlApi::core33;
#endif

// The desktop's GLSL 330 core text as GLSL ES 3.00: its version line, when it is exactly
// "#version 330 core" after only blank lines and comments, replaced; default precisions
// added, and a #line so that reports keep the file's line numbers. Any other version line
// is left for the compiler to refuse. An empty text (a failed read) stays empty.
std::string toEsDialect(const std::string& source);

struct TextureFormat {
    GLint internalFormat;
    GLenum format;
    bool greyAlphaSwizzle;  // two channels sampled as grey in red, green and blue
};

// The upload formats for an image of 1 to 4 channels. WebGL 2 rejects unsized GL_RED and
// GL_RG and has no swizzle, so ES takes sized GL_R8 for grey and luminance-alpha for grey
// with alpha, which sample to the same values as the desktop's formats.
TextureFormat textureFormatFor(int channels, GlApi api = targetGlApi);
