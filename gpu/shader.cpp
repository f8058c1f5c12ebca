// Reads, compiles and links the shader pair with the program's console reports.
#include "gpu/shader.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "gpu/gl_dialect.h"

Shader::Shader(const char* vertexSourcePath, const char* fragmentSourcePath)
{
    std::string vertexCode;
    std::string fragmentCode;
    std::ifstream vShaderFile;
    std::ifstream fShaderFile;
    vShaderFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    fShaderFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try {
        vShaderFile.open(vertexSourcePath);
        fShaderFile.open(fragmentSourcePath);
        std::stringstream vShaderStream, fShaderStream;
        vShaderStream << vShaderFile.rdbuf();
        fShaderStream << fShaderFile.rdbuf();
        // The insertion swallows a read error (a directory opens on Linux but cannot be
        // read) and stops as at an empty file; asking the buffer again raises it. An empty
        // file answers end of file and reads without error.
        if (vShaderStream.fail())
            vShaderFile.rdbuf()->sgetc();
        if (fShaderStream.fail())
            fShaderFile.rdbuf()->sgetc();
        vShaderFile.close();
        fShaderFile.close();
        // Nothing below can throw, so a failure leaves both sources empty.
        vertexCode = vShaderStream.str();
        fragmentCode = fShaderStream.str();
    } catch (const std::ifstream::failure& e) {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: " << e.what() << std::endl;
    }
    if (targetGlApi == GlApi::es30) {
        vertexCode = toEsDialect(vertexCode);
        fragmentCode = toEsDialect(fragmentCode);
    }
    const char* vShaderCode = vertexCode.c_str();
    const char* fShaderCode = fragmentCode.c_str();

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
    const char* heading;
    if (type == "PROGRAM") {
        glGetProgramiv(object, GL_LINK_STATUS, &success);
        if (success)
            return;
        glGetProgramInfoLog(object, 1024, nullptr, infoLog);
        heading = "ERROR::PROGRAM_LINKING_ERROR of type: ";
    } else {
        glGetShaderiv(object, GL_COMPILE_STATUS, &success);
        if (success)
            return;
        glGetShaderInfoLog(object, 1024, nullptr, infoLog);
        heading = "ERROR::SHADER_COMPILATION_ERROR of type: ";
    }
    std::cout << heading << type << "\n"
              << infoLog << "\n -- --------------------------------------------------- -- "
              << std::endl;
}
