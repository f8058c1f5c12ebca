// Reading an exercise file and turning its state into what the frame pass reads.
#include "exercises/exercise.h"

#include "exercises/json_text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// An exercise is a few kilobytes; past this a file is no exercise.
constexpr std::streamsize maxExerciseBytes = 64 * 1024;

bool isWhole(const JsonValue& v, int low, int high)
{
    return v.kind == JsonValue::Number && std::floor(v.number) == v.number && v.number >= low &&
           v.number <= high;
}

// Where `word` stands in `words` (nullptr-ended); -1 when it is not there.
int wordIndex(const std::string& word, const char* const* words)
{
    for (int i = 0; words[i]; ++i)
        if (word == words[i])
            return i;
    return -1;
}

int wordIndex(const JsonValue& v, const char* const* words)
{
    return v.kind == JsonValue::String ? wordIndex(v.text, words) : -1;
}

std::string quoted(const std::string& name) { return "\"" + shownInLine(name) + "\""; }

std::string unknownEntry(const JsonValue& object, const char* const* known)
{
    for (const auto& member : object.members)
        if (wordIndex(member.first, known) < 0)
            return "an unknown entry " + quoted(member.first);
    return "";
}

std::string readState(const JsonValue& v, ExerciseState& state)
{
    static const char* const known[] = {"type", "mesh", "material", "light0",
                                        "on",   "solo", "clock",    nullptr};
    static const char* const meshes[] = {"quad", "cube", "sphere", nullptr};
    static const char* const materials[] = {"one", "table", nullptr};
    if (v.kind != JsonValue::Object)
        return "\"state\" is not an object";
    std::string unknown = unknownEntry(v, known);
    if (!unknown.empty())
        return unknown + " in \"state\"";
    for (const char* needed : {"type", "mesh", "material", "clock"})
        if (!v.members.count(needed))
            return "\"state\" has no " + quoted(needed);
    const auto& m = v.members;
    if (!isWhole(m.at("type"), 1, 12))
        return "\"type\" is not 1 to 12";
    state.renderingType = static_cast<int>(m.at("type").number);
    state.meshToggle = wordIndex(m.at("mesh"), meshes);
    if (state.meshToggle < 0)
        return "\"mesh\" is not quad, cube or sphere";
    state.materialToggle = wordIndex(m.at("material"), materials);
    if (state.materialToggle < 0)
        return "\"material\" is not one or table";
    const JsonValue& clock = m.at("clock");
    if (clock.kind != JsonValue::Number || !(clock.number >= 0 && clock.number <= 86400))
        return "\"clock\" is not 0 to 86400 seconds";
    state.clock = clock.number;
    if (m.count("light0")) {
        if (!isWhole(m.at("light0"), 0, 5))
            return "\"light0\" is not 0 to 5";
        state.selectedLightType = static_cast<int>(m.at("light0").number);
    }
    if (m.count("on")) {
        const JsonValue& on = m.at("on");
        if (on.kind != JsonValue::Array)
            return "\"on\" is not a list of lights";
        state.on.fill(false);
        for (const JsonValue& n : on.items) {
            if (!isWhole(n, 0, lightCount - 1))
                return "\"on\" holds a light that is not 0 to 6";
            state.on[static_cast<int>(n.number)] = true;
        }
    }
    if (m.count("solo")) {
        if (!isWhole(m.at("solo"), 0, lightCount - 1))
            return "\"solo\" is not a light 0 to 6";
        state.solo = static_cast<int>(m.at("solo").number);
    }
    return "";
}

std::string readFields(const JsonValue& v, Exercise& exercise)
{
    static const char* const known[] = {"title", "goal",  "state", "solution",
                                        "bound", "hints", nullptr};
    if (v.kind != JsonValue::Object)
        return "it is not a JSON object";
    std::string unknown = unknownEntry(v, known);
    if (!unknown.empty())
        return unknown;
    for (int i = 0; known[i]; ++i)
        if (!v.members.count(known[i]))
            return "it has no " + quoted(known[i]);
    const auto& m = v.members;
    for (const char* text : {"title", "goal"})
        if (m.at(text).kind != JsonValue::String || m.at(text).text.empty())
            return quoted(text) + " is not a text";
    exercise.title = m.at("title").text;
    exercise.goal = m.at("goal").text;
    std::string fault = readState(m.at("state"), exercise.state);
    if (!fault.empty())
        return fault;
    fault = readLineHunks(m.at("solution"), exercise.solution);
    if (!fault.empty())
        return "\"solution\": " + fault;
    if (exercise.solution.empty())
        return "\"solution\" changes no line";
    const JsonValue& bound = m.at("bound");
    if (bound.kind != JsonValue::Number || !(bound.number >= 0 && bound.number < 1))
        return "\"bound\" is not a share of the pixels from 0 to below 1";
    exercise.bound = bound.number;
    const JsonValue& hints = m.at("hints");
    if (hints.kind != JsonValue::Array || hints.items.size() < 2 || hints.items.size() > 3)
        return "\"hints\" is not a list of two or three";
    for (const JsonValue& hint : hints.items) {
        if (hint.kind != JsonValue::String || hint.text.empty())
            return "\"hints\" holds something that is not a text";
        exercise.hints.push_back(hint.text);
    }
    return "";
}

}  // namespace

std::string readExercise(const std::string& name, const std::string& text, Exercise& exercise)
{
    exercise = Exercise{};
    exercise.name = name;
    JsonValue value;
    std::string fault = readJson(text, value);
    if (!fault.empty())
        fault = "not JSON, " + fault;
    else
        fault = readFields(value, exercise);
    if (fault.empty())
        return "";
    exercise = Exercise{};
    exercise.name = name;
    return "Exercise " + shownInLine(name) + " refused: " + fault;
}

std::string readExerciseFile(const std::string& path, Exercise& exercise)
{
    const std::string name = std::filesystem::path(path).filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        exercise = Exercise{};
        return "Exercise " + name + " refused: it is not a regular file";
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
        exercise = Exercise{};
        return "Exercise " + name + " refused: it could not be read";
    }
    if (static_cast<std::streamsize>(text.size()) > maxExerciseBytes) {
        exercise = Exercise{};
        return "Exercise " + name + " refused: it is larger than 64 KiB";
    }
    return readExercise(name, text, exercise);
}

std::vector<Exercise> readExerciseFolder(const std::string& folder,
                                         std::vector<std::string>& refusals)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".json")
            paths.push_back(it->path().string());
    std::sort(paths.begin(), paths.end());
    std::vector<Exercise> exercises;
    for (const std::string& path : paths) {
        Exercise exercise;
        std::string refused = readExerciseFile(path, exercise);
        if (refused.empty())
            exercises.push_back(std::move(exercise));
        else
            refusals.push_back(refused);
    }
    return exercises;
}

bool solutionFragment(const Exercise& exercise, const std::string& lessonFragment,
                      std::string& fragment)
{
    return applyLineHunks(lessonFragment, exercise.solution, fragment);
}

FrameSettings exerciseSettings(const ExerciseState& state)
{
    // The rest as start-up has it (app/control_state.cpp): theme 0, exponent 32, no wireframe.
    return {false,
            0,
            state.meshToggle,
            state.renderingType,
            state.selectedLightType,
            32.0f,
            state.materialToggle};
}

void setExerciseScene(FrameResources& scene, const ExerciseState& state)
{
    resetSceneValues(scene);
    scene.lightControls.on = state.on;
    scene.lightControls.solo = state.solo;
}
