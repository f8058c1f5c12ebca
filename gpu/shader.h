// The one shader program, built from a vertex and a fragment source file. Every read,
// compile and link problem is reported on standard output and construction goes on.
#pragma once

#include <string>

#include "gpu/gl.h"

class Shader {
public:
    GLuint programId;

    Shader(const char* vertexSourcePath, const char* fragmentSourcePath);

private:
    void checkCompileErrors(GLuint object, std::string type);
};
