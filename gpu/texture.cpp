// Texture loading with stb_image and the scene's texture set.
#include "gpu/texture.h"

#include "gpu/image_file.h"

#include <stb/stb_image.h>

#include <array>
#include <iostream>

#include "gpu/gl_dialect.h"
#include "gpu/lesson_files.h"

namespace {

struct UploadedSize {
    GLuint name;
    TextureSize size;
};
// The lesson's eight and a few to spare; the oldest gives way, as a restored context's new
// names take the old ones' places.
std::array<UploadedSize, 16> uploadedSizes = {};
size_t nextUploadedSize = 0;

void noteUploadedSize(GLuint name, int width, int height)
{
    for (UploadedSize& u : uploadedSizes)
        if (u.name == name) {
            u.size = {width, height};
            return;
        }
    uploadedSizes[nextUploadedSize] = {name, {width, height}};
    nextUploadedSize = (nextUploadedSize + 1) % uploadedSizes.size();
}

}  // namespace

TextureSize uploadedTextureSize(GLuint name)
{
    for (const UploadedSize& u : uploadedSizes)
        if (u.name == name && name != 0)
            return u.size;
    return {0, 0};
}

void uploadTexture(GLuint name, const unsigned char* pixels, int width, int height, int channels)
{
    TextureFormat format = textureFormatFor(channels);
    noteUploadedSize(name, width, height);

    glBindTexture(GL_TEXTURE_2D, name);
    // Decoded rows are tightly packed; odd one- and three-channel widths would
    // skew under the default 4-byte alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.format,
                 GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (format.greyAlphaSwizzle) {
        // Grey with alpha samples as grey in red, green and blue.
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

GLuint loadTexture(const char* path)
{
    // Generated before decoding, so a failed load still uses up a name.
    GLuint name = 0;
    glGenTextures(1, &name);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = loadImage(path, &width, &height, &channels);
    if (pixels)
        uploadTexture(name, pixels, width, height, channels);
    else
        std::cout << "Texture failed to load at path: " << path << std::endl;
    // Also reached after a failed load, when pixels is null and the free does nothing.
    stbi_image_free(pixels);
    return name;
}

// clang-format off
const char* const samplerUniformNames[textureUnitCount] = {
    "mtrlTex1.texture", "mtrlTex1.ambient", "mtrlTex1.diffuse", "mtrlTex1.specular",
    "mtrlTex1.normalMap",
    "mtrlTex2.texture", "mtrlTex2.ambient", "mtrlTex2.diffuse", "mtrlTex2.specular",
    "mtrlTex2.normalMap",
};
// clang-format on

TextureSet loadTextureSet()
{
    // A global switch in stb_image, so it has to come before the first decode, and it stays on
    // afterwards.
    stbi_set_flip_vertically_on_load(1);
    GLuint n[8];
    for (int i = 0; i < 8; ++i)
        n[i] = loadTexture(lessonImageFiles[i]);
    // Matched by position: the fifth entry of lessonImageFiles, n[4], becomes icon2Texture.
    return {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
}

void setSamplerUniforms(GLuint programId)
{
    glUseProgram(programId);
    // glUniform1i writes to the current program, hence the glUseProgram first. A name the linker
    // dropped has location -1, which GL ignores.
    for (int unit = 0; unit < textureUnitCount; ++unit)
        glUniform1i(glGetUniformLocation(programId, samplerUniformNames[unit]), unit);
}

void deleteTextureSet(const TextureSet& set)
{
    const GLuint names[8] = {set.icon1Texture,         set.icon1AmbientTexture,
                             set.icon1SpecularTexture, set.icon1NormalTexture,
                             set.icon2Texture,         set.icon2AmbientTexture,
                             set.icon2SpecularTexture, set.icon2NormalTexture};
    glDeleteTextures(8, names);
}

// With two base images used twice, icon1Texture sits on units 0 and 2, and icon2Texture on units 5
// and 7.
std::array<GLuint, textureUnitCount> unitTextures(const TextureSet& s)
{
    // clang-format off
    return {s.icon1Texture, s.icon1AmbientTexture, s.icon1Texture, s.icon1SpecularTexture,
            s.icon1NormalTexture,
            s.icon2Texture, s.icon2AmbientTexture, s.icon2Texture, s.icon2SpecularTexture,
            s.icon2NormalTexture};
    // clang-format on
}
