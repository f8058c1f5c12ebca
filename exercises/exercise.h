// The lighting exercises: the subsystem over lighting/ that reads an exercise file
// (assets/exercises/*.json, docs/exercises.md), lays its solution over the lesson's
// fragment shader and sets the state it is looked at in; the check (exercise_check.h)
// draws and compares. Nothing here calls GL.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exercises/line_hunks.h"
#include "lighting/frame.h"

// Where an exercise's frames are drawn: the type, mesh, material and light 0's type as the
// address words them, which lights shine, and the scene's clock held at one reading.
struct ExerciseState {
    int renderingType = 7;
    int meshToggle = 1;         // 0 quad, 1 cube, 2 sphere
    int materialToggle = 0;     // 0 the one material, 1 the table
    int selectedLightType = 5;  // 0 to 5
    std::array<bool, lightCount> on{true, true, true, true, true, true, true};
    int solo = -1;  // -1, or the only light that shines
    double clock = 1.2;
};

struct Exercise {
    std::string name;  // the file's name without its folder
    std::string title;
    std::string goal;
    ExerciseState state;
    std::vector<LineHunk> solution;  // against the lesson's fragment shader
    double bound;                    // the share of pixels that may differ, 0 to 1
    std::vector<std::string> hints;  // two or three, the last naming the function to change
};

// The exercises' folder, relative to the working directory as the lesson's files are.
inline constexpr const char* exerciseFolder = "exercises";

// Reads the exercise in `text`, from the file `name`. Returns "" when it reads, else the one
// line that refuses it: "Exercise NAME refused: FAULT".
std::string readExercise(const std::string& name, const std::string& text, Exercise& exercise);

// Reads the file at `path` and then as above; a file that cannot be read is refused too.
std::string readExerciseFile(const std::string& path, Exercise& exercise);

// The exercise files of a folder in name order, each read; every one refused writes its line
// to `refusals` and is left out.
std::vector<Exercise> readExerciseFolder(const std::string& folder,
                                         std::vector<std::string>& refusals);

// The solution's fragment text, laid over the lesson's; false when its hunks do not fit.
bool solutionFragment(const Exercise& exercise, const std::string& lessonFragment,
                      std::string& fragment);

// The frame settings of the exercise's state, from the lesson's start for the rest.
FrameSettings exerciseSettings(const ExerciseState& state);

// The lights, switches and materials at the lesson's start, then the exercise's lights.
void setExerciseScene(FrameResources& scene, const ExerciseState& state);
