// Image files to mip-mapped, repeating 2D textures, and the fixed tie of the ten
// sampler uniforms to texture units 0 to 9.
#pragma once

#include <array>

#include "gpu/gl.h"

// Returns the generated name also when the image could not be loaded; a failure
// prints one line with the path as passed.
GLuint loadTexture(const char* path);

// loadTexture's GL side: decoded, tightly packed pixels into the texture name, with
// mipmaps, repeat wrapping and trilinear filtering; leaves the texture bound.
void uploadTexture(GLuint name, const unsigned char* pixels, int width, int height, int channels);

// The size of level 0 as uploadTexture last gave it to the name, {0, 0} for a name it never
// had: WebGL can ask a texture nothing of its size.
struct TextureSize {
    int width;
    int height;
};
TextureSize uploadedTextureSize(GLuint name);

struct TextureSet {
    GLuint icon1Texture;
    GLuint icon1AmbientTexture;
    GLuint icon1SpecularTexture;
    GLuint icon1NormalTexture;
    GLuint icon2Texture;
    GLuint icon2AmbientTexture;
    GLuint icon2SpecularTexture;
    GLuint icon2NormalTexture;
};

constexpr int textureUnitCount = 10;
extern const char* const samplerUniformNames[textureUnitCount];

// Switches the decoder's vertical flip on, then loads lessonImageFiles in order.
TextureSet loadTextureSet();

// For the programs that build the set more than once; the viewer's goes with the context.
void deleteTextureSet(const TextureSet& set);

// Makes the program current and points each sampler uniform at its unit.
void setSamplerUniforms(GLuint programId);

// The texture object bound on each unit: each set's base image is also its diffuse map.
std::array<GLuint, textureUnitCount> unitTextures(const TextureSet& set);
