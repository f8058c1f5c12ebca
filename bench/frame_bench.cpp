// Per-frame figures: the whole frame until the driver has finished it, then the CPU time
// of the frame pass with the driver's draw work taken out, with every GL call taken out,
// and the pure parts of the pass one by one.
#include "bench_env.h"

#include <benchmark/benchmark.h>

#include "app/control_state.h"
#include "lighting/materials.h"
#include "scene/camera.h"

namespace {

void useControls(int renderingType, int meshToggle)
{
    controls = startControls();
    controls.renderingType = renderingType;
    controls.meshToggle = meshToggle;
    camera = startCamera();
    benchClock = 0.0;
}

void useControls(const benchmark::State& state)
{
    useControls(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

int glCalls = 0;
int uniformLookups = 0;
int draws = 0;

// Stand-ins for the driver entry points that the frame pass calls: each only counts.
void GLAD_API_PTR skipPolygonMode(GLenum, GLenum) { ++glCalls; }
void GLAD_API_PTR skipClearColor(GLfloat, GLfloat, GLfloat, GLfloat) { ++glCalls; }
void GLAD_API_PTR skipClear(GLbitfield) { ++glCalls; }
void GLAD_API_PTR skipUseProgram(GLuint) { ++glCalls; }
void GLAD_API_PTR skipActiveTexture(GLenum) { ++glCalls; }
void GLAD_API_PTR skipBindTexture(GLenum, GLuint) { ++glCalls; }
GLint GLAD_API_PTR skipGetUniformLocation(GLuint, const GLchar*)
{
    ++glCalls;
    ++uniformLookups;
    return -1;
}
void GLAD_API_PTR skipUniform1i(GLint, GLint) { ++glCalls; }
void GLAD_API_PTR skipUniform1f(GLint, GLfloat) { ++glCalls; }
void GLAD_API_PTR skipUniform3f(GLint, GLfloat, GLfloat, GLfloat) { ++glCalls; }
void GLAD_API_PTR skipUniformMatrix4fv(GLint, GLsizei, GLboolean, const GLfloat*) { ++glCalls; }
void GLAD_API_PTR skipBindVertexArray(GLuint) { ++glCalls; }
void GLAD_API_PTR skipDrawElements(GLenum, GLsizei, GLenum, const void*)
{
    ++glCalls;
    ++draws;
}

// glad calls through one global pointer per entry point; this swaps one for a stand-in
// and puts the driver's back when the benchmark ends.
template <typename Entry> class EntrySwap {
public:
    EntrySwap(Entry& entry, Entry stub) : entry_(entry), saved_(entry) { entry_ = stub; }
    ~EntrySwap() { entry_ = saved_; }
    EntrySwap(const EntrySwap&) = delete;
    EntrySwap& operator=(const EntrySwap&) = delete;

private:
    Entry& entry_;
    Entry saved_;
};

// Every entry point that renderFrame and the functions it calls reach.
struct AllGlSkipped {
    EntrySwap<PFNGLPOLYGONMODEPROC> polygonMode{glad_glPolygonMode, skipPolygonMode};
    EntrySwap<PFNGLCLEARCOLORPROC> clearColor{glad_glClearColor, skipClearColor};
    EntrySwap<PFNGLCLEARPROC> clear{glad_glClear, skipClear};
    EntrySwap<PFNGLUSEPROGRAMPROC> useProgram{glad_glUseProgram, skipUseProgram};
    EntrySwap<PFNGLACTIVETEXTUREPROC> activeTexture{glad_glActiveTexture, skipActiveTexture};
    EntrySwap<PFNGLBINDTEXTUREPROC> bindTexture{glad_glBindTexture, skipBindTexture};
    EntrySwap<PFNGLGETUNIFORMLOCATIONPROC> getUniformLocation{glad_glGetUniformLocation,
                                                              skipGetUniformLocation};
    EntrySwap<PFNGLUNIFORM1IPROC> uniform1i{glad_glUniform1i, skipUniform1i};
    EntrySwap<PFNGLUNIFORM1FPROC> uniform1f{glad_glUniform1f, skipUniform1f};
    EntrySwap<PFNGLUNIFORM3FPROC> uniform3f{glad_glUniform3f, skipUniform3f};
    EntrySwap<PFNGLUNIFORMMATRIX4FVPROC> uniformMatrix4fv{glad_glUniformMatrix4fv,
                                                          skipUniformMatrix4fv};
    EntrySwap<PFNGLBINDVERTEXARRAYPROC> bindVertexArray{glad_glBindVertexArray,
                                                        skipBindVertexArray};
    EntrySwap<PFNGLDRAWELEMENTSPROC> drawElements{glad_glDrawElements, skipDrawElements};
};

void resetCounts() { glCalls = uniformLookups = draws = 0; }

void reportPerFrame(benchmark::State& state, const char* name, int count)
{
    state.counters[name] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
}

// The frame as the user waits for it: the pass, then glFinish until llvmpipe's worker
// threads have rasterised and shaded every fragment.
void frameToFinish(benchmark::State& state)
{
    FrameResources& scene = benchScene();
    useControls(state);
    // The first draws in a new state have llvmpipe compile its shader variants.
    for (int warm = 0; warm < 3; ++warm)
        renderFrame(scene, frameSettings(controls));
    glFinish();
    for (auto _ : state) {
        benchClock += frameClockStep;
        renderFrame(scene, frameSettings(controls));
        glFinish();
    }
}

// Everything in the pass but the driver's draw work: the program's code plus the
// driver's handling of every state, binding, lookup and uniform call.
void frameWithoutDraws(benchmark::State& state)
{
    FrameResources& scene = benchScene();
    useControls(state);
    renderFrame(scene, frameSettings(controls));
    glFinish();
    EntrySwap<PFNGLDRAWELEMENTSPROC> noDraws(glad_glDrawElements, skipDrawElements);
    resetCounts();
    for (auto _ : state) {
        benchClock += frameClockStep;
        renderFrame(scene, frameSettings(controls));
    }
    glFinish();
    reportPerFrame(state, "draws", draws);
}

// The program's own code alone: every GL call returns at once.
void frameWithoutGl(benchmark::State& state)
{
    FrameResources& scene = benchScene();
    useControls(state);
    AllGlSkipped skipped;
    resetCounts();
    for (auto _ : state) {
        benchClock += frameClockStep;
        renderFrame(scene, frameSettings(controls));
    }
    reportPerFrame(state, "gl_calls", glCalls);
    reportPerFrame(state, "lookups", uniformLookups);
    reportPerFrame(state, "draws", draws);
}

// The upload alone, also with every GL call returning at once.
void uploadWithoutGl(benchmark::State& state)
{
    FrameResources& scene = benchScene();
    useControls(1, 0);
    AllGlSkipped skipped;
    Mat4 view = viewMatrix(camera);
    Mat4 projection = projectionMatrix(camera);
    for (auto _ : state) {
        benchClock += frameClockStep;
        Vec3 movingLightPos;
        updateMovingLight(movingLightPos);
        FrameLocations loc = uploadSceneUniforms(scene.programId, frameSettings(controls), view,
                                                 projection, camera.position, scene.sceneLights,
                                                 scene.lightControls, movingLightPos);
        benchmark::DoNotOptimize(loc);
    }
}

// The pure parts of one frame.
void viewAndProjection(benchmark::State& state)
{
    FrameResources& scene = benchScene();
    camera = startCamera();
    for (auto _ : state) {
        Mat4 view = viewMatrix(camera);
        updateCameraLight(scene.sceneLights, camera);
        Mat4 projection = projectionMatrix(camera);
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(projection);
    }
}

void instanceModels(benchmark::State& state)
{
    float t = 0.0f;
    for (auto _ : state) {
        t += static_cast<float>(frameClockStep);
        for (int i = 0; i < 10; ++i) {
            Mat4 model = instanceModel(i, t);
            benchmark::DoNotOptimize(model);
        }
    }
}

void movingLight(benchmark::State& state)
{
    double t = 0.0;
    for (auto _ : state) {
        t += frameClockStep;
        Vec3 p = movingLightPosition(t, t);
        Mat4 marker = translate(p, identity);
        benchmark::DoNotOptimize(marker);
    }
}

// The same 77 names as one upload builds: eleven for light 0, eleven for each of 1 to 6.
void lightNames(benchmark::State& state)
{
    static const char* const suffixes[11] = {
        ".type",     ".direction", ".position", ".ambient", ".diffuse",     ".specular",
        ".atn_cnst", ".atn_lin",   ".atn_quad", ".cutOff",  ".outerCutOff",
    };
    for (auto _ : state) {
        for (int n = 0; n <= 6; ++n) {
            for (const char* suffix : suffixes) {
                char name[32];
                buildLightName(name, n, suffix);
                benchmark::DoNotOptimize(name);
            }
        }
    }
}

void instanceMaterials(benchmark::State& state)
{
    FrameSettings mode = frameSettings(startControls());
    mode.materialToggle = static_cast<int>(state.range(0));
    const SceneMaterials materials = startMaterials();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            Material m = instanceMaterial(mode, materials, i);
            benchmark::DoNotOptimize(m);
        }
    }
}

// Rendering types 1, 7 and 12 draw no marker, one and six; mesh 0 is the quad, 1 the cube,
// 2 the sphere.
void frameCases(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{1, 7, 12}, {0, 1, 2}})->ArgNames({"type", "mesh"});
}

}  // namespace

BENCHMARK(frameToFinish)->Apply(frameCases)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(frameWithoutDraws)->Apply(frameCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(frameWithoutGl)->Apply(frameCases)->Unit(benchmark::kMicrosecond);
BENCHMARK(uploadWithoutGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(viewAndProjection)->Unit(benchmark::kMicrosecond);
BENCHMARK(instanceModels)->Unit(benchmark::kMicrosecond);
BENCHMARK(movingLight)->Unit(benchmark::kMicrosecond);
BENCHMARK(lightNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(instanceMaterials)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("materialToggle")
    ->Unit(benchmark::kMicrosecond);
