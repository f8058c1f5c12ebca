// A small program of its own that draws coloured lines and square marks in the world over the
// frame, unshaded and in front of everything: the inspector's vectors at a picked point.
// Nothing of it exists until it is first built.
#pragma once

#include "gpu/gl.h"
#include "scene/vecmath.h"

struct VectorLines {
    GLuint program;  // 0 until built
    GLuint vao;
    GLuint buffer;
    GLint view;
    GLint projection;
    GLint markPixels;
    int capacity;  // vertices the buffer holds
};

// Builds it when not yet built; `capacity` vertices of six floats each (position, colour).
// Returns false, printing the driver's log, when the program does not build.
bool buildVectorLines(VectorLines& lines, int capacity);

// The first `lineVertices` vertices as lines, pairs of ends, then the next `marks` as square
// marks of `markPixels` pixels. Depth testing is off while they draw and on again after.
void drawVectorLines(const VectorLines& lines, const Mat4& view, const Mat4& projection,
                     const float* vertices, int lineVertices, int marks, float markPixels);

void deleteVectorLines(VectorLines& lines);
