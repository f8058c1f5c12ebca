// The edited pair's trial turns on the current context: the desktop's, whose GL has the
// timer queries.
#include "app/pair_trial.h"

#include <algorithm>
#include <chrono>

namespace {

// The larger region is this many times smaller each way than the frame, a 256th of its
// pixels, so that a pair whose frame would take minutes is tried in well under a second.
constexpr int regionScale = 16;
// Turns of each pair over a region, alternating; the best of each counts.
constexpr int turnsPerRegion = 3;

// A trial that already predicts this many times the longest frame takes no more turns: the
// best of several is lower only by what the machine's load added to the first.
constexpr double clearlyTooSlow = 10;

// One frame of the pass into the viewport, to glFinish: what the query measured, in seconds,
// or the wall clock's where the driver's query gives nothing.
double timedTurn(Scene& scene, GLuint program, GLuint query, const FrameSettings& settings,
                 const FrameView& view)
{
    scene.programId = program;
    const auto start = std::chrono::steady_clock::now();
    glBeginQuery(GL_TIME_ELAPSED, query);
    renderFrame(scene, settings, view);
    glEndQuery(GL_TIME_ELAPSED);
    glFinish();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    GLuint64 ns = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &ns);
    return ns > 0 ? static_cast<double>(ns) * 1e-9 : wall;
}

}  // namespace

double tryPairFrame(Scene scene, GLuint newProgram, GLuint goodProgram,
                    const FrameSettings& settings, const FrameView& view, int width, int height,
                    double windowFrameSeconds)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    struct Region {
        int width, height;
    };
    // A pixel shades a few fragments of each object under it: its ratio is below the whole
    // frame's, as the pass's fixed cost weighs more there, so a pair it already drops is
    // dropped without the larger turns.
    const Region regions[] = {
        {1, 1}, {std::max(1, width / regionScale), std::max(1, height / regionScale)}};
    double predicted = 0;
    for (const Region& region : regions) {
        glViewport(0, 0, region.width, region.height);
        const double share = static_cast<double>(region.width) * region.height /
                             (static_cast<double>(width) * height);
        TrialTurns best{0, 0};
        for (int turn = 0; turn < turnsPerRegion; ++turn) {
            const double news = timedTurn(scene, newProgram, query, settings, view);
            best.newSeconds = turn == 0 ? news : std::min(best.newSeconds, news);
            if (goodProgram != 0) {
                const double good = timedTurn(scene, goodProgram, query, settings, view);
                best.goodSeconds = turn == 0 ? good : std::min(best.goodSeconds, good);
            }
            predicted = predictedFrameSeconds(best, windowFrameSeconds, share);
            if (predicted > clearlyTooSlow * longestFrameSeconds)
                break;
        }
        if (predicted > longestFrameSeconds)
            break;
    }
    glUseProgram(0);
    glDeleteQueries(1, &query);
    return predicted;
}
