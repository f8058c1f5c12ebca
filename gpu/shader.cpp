// Reads, compiles and links the shader pair with the program's console reports.
#include "gpu/shader.h"

#include <iostream>

#include "gpu/console_text.h"
#include "gpu/gl_dialect.h"
#include "gpu/texture.h"

namespace {

void checkCompileErrors(GLuint object, const std::string& type, ShaderLogs& logs)
{
    GLint success = 0;
    GLchar infoLog[1024];
    infoLog[0] = '\0';  // the driver may write nothing for an empty log
    if (type == "PROGRAM") {
        glGetProgramiv(object, GL_LINK_STATUS, &success);
        if (success)
            return;
        glGetProgramInfoLog(object, 1024, nullptr, infoLog);
    } else {
        glGetShaderiv(object, GL_COMPILE_STATUS, &success);
        if (success)
            return;
        glGetShaderInfoLog(object, 1024, nullptr, infoLog);
        (type == "VERTEX" ? logs.vertex : logs.fragment) = infoLog;
    }
    // The driver's log may quote the learner's text, as an #error line does.
    std::cout << printableLines(shaderReport(type, infoLog)) << std::endl;
}

GLuint compileStage(GLenum kind, const std::string& source)
{
    const std::string text = targetGlApi == GlApi::es30 ? toEsDialect(source) : source;
    const char* code = text.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

ShaderBuild startPairBuild(const ShaderSources& sources)
{
    if (!sources.read) {
        // Nothing was read, so nothing is compiled or reported: an unlinked program.
        return {glCreateProgram(), 0, 0};
    }
    ShaderBuild build{0, compileStage(GL_VERTEX_SHADER, sources.vertex),
                      compileStage(GL_FRAGMENT_SHADER, sources.fragment)};
    // A stage that failed fails the link, which is still made: its report follows theirs.
    build.programId = glCreateProgram();
    glAttachShader(build.programId, build.vertex);
    glAttachShader(build.programId, build.fragment);
    glLinkProgram(build.programId);
    return build;
}

GLuint finishPairBuild(const ShaderBuild& build, ShaderLogs& logs)
{
    logs = {};
    if (build.vertex != 0) {
        checkCompileErrors(build.vertex, "VERTEX", logs);
        checkCompileErrors(build.fragment, "FRAGMENT", logs);
        checkCompileErrors(build.programId, "PROGRAM", logs);
        // Linked or not, the program keeps what it needs; the shaders are not needed.
        glDeleteShader(build.vertex);
        glDeleteShader(build.fragment);
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(build.programId, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(build.programId);
        return 0;
    }
    setSamplerUniforms(build.programId);
    return build.programId;
}

Shader::Shader(const char* vertexSourcePath, const char* fragmentSourcePath)
{
    // After a failed read both sources are empty and go through the same steps: their
    // reports, and the link's, tell the learner what the program lacks.
    sources = readShaderSourcesAtStartUp(vertexSourcePath, fragmentSourcePath, std::cout);
    // Each status is asked right after its step, so the reports come in the steps' order.
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, sources.vertex);
    checkCompileErrors(vertex, "VERTEX", logs);
    const GLuint fragment = compileStage(GL_FRAGMENT_SHADER, sources.fragment);
    checkCompileErrors(fragment, "FRAGMENT", logs);
    programId = glCreateProgram();
    glAttachShader(programId, vertex);
    glAttachShader(programId, fragment);
    glLinkProgram(programId);
    checkCompileErrors(programId, "PROGRAM", logs);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}
