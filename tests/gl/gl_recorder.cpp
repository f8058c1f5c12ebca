// Wrappers over glad's function pointers: record, then forward to the driver.
#include "gl/gl_recorder.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// Records GL calls by standing wrappers in front of glad's function pointers. A wrapper appends a
// GlCall through note() to the vector that recording points at, and forwards its arguments through
// the table in driver. The constructor sets recording, fills driver with the wrappers and
// exchanges the two sets of pointers, after which glad leads to the wrappers and driver to the
// real functions; the destructor exchanges them back. glad must have loaded its pointers before a
// recorder is made.
std::vector<GlCall>* recording = nullptr;

// The driver's entry points, saved while a recorder is installed.
struct DriverEntries {
    // The order of the fields matters, as the constructor fills them by position. A further entry
    // point needs a field here, a wrapper, a place in that list and a swap in exchangeEntries().
    PFNGLPOLYGONMODEPROC polygonMode;
    PFNGLCLEARCOLORPROC clearColor;
    PFNGLCLEARPROC clear;
    PFNGLUSEPROGRAMPROC useProgram;
    PFNGLACTIVETEXTUREPROC activeTexture;
    PFNGLBINDTEXTUREPROC bindTexture;
    PFNGLGETUNIFORMLOCATIONPROC getUniformLocation;
    PFNGLUNIFORM1IPROC uniform1i;
    PFNGLUNIFORM1FPROC uniform1f;
    PFNGLUNIFORM3FPROC uniform3f;
    PFNGLUNIFORMMATRIX4FVPROC uniformMatrix4fv;
    PFNGLBINDVERTEXARRAYPROC bindVertexArray;
    PFNGLDRAWELEMENTSPROC drawElements;
} driver;

// Needs no null check: glad leads to the wrappers only between the two exchanges, when recording
// is set.
void note(GlCall call) { recording->push_back(std::move(call)); }

void GLAD_API_PTR polygonMode(GLenum face, GLenum mode)
{
    note({"glPolygonMode", {face, mode}, {}, {}});
    driver.polygonMode(face, mode);
}

void GLAD_API_PTR clearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    note({"glClearColor", {}, {r, g, b, a}, {}});
    driver.clearColor(r, g, b, a);
}

void GLAD_API_PTR clear(GLbitfield mask)
{
    note({"glClear", {mask}, {}, {}});
    driver.clear(mask);
}

void GLAD_API_PTR useProgram(GLuint program)
{
    note({"glUseProgram", {program}, {}, {}});
    driver.useProgram(program);
}

void GLAD_API_PTR activeTexture(GLenum unit)
{
    note({"glActiveTexture", {unit}, {}, {}});
    driver.activeTexture(unit);
}

void GLAD_API_PTR bindTexture(GLenum target, GLuint texture)
{
    note({"glBindTexture", {target, texture}, {}, {}});
    driver.bindTexture(target, texture);
}

GLint GLAD_API_PTR getUniformLocation(GLuint program, const GLchar* name)
{
    // Forwarded first, unlike in the other wrappers, because the record holds the result; a name
    // the driver does not find is recorded with location -1.
    GLint location = driver.getUniformLocation(program, name);
    note({"glGetUniformLocation", {program, location}, {}, name});
    return location;
}

void GLAD_API_PTR uniform1i(GLint location, GLint v)
{
    note({"glUniform1i", {location, v}, {}, {}});
    driver.uniform1i(location, v);
}

void GLAD_API_PTR uniform1f(GLint location, GLfloat v)
{
    note({"glUniform1f", {location}, {v}, {}});
    driver.uniform1f(location, v);
}

void GLAD_API_PTR uniform3f(GLint location, GLfloat x, GLfloat y, GLfloat z)
{
    note({"glUniform3f", {location}, {x, y, z}, {}});
    driver.uniform3f(location, x, y, z);
}

void GLAD_API_PTR uniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat* value)
{
    // Only count 1 is ever sent; more would be recorded as the first matrix.
    note({"glUniformMatrix4fv", {location, count, transpose}, {value, value + 16}, {}});
    driver.uniformMatrix4fv(location, count, transpose, value);
}

void GLAD_API_PTR bindVertexArray(GLuint array)
{
    note({"glBindVertexArray", {array}, {}, {}});
    driver.bindVertexArray(array);
}

void GLAD_API_PTR drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // With an element buffer bound, indices is a byte offset, so it is kept as a number: offset 12
    // is recorded as 12.
    note({"glDrawElements",
          {mode, count, type, static_cast<long long>(reinterpret_cast<std::uintptr_t>(indices))},
          {},
          {}});
    driver.drawElements(mode, count, type, indices);
}

// Swaps both ways: installing and restoring are the same exchange.
void exchangeEntries()
{
    std::swap(glad_glPolygonMode, driver.polygonMode);
    std::swap(glad_glClearColor, driver.clearColor);
    std::swap(glad_glClear, driver.clear);
    std::swap(glad_glUseProgram, driver.useProgram);
    std::swap(glad_glActiveTexture, driver.activeTexture);
    std::swap(glad_glBindTexture, driver.bindTexture);
    std::swap(glad_glGetUniformLocation, driver.getUniformLocation);
    std::swap(glad_glUniform1i, driver.uniform1i);
    std::swap(glad_glUniform1f, driver.uniform1f);
    std::swap(glad_glUniform3f, driver.uniform3f);
    std::swap(glad_glUniformMatrix4fv, driver.uniformMatrix4fv);
    std::swap(glad_glBindVertexArray, driver.bindVertexArray);
    std::swap(glad_glDrawElements, driver.drawElements);
}

}  // namespace

GlRecorder::GlRecorder()
{
    // A second recorder would swap the wrappers themselves into driver, and each would then call
    // itself without end.
    if (recording)
        std::abort();  // one recorder at a time
    recording = &calls_;
    driver = {polygonMode,      clearColor,         clear,       useProgram, activeTexture,
              bindTexture,      getUniformLocation, uniform1i,   uniform1f,  uniform3f,
              uniformMatrix4fv, bindVertexArray,    drawElements};
    exchangeEntries();
}

GlRecorder::~GlRecorder()
{
    // The pointers go back before recording is cleared, so that no wrapper is reached while it is
    // null.
    exchangeEntries();
    recording = nullptr;
}

std::map<long long, std::string> lookedUpNames(const std::vector<GlCall>& calls)
{
    std::map<long long, std::string> names;
    // A lookup holds the program in ints[0] and the location in ints[1]. A later lookup of the
    // same location replaces the name, whichever program it was for, and names not found share the
    // key -1.
    for (const GlCall& call : calls)
        if (call.name == "glGetUniformLocation")
            names[call.ints[1]] = call.uniform;
    return names;
}
