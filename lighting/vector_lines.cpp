// The vectors' program: a position and a colour a vertex, the mark's size from the vertex stage.
#include "lighting/vector_lines.h"

#include <iostream>
#include <string>

#include "gpu/gl_dialect.h"

namespace {

const char* const vertexText = R"(#version 330 core
layout (location = 0) in vec3 aPos;
layout (location = 1) in vec3 aColor;
uniform mat4 view;
uniform mat4 projection;
uniform float markPixels;
out vec3 color;
void main()
{
    color = aColor;
    gl_PointSize = markPixels;
    gl_Position = projection * view * vec4(aPos, 1.0);
}
)";

const char* const fragmentText = R"(#version 330 core
in vec3 color;
out vec4 FragColor;
void main()
{
    FragColor = vec4(color, 1.0);
}
)";

GLuint stage(GLenum kind, const char* source)
{
    const std::string text = targetGlApi == GlApi::es30 ? toEsDialect(source) : source;
    const char* code = text.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

bool buildVectorLines(VectorLines& lines, int capacity)
{
    if (lines.program != 0)
        return true;
    const GLuint vertex = stage(GL_VERTEX_SHADER, vertexText);
    const GLuint fragment = stage(GL_FRAGMENT_SHADER, fragmentText);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::cout << "ERROR::VECTOR_LINES_LINKING_ERROR\n" << log << std::endl;
        glDeleteProgram(program);
        return false;
    }
    lines.program = program;
    lines.view = glGetUniformLocation(program, "view");
    lines.projection = glGetUniformLocation(program, "projection");
    lines.markPixels = glGetUniformLocation(program, "markPixels");
    lines.capacity = capacity;
    glGenVertexArrays(1, &lines.vao);
    glGenBuffers(1, &lines.buffer);
    glBindVertexArray(lines.vao);
    glBindBuffer(GL_ARRAY_BUFFER, lines.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity) * 6 * GLsizeiptr(sizeof(float)), nullptr,
                 GL_DYNAMIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void drawVectorLines(const VectorLines& lines, const Mat4& view, const Mat4& projection,
                     const float* vertices, int lineVertices, int marks, float markPixels)
{
    const int count = lineVertices + marks;
    if (lines.program == 0 || count > lines.capacity)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, lines.buffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * 6 * GLsizeiptr(sizeof(float)),
                    vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(lines.program);
    glUniformMatrix4fv(lines.view, 1, GL_TRUE, view.m.data());
    glUniformMatrix4fv(lines.projection, 1, GL_TRUE, projection.m.data());
    glUniform1f(lines.markPixels, markPixels);
    glBindVertexArray(lines.vao);
    glDisable(GL_DEPTH_TEST);
#ifndef __EMSCRIPTEN__
    // ES takes gl_PointSize always; the core profile only when asked.
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    glDrawArrays(GL_LINES, 0, lineVertices);
    glDrawArrays(GL_POINTS, lineVertices, marks);
#ifndef __EMSCRIPTEN__
    glDisable(GL_PROGRAM_POINT_SIZE);
#endif
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void deleteVectorLines(VectorLines& lines)
{
    if (lines.program == 0)
        return;
    glDeleteProgram(lines.program);
    glDeleteVertexArrays(1, &lines.vao);
    glDeleteBuffers(1, &lines.buffer);
    lines = {};
}
