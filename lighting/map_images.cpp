// Trilinear sampling as the driver does it, to within a level's rounding.
#include "lighting/map_images.h"

#include <algorithm>
#include <cmath>

namespace {

float texel(const MapLevel& level, int x, int y, int c)
{
    x = (x % level.width + level.width) % level.width;
    y = (y % level.height + level.height) % level.height;
    return level.rgba[(size_t(y) * level.width + x) * 4 + c] / 255.0f;
}

// The driver filters eight-bit texels with eight-bit weights.
float weight(float f) { return std::floor(f * 256.0f) / 256.0f; }

Rgba bilinear(const MapLevel& level, float s, float t)
{
    const float u = s * level.width - 0.5f, v = t * level.height - 0.5f;
    const float fx = std::floor(u), fy = std::floor(v);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    const float a = weight(u - fx), b = weight(v - fy);
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = (1 - a) * (1 - b) * texel(level, x, y, c) +
                 a * (1 - b) * texel(level, x + 1, y, c) + (1 - a) * b * texel(level, x, y + 1, c) +
                 a * b * texel(level, x + 1, y + 1, c);
    return {out[0], out[1], out[2], out[3]};
}

Rgba mix(Rgba a, Rgba b, float f)
{
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}

}  // namespace

float mapLevelOfDetail(const MapImage& map, float dsdx, float dtdx, float dsdy, float dtdy)
{
    if (map.levels.empty())
        return 0;
    const float w = static_cast<float>(map.levels[0].width);
    const float h = static_cast<float>(map.levels[0].height);
    const float rho = std::max(std::hypot(dsdx * w, dtdx * h), std::hypot(dsdy * w, dtdy * h));
    return rho > 0 ? std::log2(rho) : -1.0f;
}

Rgba sampleMap(const MapImage& map, float s, float t, float dsdx, float dtdx, float dsdy,
               float dtdy)
{
    if (map.levels.empty())
        return {0, 0, 0, 1};
    const float lod = mapLevelOfDetail(map, dsdx, dtdx, dsdy, dtdy);
    if (lod <= 0)
        return bilinear(map.levels[0], s, t);
    const int last = static_cast<int>(map.levels.size()) - 1;
    const float clamped = std::min(lod, static_cast<float>(last));
    const int lower = static_cast<int>(std::floor(clamped));
    const int upper = std::min(lower + 1, last);
    return mix(bilinear(map.levels[lower], s, t), bilinear(map.levels[upper], s, t),
               weight(clamped - static_cast<float>(lower)));
}

#ifdef __EMSCRIPTEN__
// WebGL reads no texture back and tells no level's size: each level the driver made is read
// through a framebuffer it is attached to, from the size the upload gave level 0. The lesson's
// images are RGB and RGBA, which a framebuffer takes.
void readMapImages(const std::array<GLuint, textureUnitCount>& unitTextures, MapImages& out)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int u = 0; u < textureUnitCount; ++u) {
        out[u].levels.clear();
        const TextureSize size = uploadedTextureSize(unitTextures[u]);
        for (int level = 0; size.width > 0 && size.height > 0; ++level) {
            const int w = std::max(size.width >> level, 1), h = std::max(size.height >> level, 1);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   unitTextures[u], level);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                break;
            MapLevel l{w, h, std::vector<unsigned char>(size_t(w) * h * 4)};
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
            out[u].levels.push_back(std::move(l));
            if (w == 1 && h == 1)
                break;
        }
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}
#else
void readMapImages(const std::array<GLuint, textureUnitCount>& unitTextures, MapImages& out)
{
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int u = 0; u < textureUnitCount; ++u) {
        glBindTexture(GL_TEXTURE_2D, unitTextures[u]);
        out[u].levels.clear();
        for (int level = 0;; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0)
                break;
            MapLevel l{w, h, std::vector<unsigned char>(size_t(w) * h * 4)};
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
            out[u].levels.push_back(std::move(l));
            if (w == 1 && h == 1)
                break;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}
#endif
