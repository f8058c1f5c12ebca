// The browser's side of the shader pair and the texture formats, checked on the desktop
// with no browser: the turned pair passes the reference GLSL ES 3.00 compiler, whose
// reports keep the file's line numbers, and every image gets a format WebGL 2 accepts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "gpu/gl_dialect.h"
#include "gpu/lesson_files.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Validation {
    int status;
    std::string output;
};

// glslangValidator takes the stage from the file's extension and the dialect from the
// text's own #version line.
Validation validate(const std::string& source, const char* extension)
{
    fs::path dir = fs::temp_directory_path() / ("quorvalight-es-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = dir / (std::string("shader.") + extension);
    std::ofstream(file, std::ios::binary) << source;
    std::string command = std::string(QUORVALIGHT_GLSLANG_VALIDATOR) + " " + file.string();
    Validation v{-1, ""};
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, out))
            v.output.append(buffer, n);
        v.status = pclose(out);
    }
    fs::remove_all(dir);
    return v;
}

const fs::path assets = QUORVALIGHT_ASSETS_DIR;
const std::pair<const char*, const char*> pair[] = {
    {lessonShaderPair.vertex, "vert"},
    {lessonShaderPair.fragment, "frag"},
};

TEST(EsDialect, TurnedPairPassesAsEs300)
{
    for (const auto& [name, stage] : pair) {
        std::string own = readFile(assets / name);
        ASSERT_EQ(own.rfind("#version 330 core\n", 0), 0u) << name;
        std::string es = toEsDialect(own);
        EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << name;
        Validation turned = validate(es, stage);
        EXPECT_EQ(turned.status, 0) << name << ":\n" << turned.output;
    }
    // With only its version line changed the fragment stage lacks a float precision,
    // which ES leaves undefined there.
    std::string own = readFile(assets / pair[1].first);
    Validation bare = validate("#version 300 es\n" + own.substr(own.find('\n') + 1), "frag");
    EXPECT_NE(bare.status, 0) << "the fragment stage passes as ES 3.00 without precisions";
}

TEST(EsDialect, ReportsKeepTheFileLineNumbers)
{
    std::string own = readFile(assets / pair[1].first);
    int lines = 0;
    for (char c : own)
        lines += c == '\n';
    // A line that is not GLSL after the last, as the browser test's broken page has it.
    Validation v = validate(toEsDialect(own + "this line is not GLSL\n"), "frag");
    EXPECT_NE(v.status, 0);
    EXPECT_NE(v.output.find("0:" + std::to_string(lines + 1) + ":"), std::string::npos) << v.output;
    // A text with no version line keeps its first line as line 1.
    v = validate(toEsDialect("void main() {}\nnot GLSL\n"), "frag");
    EXPECT_NE(v.output.find("0:2:"), std::string::npos) << v.output;
}

TEST(EsDialect, OnlyTheDesktopsOwnVersionLineGivesWay)
{
    const std::string body = "out vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
    struct Case {
        std::string head;  // what stands before the body
        bool builds;       // as ES 3.00, after the turn
    } cases[] = {
        {"#version 330 core\n", true},
        {"  #  version   330\tcore  \n", true},
        {"// the lesson's pair\n\n#version 330 core\n", true},
        {"/* a comment\n   of two lines */ #version 330 core\n", true},
        // Kept as written, so the compiler refuses what the text says.
        {"#versionXYZ junk\n", false},
        {"#version 450 core\n", false},
        {"#version 330 core junk\n", false},
        {"void f();\n#version 330 core\n", false},
    };
    for (const Case& c : cases) {
        std::string es = toEsDialect(c.head + body);
        EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u) << c.head;
        Validation v = validate(es, "frag");
        EXPECT_EQ(v.status == 0, c.builds) << c.head << v.output;
        if (!c.builds)
            continue;
        // Every line keeps its number: the body's first line is the head's line count + 1.
        int headLines = static_cast<int>(std::count(c.head.begin(), c.head.end(), '\n'));
        Validation marked = validate(toEsDialect(c.head + "not GLSL\n"), "frag");
        EXPECT_NE(marked.output.find("0:" + std::to_string(headLines + 1) + ":"), std::string::npos)
            << c.head << marked.output;
    }
}

TEST(EsDialect, EmptyTextStaysEmpty)
{
    // A failed read leaves both sources empty; the driver then reports both stages.
    EXPECT_EQ(toEsDialect(""), "");
}

TEST(TextureFormat, EveryChannelCountIsAnUploadWebGl2Accepts)
{
    constexpr GLenum luminanceAlpha = 0x190A;
    // ES 3.0's combinations for GL_UNSIGNED_BYTE data that sample grey, grey with alpha,
    // RGB and RGBA as the desktop's formats do (WebGL 2 has no swizzle).
    const std::set<std::pair<GLint, GLenum>> accepted = {
        {GL_R8, GL_RED},    {luminanceAlpha, luminanceAlpha},
        {GL_RGB, GL_RGB},   {GL_RGB8, GL_RGB},
        {GL_RGBA, GL_RGBA}, {GL_RGBA8, GL_RGBA},
    };
    const GLenum sampledAs[] = {GL_RED, luminanceAlpha, GL_RGB, GL_RGBA};
    for (int channels = 1; channels <= 4; ++channels) {
        TextureFormat f = textureFormatFor(channels, GlApi::es30);
        EXPECT_TRUE(accepted.count({f.internalFormat, f.format})) << channels << " channels";
        EXPECT_EQ(f.format, sampledAs[channels - 1]) << channels << " channels";
        EXPECT_FALSE(f.greyAlphaSwizzle) << channels << " channels";
    }
}

}  // namespace
