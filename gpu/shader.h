// The one shader program, built from a vertex and a fragment source file. Every read,
// compile and link problem is reported on standard output and construction goes on; the
// logs of the stages that failed stay with the build.
#pragma once

#include <string>

#include "gpu/gl.h"
#include "gpu/shader_text.h"

// The compile logs of the stages that failed in a build, empty for a stage that compiled.
// The page reads them to mark the lines they blame; the console has the reports.
struct ShaderLogs {
    std::string vertex;
    std::string fragment;
};

class Shader {
public:
    GLuint programId;
    ShaderLogs logs;

    Shader(const char* vertexSourcePath, const char* fragmentSourcePath);
    // The build of text already read; unread sources make an unlinked program, unreported.
    explicit Shader(const ShaderSources& sources);

private:
    void checkCompileErrors(GLuint object, std::string type);
};
