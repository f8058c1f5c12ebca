// Textures as the driver holds them after loadTexture and loadTextureSet: formats,
// mipmap chain, parameters and texels read back, from small images written here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "gl/scene_fixture.h"
#include "gpu/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Rows top to bottom as the picture shows them, every byte distinct where it can be.
Bytes pattern(int w, int h, int channels)
{
    // Byte i is 17 + 7i modulo 256: 17, 24, 31 and so on, with byte 34 at 255 and byte 35 wrapping
    // to 6. As 7 is odd, the values repeat only after 256 bytes, so in a smaller picture a
    // misplaced byte cannot pass for its neighbour.
    Bytes b(static_cast<size_t>(w * h * channels));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(17 + 7 * i);
    return b;
}

// The picture upside down: its bottom row first, as the texture holds it.
Bytes flipped(const Bytes& b, int w, int h, int channels)
{
    // Whole rows move and the bytes inside them keep their order. For 6 x 5 with 4 channels a row
    // is 24 bytes, and the first one copied starts at byte 96.
    const size_t row = static_cast<size_t>(w * channels);
    Bytes out;
    for (int r = h - 1; r >= 0; --r)
        out.insert(out.end(), b.begin() + r * row, b.begin() + (r + 1) * row);
    return out;
}

GLenum formatFor(int channels)
{
    // Indexed by the channel count, which must be 1 to 4; entry 0 is a filler that keeps the index
    // equal to the count.
    const GLenum formats[5] = {0, GL_RED, GL_RG, GL_RGB, GL_RGBA};
    return formats[channels];
}

Bytes readLevel(GLuint texture, int level, int w, int h, int channels)
{
    // The filler 0xEE makes bytes that the driver did not write stand out in a failed comparison.
    Bytes b(static_cast<size_t>(w * h * channels), 0xEE);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without gaps to match the size of b. At the default alignment of 4 a row of
    // 15 bytes would take 16, shifting the later rows and running past the end. The default is put
    // back afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, formatFor(channels), GL_UNSIGNED_BYTE, b.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return b;
}

GLint levelParameter(GLuint texture, int level, GLenum name)
{
    // Stays -1 when the query fails, so an error cannot look like a real value. The texture is
    // left bound, which matters to a test that checks bindings.
    GLint v = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &v);
    return v;
}

GLint parameter(GLuint texture, GLenum name)
{
    GLint v = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    return v;
}

// The path appears as it was handed to the loader: relative for the texture set, the scratch path
// for single loads.
std::string failureLine(const std::string& path)
{
    return "Texture failed to load at path: " + path + "\n";
}

class TextureTest : public GlTest {
protected:
    // The decoder's flip flag is switched on by the texture-set step, as at start-up;
    // here every file is missing, so it loads nothing.
    static void SetUpTestSuite()
    {
        // The set's paths are relative, so an empty working directory makes every one of them
        // miss.
        ScratchDir empty;
        ScopedCwd inEmpty(empty.path());
        ConsoleCapture console;
        const TextureSet s = loadTextureSet();
        const GLuint names[8] = {
            s.icon1Texture, s.icon1AmbientTexture, s.icon1SpecularTexture, s.icon1NormalTexture,
            s.icon2Texture, s.icon2AmbientTexture, s.icon2SpecularTexture, s.icon2NormalTexture};
        // A failed load still yields a texture name, so all eight have to be deleted here; no
        // test's TearDown knows of them.
        glDeleteTextures(8, names);
    }

    // Loads one file and hands the name to the fixture, which deletes it in TearDown. Without a
    // console pointer the load is required to print nothing; a test that expects a failure passes
    // one and checks the text itself.
    GLuint load(const std::string& path, std::string* console = nullptr)
    {
        ConsoleCapture capture;
        GLuint name = loadTexture(path.c_str());
        loaded.push_back(name);
        if (console)
            *console = capture.text();
        else
            EXPECT_EQ(capture.text(), "") << path;
        return name;
    }

    void TearDown() override
    {
        // Runs before the base class tears down. Names that are 0 or already deleted are ignored
        // by GL.
        glDeleteTextures(static_cast<GLsizei>(loaded.size()), loaded.data());
        GlTest::TearDown();
    }

    ScratchDir dir;
    // Names that TearDown deletes. A test that calls the loader directly must add its own.
    std::vector<GLuint> loaded;
};

TEST_F(TextureTest, FormatMipmapChainAndParametersByChannelCount)
{
    struct Case {
        int channels;
        const char* file;
        int w, h;
        GLint red, green, blue, alpha;  // bits per channel the driver reports
    } cases[] = {
        {1, "grey.png", 8, 4, 8, 0, 0, 0},
        {3, "colour.png", 4, 16, 8, 8, 8, 0},
        {4, "alpha.png", 6, 6, 8, 8, 8, 8},
        {3, "colour.jpg", 16, 8, 8, 8, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        const bool jpeg = std::string(c.file).find(".jpg") != std::string::npos;
        // A JPEG is lossy: one flat colour comes back close, a pattern would not.
        Bytes pixels = pattern(c.w, c.h, c.channels);
        // Each pixel becomes 60, 120, 180 in red, green and blue, which works because the JPEG
        // case has three channels.
        if (jpeg)
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = static_cast<unsigned char>(60 + 60 * (i % 3));
        // The 100 is the JPEG quality and the final 0 lets the PNG writer assume rows without
        // gaps. Both writers return 0 on failure.
        const int written =
            jpeg ? stbi_write_jpg(path.c_str(), c.w, c.h, c.channels, pixels.data(), 100)
                 : stbi_write_png(path.c_str(), c.w, c.h, c.channels, pixels.data(), 0);
        ASSERT_NE(written, 0);

        const GLuint t = load(path);
        // Asked before the helpers below run: each of them binds the texture itself and would hide
        // what the load left bound.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), t) << "left bound after the load";

        EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_INTERNAL_FORMAT),
                  static_cast<GLint>(formatFor(c.channels)));
        EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_RED_SIZE), c.red);
        EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_GREEN_SIZE), c.green);
        EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_BLUE_SIZE), c.blue);
        EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_ALPHA_SIZE), c.alpha);

        // Every level down to 1 x 1 exists.
        int last = 0;
        // Finds the last level from the longer side. For 4 x 16, 16 >> 4 is 1 and 16 >> 5 is 0, so
        // last is 4. The shorter side reaches 1 earlier and stays there, hence the max: level 3 is
        // 1 x 2.
        while ((std::max(c.w, c.h) >> (last + 1)) > 0)
            ++last;
        for (int level = 0; level <= last; ++level) {
            EXPECT_EQ(levelParameter(t, level, GL_TEXTURE_WIDTH), std::max(1, c.w >> level));
            EXPECT_EQ(levelParameter(t, level, GL_TEXTURE_HEIGHT), std::max(1, c.h >> level));
        }
        EXPECT_EQ(levelParameter(t, last, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(levelParameter(t, last, GL_TEXTURE_HEIGHT), 1);

        EXPECT_EQ(parameter(t, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(parameter(t, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(parameter(t, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(parameter(t, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

        const Bytes texels = readLevel(t, 0, c.w, c.h, c.channels);
        if (jpeg) {
            // A flat picture is the same upside down, so it is compared without flipping; 3 is the
            // allowance for the lossy coding.
            for (size_t i = 0; i < texels.size(); ++i)
                EXPECT_NEAR(texels[i], pixels[i], 3) << "byte " << i;
            // The mipmaps are made from level 0, not left empty.
            const Bytes smallest = readLevel(t, last, 1, 1, c.channels);
            for (int k = 0; k < c.channels; ++k)
                EXPECT_NEAR(smallest[static_cast<size_t>(k)], pixels[static_cast<size_t>(k)], 3);
        } else {
            // PNG is lossless, so the bytes must match exactly once the rows are reversed.
            EXPECT_EQ(texels, flipped(pixels, c.w, c.h, c.channels));
        }
    }
}

TEST_F(TextureTest, TexelsComeBackExactlyFlippedWithoutSkewAtOddWidths)
{
    // Rows of 15, 5, 10, 9 and 12 bytes: all but the last are no multiple of the default
    // unpack alignment of 4.
    struct Case {
        int channels, w, h;
    } cases[] = {{3, 5, 3}, {1, 5, 3}, {2, 5, 2}, {3, 3, 4}, {4, 3, 2}};
    for (const Case& c : cases) {
        // Channels and width alone make the name, as in 3x5.png; a new case needs a pair not yet
        // used, or it overwrites another's file.
        const std::string name = std::to_string(c.channels) + "x" + std::to_string(c.w) + ".png";
        SCOPED_TRACE(name);
        const Bytes pixels = pattern(c.w, c.h, c.channels);
        ASSERT_NE(stbi_write_png(dir.file(name).c_str(), c.w, c.h, c.channels, pixels.data(), 0),
                  0);
        const GLuint t = load(dir.file(name));
        // Stops here on a wrong width, since readLevel sizes its buffer from the expected one and
        // the driver would write by the real one.
        ASSERT_EQ(levelParameter(t, 0, GL_TEXTURE_WIDTH), c.w);
        const Bytes texels = readLevel(t, 0, c.w, c.h, c.channels);
        // Were the 15-byte rows uploaded at alignment 4, GL would start the second row at byte 16
        // instead of 15, and each later row would slip one byte further.
        EXPECT_EQ(texels, flipped(pixels, c.w, c.h, c.channels));
        // The picture's top row is the texture's last row.
        const size_t row = static_cast<size_t>(c.w * c.channels);
        // Checks the direction without using flipped, so a mistake in that helper cannot hide one
        // in the loader.
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + row, texels.end() - row));
    }
}

// Draws the texture over a small framebuffer of its own and reads back what sampling
// gave, as RGBA bytes.
Bytes sampleThroughAShader(GLuint texture)
{
    // Makes one triangle from the vertex number, with no buffer. Numbers 0, 1 and 2 give uv (0,0),
    // (2,0) and (0,2), hence positions (-1,-1), (3,-1) and (-1,3). The part inside the viewport
    // covers it fully, with uv running from 0 to 1.
    const char* vertexSource = "#version 330 core\n"
                               "out vec2 uv;\n"
                               "void main() {\n"
                               "    uv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                               "    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);\n"
                               "}\n";
    // The sampler is never set, so it keeps its initial value 0, which is why the texture is bound
    // on unit 0 below.
    const char* fragmentSource = "#version 330 core\n"
                                 "uniform sampler2D image;\n"
                                 "in vec2 uv;\n"
                                 "out vec4 color;\n"
                                 "void main() { color = texture(image, uv); }\n";
    GLuint program = linkTestProgram(vertexSource, fragmentSource);
    EXPECT_NE(program, 0u);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Matches the 4 x 4 image of the grey test, so each pixel samples the middle of one texel.
    const int size = 4;
    GLuint target = 0, framebuffer = 0, vertexArray = 0;
    glGenRenderbuffers(1, &target);
    glBindRenderbuffer(GL_RENDERBUFFER, target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_COMPLETE);
    // The core profile refuses to draw without a bound vertex array, even when no attribute is
    // read.
    glGenVertexArrays(1, &vertexArray);

    glViewport(0, 0, size, size);
    // An earlier wireframe mode would leave most pixels undrawn; those would read back as the
    // zeros of the clear.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Bytes pixels(size * size * 4);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // The viewport gets its old values back, while vertex array, program and framebuffer go to 0
    // whatever was bound before.
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &target);
    glDeleteProgram(program);
    return pixels;
}

TEST_F(TextureTest, GreyWithAlphaSamplesAsGreyWithItsAlpha)
{
    const unsigned char grey = 200, alpha = 100;
    Bytes pixels;
    // Sixteen pairs of grey and alpha; the writer takes two channels to mean just that.
    for (int i = 0; i < 4 * 4; ++i)
        pixels.insert(pixels.end(), {grey, alpha});
    ASSERT_NE(stbi_write_png(dir.file("ga.png").c_str(), 4, 4, 2, pixels.data(), 0), 0);
    const GLuint t = load(dir.file("ga.png"));

    // With two channels the alpha is stored in green, so plain sampling would give red 200, green
    // 100, blue 0 and full alpha.
    EXPECT_EQ(levelParameter(t, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RG);
    GLint swizzle[4] = {0, 0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, t);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Red, green and blue all read the stored red, and alpha reads the stored green.
    EXPECT_EQ(std::vector<GLint>(swizzle, swizzle + 4),
              (std::vector<GLint>{GL_RED, GL_RED, GL_RED, GL_GREEN}));

    const Bytes sampled = sampleThroughAShader(t);
    for (size_t p = 0; p < sampled.size(); p += 4) {
        EXPECT_NEAR(sampled[p + 0], grey, 1) << "pixel " << p / 4;
        EXPECT_NEAR(sampled[p + 1], grey, 1) << "pixel " << p / 4;
        EXPECT_NEAR(sampled[p + 2], grey, 1) << "pixel " << p / 4;
        EXPECT_NEAR(sampled[p + 3], alpha, 1) << "pixel " << p / 4;
    }
}

TEST_F(TextureTest, SameFileTwiceGivesTwoTexturesWithTheSameTexels)
{
    const Bytes pixels = pattern(6, 5, 4);
    ASSERT_NE(stbi_write_png(dir.file("twice.png").c_str(), 6, 5, 4, pixels.data(), 0), 0);
    const GLuint first = load(dir.file("twice.png"));
    const GLuint second = load(dir.file("twice.png"));
    // Both textures are alive at once, so equal names would mean that the second load had handed
    // back the first texture.
    EXPECT_NE(first, second);
    EXPECT_EQ(readLevel(first, 0, 6, 5, 4), flipped(pixels, 6, 5, 4));
    EXPECT_EQ(readLevel(second, 0, 6, 5, 4), readLevel(first, 0, 6, 5, 4));
}

TEST_F(TextureTest, AllEightFilesMissingGiveEightLinesInLoadOrderAndEightNames)
{
    ScopedCwd inEmpty(dir.path());
    ConsoleCapture console;
    const TextureSet set = loadTextureSet();
    // The fifth and eighth lines name the same file: each load reports for itself, even for a path
    // that has failed before.
    EXPECT_EQ(console.text(), failureLine("resources/image_icon1.jpg") +
                                  failureLine("resources/image_icon1_ambient.png") +
                                  failureLine("resources/image_icon1_specular.png") +
                                  failureLine("resources/image_icon1_normals.png") +
                                  failureLine("resources/image_icon2_w_transparency.png") +
                                  failureLine("resources/image_icon2_w_transparency_ambient.png") +
                                  failureLine("resources/image_icon2_w_transparency_specular.png") +
                                  failureLine("resources/image_icon2_w_transparency.png"));
    const std::vector<GLuint> names = {set.icon1Texture,         set.icon1AmbientTexture,
                                       set.icon1SpecularTexture, set.icon1NormalTexture,
                                       set.icon2Texture,         set.icon2AmbientTexture,
                                       set.icon2SpecularTexture, set.icon2NormalTexture};
    // These loads bypassed the fixture's load, so the names are handed over for TearDown to
    // delete.
    loaded.insert(loaded.end(), names.begin(), names.end());
    // A set drops duplicates, so a size of 8 means that no two entries share a name, not even the
    // two loaded from the same path.
    EXPECT_EQ(std::set<GLuint>(names.begin(), names.end()).size(), 8u);
    EXPECT_EQ(std::count(names.begin(), names.end(), 0u), 0);
}

// The smallest GIF: one white pixel, readable by any full decoder.
const unsigned char oneWhitePixelGif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                          0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
                                          0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                          0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

TEST_F(TextureTest, OnlyJpegAndPngAreDecoded)
{
    const Bytes pixels = pattern(4, 4, 3);
    ASSERT_NE(stbi_write_bmp(dir.file("image.bmp").c_str(), 4, 4, 3, pixels.data()), 0);
    ASSERT_NE(stbi_write_tga(dir.file("image.tga").c_str(), 4, 4, 3, pixels.data()), 0);
    // Built from a pair of iterators because the data holds zero bytes, at the first of which a C
    // string would end.
    dir.write("image.gif", std::string(std::begin(oneWhitePixelGif), std::end(oneWhitePixelGif)));
    std::set<GLuint> names;
    for (const char* file : {"image.bmp", "image.tga", "image.gif"}) {
        std::string console;
        // Passing the console turns off the check for silence in load, as a failure line is
        // expected here.
        const GLuint t = load(dir.file(file), &console);
        EXPECT_EQ(console, failureLine(dir.file(file)));
        EXPECT_NE(t, 0u);
        names.insert(t);
    }
    // The earlier textures are not deleted until TearDown, so each failed load must have made a
    // name of its own.
    EXPECT_EQ(names.size(), 3u);
}

class SamplerUniformsTest : public SceneTest {};

// Reading back relies on the ten samplers being active in the real pair.
TEST_F(SamplerUniformsTest, TenSamplersReadTheirUnitsInOrder)
{
    // The position in this list is the expected unit: mtrlTex1 takes 0 to 4 and mtrlTex2 takes 5
    // to 9.
    const char* const names[10] = {"mtrlTex1.texture",  "mtrlTex1.ambient",   "mtrlTex1.diffuse",
                                   "mtrlTex1.specular", "mtrlTex1.normalMap", "mtrlTex2.texture",
                                   "mtrlTex2.ambient",  "mtrlTex2.diffuse",   "mtrlTex2.specular",
                                   "mtrlTex2.normalMap"};
    // glUniform1i writes to the program in use. Each sampler is first set to 15, a unit none of
    // them should end with; otherwise the initial 0 could pass for a correct first sampler.
    glUseProgram(program);
    for (const char* name : names)
        glUniform1i(glGetUniformLocation(program, name), 15);
    // Cleared so that the check below shows setSamplerUniforms making the program current itself.
    glUseProgram(0);

    setSamplerUniforms(program);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program);
    for (int unit = 0; unit < 10; ++unit) {
        // An inactive sampler has location -1, the query then fails and the value stays -1, which
        // matches no unit.
        GLint value = -1;
        glGetUniformiv(program, glGetUniformLocation(program, names[unit]), &value);
        EXPECT_EQ(value, unit) << names[unit];
    }
}

}  // namespace
