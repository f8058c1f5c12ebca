// The GL header of the platform: the generated 3.3 core loader on the desktop, WebGL 2's
// OpenGL ES 3.0 in the browser. Everything else includes this one.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// ES 3.0 has no polygon mode; the browser's glPolygonMode (web/library.js) draws lines
// through the WEBGL_polygon_mode extension, which takes the desktop's values.
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
extern "C" void glPolygonMode(GLenum face, GLenum mode);

// Named so that the desktop's grey-with-alpha swizzle compiles; textureFormatFor never
// asks for it in ES, where WebGL 2 has no texture swizzle.
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#else
#include <glad/gl.h>
#endif
