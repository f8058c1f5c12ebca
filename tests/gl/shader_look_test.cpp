// The committed shader pair against Khronos' reference compiler and against the real
// driver: clean compiles and link, every uniform the viewer sets active under its exact
// name with the type it is sent as, and the four vertex inputs at their locations.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "gl/gl_recorder.h"
#include "gl/gl_test_env.h"
#include "gl/scene_fixture.h"
#include "gpu/lesson_files.h"
#include "gpu/shader.h"

namespace {

const std::string assets = QUORVALIGHT_ASSETS_DIR;
const std::string vertexFile = assets + "/" + lessonShaderPair.vertex;
const std::string fragmentFile = assets + "/" + lessonShaderPair.fragment;

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

struct CommandRun {
    int exitCode;
    std::string output;
};

// Runs a command line through the shell with standard error joined to the output.
CommandRun runCommand(const std::string& command)
{
    CommandRun run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The whole interface as the program sets it, name by name.
std::map<std::string, GLenum> interfaceUniforms()
{
    std::map<std::string, GLenum> u = {
        {"model", GL_FLOAT_MAT4},
        {"view", GL_FLOAT_MAT4},
        {"projection", GL_FLOAT_MAT4},
        {"light_count", GL_INT},
        {"material.ambient", GL_FLOAT_VEC3},
        {"material.diffuse", GL_FLOAT_VEC3},
        {"material.specular", GL_FLOAT_VEC3},
        {"material.shinyNess", GL_FLOAT_VEC3},
        {"viewPos", GL_FLOAT_VEC3},
        {"renderingType", GL_INT},
        {"objectType", GL_INT},
    };
    for (const char* set : {"mtrlTex1", "mtrlTex2"})
        for (const char* field : {".texture", ".ambient", ".diffuse", ".specular", ".normalMap"})
            u[std::string(set) + field] = GL_SAMPLER_2D;
    const std::pair<const char*, GLenum> lightFields[] = {
        {".type", GL_INT},           {".direction", GL_FLOAT_VEC3}, {".position", GL_FLOAT_VEC3},
        {".ambient", GL_FLOAT_VEC3}, {".diffuse", GL_FLOAT_VEC3},   {".specular", GL_FLOAT_VEC3},
        {".atn_cnst", GL_FLOAT},     {".atn_lin", GL_FLOAT},        {".atn_quad", GL_FLOAT},
        {".cutOff", GL_FLOAT},       {".outerCutOff", GL_FLOAT},
    };
    for (int n = 0; n <= 6; ++n)
        for (const auto& [suffix, type] : lightFields)
            u["light[" + std::to_string(n) + "]" + suffix] = type;
    return u;
}

TEST(ShaderPairReferenceCompiler, AcceptsBothStagesWithoutWarnings)
{
    const std::string validator = findOnPath("glslangValidator");
    ASSERT_NE(validator, "") << "glslangValidator (glslang-tools) is not on PATH";
    const struct {
        const char* stage;
        std::string file;
    } stages[] = {{"vert", vertexFile}, {"frag", fragmentFile}};
    for (const auto& s : stages) {
        CommandRun run = runCommand("'" + validator + "' -S " + s.stage + " '" + s.file + "'");
        EXPECT_EQ(run.exitCode, 0) << s.file << ":\n" << run.output;
        EXPECT_EQ(run.output.find("WARNING"), std::string::npos) << s.file << ":\n" << run.output;
        EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << s.file << ":\n" << run.output;
    }
}

// The reference compiler's reflection tracks liveness field by field, where Mesa keeps a
// whole struct or array active once any part of it is read; so this is the check that
// every light field, material field and sampler the viewer sets is read by some type.
TEST(ShaderPairReferenceCompiler, SeesEveryInterfaceUniformLiveWithItsType)
{
    const std::string validator = findOnPath("glslangValidator");
    ASSERT_NE(validator, "") << "glslangValidator (glslang-tools) is not on PATH";
    // Linking two stages needs the stage in the file name.
    ScratchDir dir;
    dir.write("pair.vert", readFile(vertexFile));
    dir.write("pair.frag", readFile(fragmentFile));
    CommandRun run = runCommand("'" + validator + "' -l -q '" + dir.file("pair.vert") + "' '" +
                                dir.file("pair.frag") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::map<std::string, GLenum> live;
    std::istringstream lines(run.output);
    std::string line;
    bool inUniforms = false;
    while (std::getline(lines, line)) {
        if (line.size() > 11 && line.compare(line.size() - 11, 11, "reflection:") == 0) {
            inUniforms = line == "Uniform reflection:";
            continue;
        }
        size_t colon = line.find(": offset");
        size_t type = line.find(", type ");
        if (inUniforms && colon != std::string::npos && type != std::string::npos)
            live[line.substr(0, colon)] = std::stoul(line.substr(type + 7), nullptr, 16);
    }
    EXPECT_EQ(live, interfaceUniforms());
}

class ShaderPairOnDriverTest : public GlTest {};

std::string shaderLog(GLuint shader)
{
    char log[4096] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

TEST_F(ShaderPairOnDriverTest, CompilesAndLinksWithEmptyInfoLogs)
{
    const struct {
        GLenum kind;
        std::string file;
    } stages[] = {{GL_VERTEX_SHADER, vertexFile}, {GL_FRAGMENT_SHADER, fragmentFile}};
    GLuint program = glCreateProgram();
    for (const auto& s : stages) {
        std::string source = readFile(s.file);
        ASSERT_FALSE(source.empty()) << s.file;
        const char* text = source.c_str();
        GLuint shader = glCreateShader(s.kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        EXPECT_EQ(compiled, GL_TRUE) << s.file;
        EXPECT_EQ(shaderLog(shader), "") << s.file;
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    char log[4096] = "";
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    EXPECT_STREQ(log, "");
    glDeleteProgram(program);
}

TEST_F(ShaderPairOnDriverTest, ViewerBuildsItWithoutAReport)
{
    ConsoleCapture console;
    Shader shader(vertexFile.c_str(), fragmentFile.c_str());
    EXPECT_EQ(console.text(), "");
    glDeleteProgram(shader.programId);
}

std::map<std::string, GLenum> activeUniforms(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::map<std::string, GLenum> active;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        EXPECT_EQ(size, 1) << name;
        active[name] = type;
    }
    return active;
}

// Whether a uniform of this type takes a value from this setter.
bool setterFits(const std::string& setter, GLenum type)
{
    if (setter == "glUniform1i")
        return type == GL_INT || type == GL_SAMPLER_2D;
    if (setter == "glUniform1f")
        return type == GL_FLOAT;
    if (setter == "glUniform3f")
        return type == GL_FLOAT_VEC3;
    return setter == "glUniformMatrix4fv" && type == GL_FLOAT_MAT4;
}

class ShaderPairInTheViewerTest : public SceneTest {};

// What matters is what the viewer sends: every uniform that start-up's sampler set-up and
// the frame pass of any rendering type set by name must be active in the linked pair, with
// the type its setter writes, or the value is dropped without a word. And every active
// uniform must be one the viewer sets, or the shading reads a value nobody gives it.
TEST_F(ShaderPairInTheViewerTest, EveryUniformTheViewerSetsIsActiveWithTheTypeItIsSentAs)
{
    const std::map<std::string, GLenum> active = activeUniforms(program);
    std::map<std::string, std::string> sent;  // name, the setter that sent it
    auto noteSent = [&sent](const std::vector<GlCall>& calls) {
        const std::map<long long, std::string> names = lookedUpNames(calls);
        for (const GlCall& call : calls)
            if (call.name.compare(0, 9, "glUniform") == 0) {
                auto name = names.find(call.ints[0]);
                sent[name == names.end() ? "location " + std::to_string(call.ints[0])
                                         : name->second] = call.name;
            }
    };
    {
        GlRecorder recorder;
        setSamplerUniforms(program);
        noteSent(recorder.calls());
    }
    for (int type = 1; type <= 12; ++type) {
        controls.renderingType = type;
        GlRecorder recorder;
        renderFrame(scene, frameSettings(controls));
        noteSent(recorder.calls());
    }
    // The ten samplers, the frame's 77 light fields, four material fields, three matrices,
    // viewPos and the three integers.
    EXPECT_EQ(sent.size(), 98u);
    for (const auto& [name, setter] : sent) {
        auto found = active.find(name);
        if (found == active.end()) {
            ADD_FAILURE() << name << " is sent with " << setter << " but is not active";
            continue;
        }
        EXPECT_TRUE(setterFits(setter, found->second))
            << name << " is sent with " << setter << " but declared as type 0x" << std::hex
            << found->second;
    }
    for (const auto& entry : active)
        EXPECT_EQ(sent.count(entry.first), 1u) << entry.first << " is active but never set";
}

TEST_F(ShaderPairOnDriverTest, TheFourVertexInputsAreActiveAtTheirLocations)
{
    Shader shader(vertexFile.c_str(), fragmentFile.c_str());
    const GLuint program = shader.programId;
    const std::map<GLint, GLenum> expected = {
        {0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}, {3, GL_FLOAT_VEC3}};

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    std::map<GLint, GLenum> active;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                          name);
        active[glGetAttribLocation(program, name)] = type;
    }
    EXPECT_EQ(active, expected);
    glDeleteProgram(program);
}

}  // namespace
