// Reading each term at the worst pixel, as the two programs draw it.
#include "exercises/worst_term.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exercises/frame_compare.h"

const std::array<TermType, termTypeCount> termTypes = {{
    {"ambient", 4},
    {"diffuse", 5},
    {"specular", 6},
}};

TermPixels drawTermPixels(CheckTarget& target, const FrameResources& scene, Meshes& meshes,
                          GLuint learnerProgram, GLuint solutionProgram, const ExerciseState& state,
                          int x, int y)
{
    TermPixels out{};
    std::vector<unsigned char> pixel;
    for (int t = 0; t < termTypeCount; ++t) {
        ExerciseState alone = state;
        alone.renderingType = termTypes[t].renderingType;
        const GLuint programs[2] = {learnerProgram, solutionProgram};
        std::array<int, 3>* into[2] = {&out.learner[t], &out.target[t]};
        for (int p = 0; p < 2; ++p) {
            drawExerciseRegion(target, scene, meshes, programs[p], alone, {x, y, 1, 1}, pixel);
            for (int c = 0; c < 3; ++c)
                (*into[p])[c] = pixel[c];
        }
    }
    return out;
}

std::string worstTermLine(const TermPixels& pixels, int x, int y)
{
    int term = 0, channel = 0, most = -1;
    for (int t = 0; t < termTypeCount; ++t)
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(pixels.learner[t][c] - pixels.target[t][c]);
            if (d > most) {
                most = d;
                term = t;
                channel = c;
            }
        }
    char line[160];
    if (most <= pixelTolerance)
        std::snprintf(line, sizeof line,
                      "Most off at pixel (%d, %d): your ambient, diffuse and specular here are "
                      "the target's; they are put together otherwise",
                      x, y);
    else
        std::snprintf(line, sizeof line,
                      "Most off at pixel (%d, %d): your %s here is %.2f, the target's %.2f", x, y,
                      termTypes[term].name, pixels.learner[term][channel] / 255.0,
                      pixels.target[term][channel] / 255.0);
    return line;
}
