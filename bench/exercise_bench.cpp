// One check of an exercise at a build: the learner's pair (here the untouched lesson) drawn at
// the exercise's state into the 800 x 600 target, read back and compared with the solution's
// frame. Timed apart: the solution's build (build_ms) and the first check after it, which
// draws the solution's frame too (first_check_ms), as an open exercise does once; and what a
// check not passed adds: each term read at the worst pixel (term_ms) and the map's colours
// (map_ms).
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <vector>

#include "exercises/difference_map.h"
#include "exercises/exercise_check.h"
#include "exercises/worst_term.h"
#include "gpu/lesson_files.h"

namespace {

const std::vector<Exercise>& exercises()
{
    static const std::vector<Exercise> read = [] {
        std::vector<std::string> refusals;
        // Read as the cases are registered, before main goes into the assets folder.
        return readExerciseFolder(QUORVALIGHT_ASSETS_DIR "/exercises", refusals);
    }();
    return read;
}

const ShaderSources& lessonSources()
{
    static const ShaderSources read =
        readShaderSources(lessonShaderPair.vertex, lessonShaderPair.fragment, std::cout);
    return read;
}

void exerciseCheck(benchmark::State& state)
{
    const Exercise& exercise = exercises().at(static_cast<size_t>(state.range(0)));
    state.SetLabel(exercise.name);
    FrameResources& scene = benchScene();
    // The bench's scene has the sphere already, so nothing is built during the runs.
    Meshes meshes{};
    meshes.sphereVao = scene.sphereVao;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    auto start = std::chrono::steady_clock::now();
    const GLuint solution = buildSolutionProgram(exercise, lessonSources());
    glFinish();
    const Milliseconds built = std::chrono::steady_clock::now() - start;
    CheckTarget target = makeCheckTarget(800, 600);
    // The first check after the build: the driver makes the new program's code for the
    // state at its first draw, as the window's first frame with it would.
    start = std::chrono::steady_clock::now();
    checkExercise(target, scene, meshes, scene.programId, solution, exercise);
    const Milliseconds first = std::chrono::steady_clock::now() - start;
    for (auto _ : state) {
        checkAgainstSolution(target, scene, meshes, scene.programId, exercise);
        benchmark::DoNotOptimize(target.comparison.shareOff);
    }
    // The second reading: the first pays the term types' first draws with each program.
    Milliseconds term{};
    for (int reading = 0; reading < 2; ++reading) {
        start = std::chrono::steady_clock::now();
        TermPixels terms =
            drawTermPixels(target, scene, meshes, scene.programId, solution, exercise.state,
                           target.comparison.worstX, target.comparison.worstY);
        benchmark::DoNotOptimize(terms);
        term = std::chrono::steady_clock::now() - start;
    }
    std::vector<unsigned char> colours;
    start = std::chrono::steady_clock::now();
    differenceColours(target.comparison, colours);
    const Milliseconds map = std::chrono::steady_clock::now() - start;
    state.counters["first_check_ms"] = first.count();
    state.counters["term_ms"] = term.count();
    state.counters["map_ms"] = map.count();
    state.counters["build_ms"] = built.count();
    releaseCheckTarget(target);
    glDeleteProgram(solution);
}

void exerciseCases(benchmark::internal::Benchmark* b)
{
    for (size_t i = 0; i < exercises().size(); ++i)
        b->Arg(static_cast<int64_t>(i));
}

}  // namespace

BENCHMARK(exerciseCheck)->Apply(exerciseCases)->UseRealTime()->Unit(benchmark::kMillisecond);
