// The term that differs most where the learner's frame is furthest from the solution's. The
// two programs differ by their text, so the lesson's CPU terms cannot stand for either: each
// term is read as drawn, both programs drawn at the one pixel in the lesson's types that show
// a term alone (4 ambient, 5 diffuse, 6 specular).
#pragma once

#include <array>
#include <string>

#include "exercises/exercise_check.h"

constexpr int termTypeCount = 3;

// The term each of those types shows, and its type.
struct TermType {
    const char* name;
    int renderingType;
};
extern const std::array<TermType, termTypeCount> termTypes;

// Each term's colour at the pixel, 0 to 255 a channel, as each program drew it.
struct TermPixels {
    std::array<std::array<int, 3>, termTypeCount> learner;
    std::array<std::array<int, 3>, termTypeCount> target;
};

// Both programs drawn at pixel (x, y) of the target in each term's type, the exercise's state
// otherwise; only that pixel drawn and read.
TermPixels drawTermPixels(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                          GLuint learnerProgram, GLuint solutionProgram, const ExerciseState& state,
                          int x, int y);

// The line naming the term whose channel differs most, in that channel, 0 to 1: "Most off at
// pixel (412, 230): your specular here is 0.12, the target's 0.31". Where no term differs
// past the check's tolerance the terms are the target's and their sum is not.
std::string worstTermLine(const TermPixels& pixels, int x, int y);
