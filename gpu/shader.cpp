// Reads, compiles and links the shader pair with the program's console reports.
#include "gpu/shader.h"

#include <iostream>

#include "gpu/gl_dialect.h"

Shader::Shader(const char* vertexSourcePath, const char* fragmentSourcePath)
    : Shader(readShaderSources(vertexSourcePath, fragmentSourcePath, std::cout))
{
}

Shader::Shader(const ShaderSources& sources)
{
    if (!sources.read) {
        // Nothing was read, so nothing is compiled or reported: an unlinked program.
        programId = glCreateProgram();
        return;
    }
    const bool es = targetGlApi == GlApi::es30;
    const std::string vertexText = es ? toEsDialect(sources.vertex) : sources.vertex;
    const std::string fragmentText = es ? toEsDialect(sources.fragment) : sources.fragment;
    const char* vShaderCode = vertexText.c_str();
    const char* fShaderCode = fragmentText.c_str();

    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertex, 1, &vShaderCode, nullptr);
    glCompileShader(vertex);
    checkCompileErrors(vertex, "VERTEX");

    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fragment, 1, &fShaderCode, nullptr);
    glCompileShader(fragment);
    checkCompileErrors(fragment, "FRAGMENT");

    programId = glCreateProgram();
    glAttachShader(programId, vertex);
    glAttachShader(programId, fragment);
    glLinkProgram(programId);
    checkCompileErrors(programId, "PROGRAM");

    // Linked or not, the program keeps what it needs; the shaders are not needed.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

void Shader::checkCompileErrors(GLuint object, std::string type)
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
    std::cout << shaderReport(type, infoLog) << std::endl;
}
