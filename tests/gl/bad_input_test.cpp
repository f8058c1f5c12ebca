// The bad-file table against loadTexture and Shader on the real driver: the console text
// byte for byte (the driver's logs rebuilt from the same sources), the texture that a
// decodable file becomes, and a frame drawn with a pair that lacks most uniforms.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <stb/stb_image.h>
#include <cstdlib>
#include <filesystem>

#include "bad_input_cases.h"
#include "gpu/lesson_files.h"
#include "gl/scene_fixture.h"
#include "gpu/shader.h"
#include "gpu/texture.h"

namespace {

using namespace bad_input;

// Builds on disk whatever the entry describes, so that the loader meets a real file, directory,
// pipe or link. A kind that matches no branch creates nothing, and the name then stays absent from
// the directory.
void place(const ScratchDir& dir, const std::string& name, const Entry& entry)
{
    if (entry.kind == Entry::File)
        dir.write(name, entry.bytes);
    else if (entry.kind == Entry::Directory)
        std::filesystem::create_directories(dir.file(name));
    else if (entry.kind == Entry::Fifo)
        mkfifo(dir.file(name).c_str(), 0644);
    else if (entry.kind == Entry::LinkToZero)
        std::filesystem::create_symlink("/dev/zero", dir.file(name));
}

// Binds the texture to read it and leaves it bound, which the later glGetTexImage in the test
// relies on. The value starts at -1, so a query that wrote nothing cannot pass for a real width,
// height or format.
GLint levelParameter(GLuint texture, GLenum name)
{
    GLint v = -1;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &v);
    return v;
}

class BadImageTest : public GlTest {};

TEST_F(BadImageTest, EachCasePrintsItsLineOrLoadsWithoutSkew)
{
    // As start-up sets it before the first load.
    stbi_set_flip_vertically_on_load(1);
    // Indexed by channel count: 1 gives GL_RED and 4 gives GL_RGBA. Entry 0 only fills the place,
    // so that no subtraction is needed.
    const GLenum formats[5] = {0, GL_RED, GL_RG, GL_RGB, GL_RGBA};
    for (const ImageCase& c : imageCases()) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        place(dir, c.file, c.make());
        const std::string path = dir.file(c.file);
        ConsoleCapture console;
        const GLuint texture = loadTexture(path.c_str());
        const std::string printed = console.text();

        EXPECT_NE(texture, 0u);
        if (!c.loads) {
            EXPECT_EQ(printed, "Texture failed to load at path: " + path + "\n");
            // A failed load still returns a texture name, checked above. Level 0 must have width
            // 0, which shows that no image was uploaded under that name.
            EXPECT_EQ(levelParameter(texture, GL_TEXTURE_WIDTH), 0) << "an image behind it";
        } else {
            EXPECT_EQ(printed, "");
            // These sizes hold for the patterned files. The other branch overwrites them with what
            // the decoder reports, so the checks below serve both.
            int width = loadedWidth, height = loadedHeight;
            std::vector<unsigned char> expected;
            if (c.patterned) {
                // Bottom row first; a 16-bit file keeps its high bytes.
                const std::vector<unsigned char> picture = pattern(width, height, c.channels);
                const size_t row = static_cast<size_t>(width * c.channels);
                // The flip set at the top makes the loader deliver the bottom row first, so the
                // picture is copied from its last row up: with a height of 3, rows 2, 1, 0.
                for (int r = height - 1; r >= 0; --r)
                    expected.insert(expected.end(), picture.begin() + r * row,
                                    picture.begin() + (r + 1) * row);
            } else {
                // Whatever the decoder alone makes of the bytes.
                const std::string bytes = readFile(path);
                int channels = 0;
                // The decoder runs here under the same flip setting as the loader, so both give
                // the same row order. Asking for 0 channels keeps the file's own count.
                unsigned char* alone = stbi_load_from_memory(
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()), &width, &height, &channels, 0);
                ASSERT_NE(alone, nullptr);
                EXPECT_EQ(channels, c.channels);
                expected.assign(alone, alone + width * height * channels);
                stbi_image_free(alone);
            }
            EXPECT_EQ(levelParameter(texture, GL_TEXTURE_WIDTH), width);
            EXPECT_EQ(levelParameter(texture, GL_TEXTURE_HEIGHT), height);
            EXPECT_EQ(levelParameter(texture, GL_TEXTURE_INTERNAL_FORMAT),
                      static_cast<GLint>(formats[c.channels]));
            // Filled with 0xEE rather than zero, so that texels the driver never wrote do not look
            // like black ones.
            std::vector<unsigned char> texels(expected.size(), 0xEE);
            // With the default alignment of 4, GL pads each row to a multiple of four bytes. A row
            // of 3 RGB texels has 9 bytes and would be written as 12, past the end of this tightly
            // sized buffer. The default is put back straight after the read.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, formats[c.channels], GL_UNSIGNED_BYTE, texels.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            EXPECT_TRUE(texels == expected) << "the texels differ";
        }
        glDeleteTextures(1, &texture);
        EXPECT_EQ(takeGlErrors(), "");
    }
}

// Compiles the source a second time on the same driver to get the log that Shader should have
// printed. The buffer holds 1023 characters and the final NUL, so a longer log is cut there.
std::string stageLog(GLenum kind, const std::string& source)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return log;
}

// Links the pair even when a stage did not compile, since the link log of such a pair is part of
// what is expected.
std::string linkLog(const std::string& vertex, const std::string& fragment)
{
    GLuint program = glCreateProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
        GLuint shader = glCreateShader(kind);
        const char* text = source->c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // An attached shader is only marked for deletion here. It lives on until the program is
        // deleted, so the link below can still use it.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    return log;
}

class BadShaderTest : public SceneTest {};

TEST_F(BadShaderTest, EachCasePrintsExactlyItsReportsAndALinkedPairStillDraws)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const std::string ownVertex = readFile(assets + "/" + lessonShaderPair.vertex);
    const std::string ownFragment = readFile(assets + "/" + lessonShaderPair.fragment);
    ASSERT_FALSE(ownVertex.empty());
    ASSERT_FALSE(ownFragment.empty());

    for (const ShaderCase& c : shaderCases()) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const Entry vertex = c.vertex ? c.vertex(ownVertex) : file(ownVertex);
        const Entry fragment = c.fragment ? c.fragment(ownFragment) : file(ownFragment);
        place(dir, "a.vs", vertex);
        place(dir, "a.fs", fragment);
        ConsoleCapture console;
        const Shader shader(dir.file("a.vs").c_str(), dir.file("a.fs").c_str());
        const std::string printed = console.text();

        // What each stage compiled: the driver takes a text up to its first NUL, and after a
        // failed read both texts are empty.
        const std::string vertexText = c.unread ? "" : vertex.bytes.c_str();
        const std::string fragmentText = c.unread ? "" : fragment.bytes.c_str();
        std::string expected;
        if (c.unread)
            expected +=
                readFailureLine(dir.file(c.unread == vertexTag ? "a.vs" : "a.fs"), c.reason);
        for (const std::string tag : c.reports) {
            const std::string log = tag == vertexTag ? stageLog(GL_VERTEX_SHADER, vertexText)
                                    : tag == fragmentTag
                                        ? stageLog(GL_FRAGMENT_SHADER, fragmentText)
                                        : linkLog(vertexText, fragmentText);
            EXPECT_FALSE(log.empty()) << tag << ": the driver gave no log";
            expected += reportHeading(tag) + log + separator;
        }
        EXPECT_EQ(printed, expected);
        if (c.firstLogCut) {
            EXPECT_EQ(printed.find(separator) - reportHeading(c.reports[0]).size(), 1023u);
        }

        GLint linked = -1;
        glGetProgramiv(shader.programId, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, c.reports.empty() && !c.unread ? GL_TRUE : GL_FALSE);
        if (linked) {
            // The frame goes on: every uniform the pair lacks is skipped without an error.
            setSamplerUniforms(shader.programId);
            scene.programId = shader.programId;
            controls.renderingType = 12;
            controls.meshToggle = 1;
            renderFrame(scene, frameSettings(controls));
            std::vector<unsigned char> rgba(4 * 21 * 21);
            glReadPixels(390, 290, 21, 21, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
            int drawn = 0;
            for (size_t p = 0; p < rgba.size(); p += 4)
                drawn += std::abs(rgba[p] - 51) > 2 || std::abs(rgba[p + 1] - 77) > 2 ||
                         std::abs(rgba[p + 2] - 77) > 2;
            EXPECT_GT(drawn, 0) << "nothing drawn over the clear colour at the middle";
            glUseProgram(0);
        }
        glDeleteProgram(shader.programId);
        EXPECT_EQ(takeGlErrors(), "");
    }
}

}  // namespace
