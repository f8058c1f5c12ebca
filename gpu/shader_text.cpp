// Reading the shader sources and the text of the compile and link reports.
#include "gpu/shader_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

ShaderSources readShaderSources(const char* vertexSourcePath, const char* fragmentSourcePath,
                                std::ostream& out)
{
    ShaderSources sources;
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
        sources.vertex = vShaderStream.str();
        sources.fragment = fShaderStream.str();
    } catch (const std::ifstream::failure& e) {
        out << "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ: " << e.what() << std::endl;
    }
    return sources;
}

std::string shaderReport(const std::string& type, const std::string& log)
{
    const char* heading = type == "PROGRAM" ? "ERROR::PROGRAM_LINKING_ERROR of type: "
                                            : "ERROR::SHADER_COMPILATION_ERROR of type: ";
    const size_t logLength = std::min(log.find('\0'), size_t{1023});
    return heading + type + "\n" + log.substr(0, logLength) +
           "\n -- --------------------------------------------------- -- ";
}
