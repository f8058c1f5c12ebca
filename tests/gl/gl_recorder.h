// Watches the GL entry points that the frame pass and the uniform upload use: while a
// GlRecorder lives, the loader's function pointers lead to wrappers that note each call
// and forward it to the real driver. One recorder at a time.
#pragma once

#include <glad/gl.h>

#include <map>
#include <string>
#include <vector>

struct GlCall {
    std::string name;             // "glClear"
    std::vector<long long> ints;  // integer arguments in order; a lookup adds its result
    std::vector<float> floats;    // float arguments; a matrix upload its 16 values
    std::string uniform;          // the name a glGetUniformLocation looked up
};

class GlRecorder {
public:
    GlRecorder();
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    const std::vector<GlCall>& calls() const { return calls_; }

private:
    std::vector<GlCall> calls_;
};

// The uniform name behind each location that the recorded calls looked up.
std::map<long long, std::string> lookedUpNames(const std::vector<GlCall>& calls);
