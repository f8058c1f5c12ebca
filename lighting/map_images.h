// The maps as the textures hold them, every mip level, read back once from the driver, and
// sampled on the CPU as the shader's `texture` samples them: repeating, trilinear, the level
// chosen from the texture coordinate's change across a pixel.
#pragma once

#include <array>
#include <vector>

#include "gpu/gl.h"
#include "gpu/texture.h"

struct Rgba {
    float r, g, b, a;
};

struct MapLevel {
    int width;
    int height;
    std::vector<unsigned char> rgba;  // bottom row first, as GL holds it
};

struct MapImage {
    std::vector<MapLevel> levels;  // level 0 first
};

// One a sampler unit, in samplerUniformNames' order.
using MapImages = std::array<MapImage, textureUnitCount>;

// The mip level the pixel's change of texture coordinate asks for: 0 or less where the map
// is magnified.
float mapLevelOfDetail(const MapImage& map, float dsdx, float dtdx, float dsdy, float dtdy);

// What `texture(map, (s, t))` gives for a pixel whose texture coordinate changes by
// (dsdx, dtdx) to the right and (dsdy, dtdy) upward.
Rgba sampleMap(const MapImage& map, float s, float t, float dsdx, float dtdx, float dsdy,
               float dtdy);

// Reads every level of each unit's texture; leaves texture unit 0 active with no texture bound
// to GL_TEXTURE_2D on it.
void readMapImages(const std::array<GLuint, textureUnitCount>& unitTextures, MapImages& out);
