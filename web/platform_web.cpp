// The browser's side of main: WebGL needs no loader, and the frame loop is a function the
// page calls each animation frame. Also the entry points the page script calls: the
// address, the wheel, touch, the wipe, the pause, the marks of a failed shader build, the trial
// and the rebuild after an edit, and a lost context given back.
#include "app/platform.h"

#include <emscripten/emscripten.h>

#include <GLFW/glfw3.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/address.h"
#include "app/callbacks.h"
#include "app/control_state.h"
#include "app/exercise_controls.h"
#include "app/inspect.h"
#include "app/page_facts.h"
#include "app/page_trial.h"
#include "app/scene_values.h"
#include "exercises/exercise.h"
#include "exercises/exercise_check.h"
#include "gpu/shader.h"
#include "gpu/shader_log.h"
#include "gpu/shader_text.h"
#include "gpu/lesson_files.h"
#include "gpu/pair_build.h"
#include "lighting/frame.h"
#include "lighting/lights.h"
#include "lighting/viewer_resources.h"
#include "scene/clock.h"
#include "web/exercise_findings_web.h"
#include "web/page_viewer.h"

// web/library.js
extern "C" void webShowControls(int renderingType, int meshToggle, int materialToggle,
                                int selectedLightType, int backgroundIndex, int paused);
extern "C" void webShowWipe(int on, int leftType, int rightType, int linePercent, int side);
extern "C" void webFrameLoopStarted();
extern "C" void webViewerStopped();
extern "C" void webShaderMarksBegin();
extern "C" void webShaderMark(int stage, int line, int error, const char* message);
extern "C" void webShaderMarksEnd();
extern "C" void webForgetExtensions();
extern "C" int webParallelShaderCompile();
extern "C" void webShaderPairBuilt(int outcome);

namespace {

// What the page's entry points share with its frames, which reach nothing else of the page.
struct PageViewer {
    Viewer* viewer;  // main's, on its stack for good once the frame loop runs
    ClockPin clockPin;
    // The editors' build that the driver is still linking, where it links on its own threads,
    // and whether it is an edit's, to be tried, or the last good pair's, put back.
    PendingRebuild pendingRebuild;
    bool pendingIsTrial;
};
PageViewer page = {nullptr, {false, 0}, {false, {0, 0, 0}}, false};
double readPinnedClock() { return page.clockPin.seconds; }

// An edited pair on trial: built beside the program that draws, and drawn into a small
// target of its own, a pixel and then up to a 16th of the frame, before the canvas draws it
// (webTryShaderPair). The target is made at the first trial; it dies with the context.
struct PairTrial {
    GLuint program;
    GLuint framebuffer;
    GLuint colour;
    GLuint depth;
    TrialRect pixel;  // a pixel of the target the meshes cover, where the steps draw
    bool stepping;    // from its first draw until it is taken or dropped
};
PairTrial pairTrial = {0, 0, 0, 0, {0, 0, 1, 1}, false};
// The canvas's recent frames, whose quickest scales a trial's ratio to a frame.
FrameTimes canvasFrames = {};

// The lesson's pair as start-up read it, before the page writes an edit into the files: the
// solutions are laid over it.
ShaderSources lessonSources;
// The exercises, read when the page first asks for them; nothing of them before.
std::vector<Exercise> exercises;
// The exercise open on the page: its solution's program and frame, and what the learner had
// before it, given back at its close.
struct OpenExercise {
    int index;  // -1 while none is open
    GLuint solutionProgram;
    CheckTarget target;
    ControlState controls;
    SceneLights lights;
    LightControls lightControls;
    SceneMaterials materials;
};
OpenExercise openExercise = {-1, 0, {}, {}, {}, {}, {}};

void makeTrialTarget(TrialStep size)
{
    glGenRenderbuffers(1, &pairTrial.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, pairTrial.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glGenRenderbuffers(1, &pairTrial.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, pairTrial.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &pairTrial.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, pairTrial.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              pairTrial.colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              pairTrial.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void dropTrialProgram()
{
    glDeleteProgram(pairTrial.program);
    pairTrial.program = 0;
    pairTrial.stepping = false;
}

// The lines a build's logs blame, for the editors; none after a build that worked.
void showShaderMarks(const ShaderLogs& logs)
{
    webShaderMarksBegin();
    const std::string* stageLogs[] = {&logs.vertex, &logs.fragment};
    for (int stage = 0; stage < 2; ++stage)
        for (const ShaderLogMark& m : shaderLogMarks(*stageLogs[stage]))
            webShaderMark(stage, m.line, m.error, m.message.c_str());
    webShaderMarksEnd();
}

void browserFrame(void* arg)
{
    Viewer& viewer = *static_cast<Viewer*>(arg);
    if (glfwWindowShouldClose(viewer.window)) {
        emscripten_cancel_main_loop();
        shutDown(viewer);
        webViewerStopped();
        return;
    }
    // Asked before the frame's draws, so that the new program's first draw is this frame's.
    if (page.pendingRebuild.active && pendingLinkDone(page.pendingRebuild)) {
        ReloadOutcome outcome = ReloadOutcome::failed;
        if (page.pendingIsTrial) {
            page.pendingRebuild.active = false;
            pairTrial.program =
                finishPairBuild(page.pendingRebuild.build, viewer.resources.shaderLogs);
            if (pairTrial.program != 0)
                outcome = ReloadOutcome::rebuilt;
        } else {
            outcome = finishPairRebuild(page.pendingRebuild, viewer.resources.scene.programId,
                                        viewer.resources.shaderLogs);
        }
        showShaderMarks(viewer.resources.shaderLogs);
        webShaderPairBuilt(static_cast<int>(outcome));
    }
    // While a trial's turns are timed the canvas keeps its picture: on a busy machine each of
    // its frames would queue before a turn, and the turns would wait on the frames.
    if (!pairTrial.stepping) {
        if (drawFrame(viewer) != ReloadOutcome::nothing)
            showShaderMarks(viewer.resources.shaderLogs);
        noteFrame(canvasFrames, emscripten_get_now() / 1000);
    } else {
        canvasFrames.lastAt = 0;
    }
    webShowControls(controls.renderingType, controls.meshToggle, controls.materialToggle,
                    controls.selectedLightType, controls.backgroundIndex, scenePause.paused);
    webShowWipe(controls.wipeToggle, controls.wipeLeftType, controls.wipeRightType,
                controls.wipeLinePercent, controls.wipeSide);
}

}  // namespace

Viewer& pageViewer() { return *page.viewer; }

// The page starts no helper.
int runAsHelper(int, char**) { return -1; }

bool loadGlEntryPoints()
{
    // The browser's GL calls are linked in; a missing WebGL 2 fails window creation.
    return true;
}

// One context, no threads: the polls build in it, as the page's rebuild does.
ReloadOutcome rebuildChangedPair(Viewer& viewer, double now)
{
    return rebuildChangedPair(viewer.shaderWatch, viewer.resources.scene.programId,
                              viewer.resources.shaderLogs, now);
}

void runFrameLoop(Viewer& viewer)
{
    page.viewer = &viewer;
    lessonSources = viewer.resources.shaderSources;
    // A newer emscripten makes the canvas's drawing buffer as large as the canvas is shown
    // when the window is made; the frames are 800 x 600 however the page lays it out.
    glfwSetWindowSize(viewer.window, 800, 600);
    showShaderMarks(viewer.resources.shaderLogs);
    // The page hands over its address here (webAddressParameter), after start-up's lines
    // and before the first frame.
    webFrameLoopStarted();
    if (page.clockPin.pinned)
        readClock = readPinnedClock;
    // Never returns: main's frame, and the viewer in it, stays on the stack.
    emscripten_set_main_loop_arg(browserFrame, &viewer, 0, 1);
}

// One parameter of the page's address, before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE void webAddressParameter(const char* name, const char* value)
{
    applyAddressParameter(controls, page.clockPin, page.viewer->resources.scene, name, value,
                          std::cout);
}

extern "C" EMSCRIPTEN_KEEPALIVE void webShaderTextUnreadable()
{
    std::cout << unreadableShaderTextLine << std::endl;
}

// What the page shows of the program's own tables: the shader files, the address's words.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webPageFacts()
{
    static const std::string facts = pageFactsJson();
    return facts.c_str();
}

// The table of adjustable values, for the page's panel.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webValueTable()
{
    static const std::string table = valueTableJson();
    return table.c_str();
}

// One value as the address writes it; "" for a name the table lacks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webValueText(const char* name)
{
    static std::string text;
    const AdjustableValue* entry = findAdjustableValue(name);
    text = entry ? valueText(*entry, {controls, page.viewer->resources.scene}) : "";
    return text.c_str();
}

// One value as the panel shows it beside its field, on the slider's step; "" for a name the
// table lacks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webShownValue(const char* name)
{
    static std::string text;
    const AdjustableValue* entry = findAdjustableValue(name);
    text = entry ? shownValueText(*entry, {controls, page.viewer->resources.scene}) : "";
    return text.c_str();
}

// A group's title, a light's by its role and kind: "Light 6: the camera's soft spot".
extern "C" EMSCRIPTEN_KEEPALIVE const char* webGroupTitle(const char* group)
{
    static std::string title;
    title = groupTitle(group, {controls, page.viewer->resources.scene});
    return title.c_str();
}

// Sets one value from the panel, in the address's form; 1 when it was taken.
extern "C" EMSCRIPTEN_KEEPALIVE int webSetValue(const char* name, const char* text)
{
    const AdjustableValue* entry = findAdjustableValue(name);
    return entry && setValueText(*entry, {controls, page.viewer->resources.scene}, text);
}

// Why the entry does not count for its light's kind now; "" when it does.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webUnusedField(const char* name)
{
    const AdjustableValue* entry = findAdjustableValue(name);
    const char* reason =
        entry ? unusedFieldReason(*entry, {controls, page.viewer->resources.scene}) : nullptr;
    return reason ? reason : "";
}

// Light n's curves for the panel, as lightCurvesJson writes them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webLightCurves(int n)
{
    static std::string json;
    FrameResources& scene = page.viewer->resources.scene;
    Vec3 position{};
    if (n == 0)
        updateMovingLight(position);
    else
        position = scene.sceneLights[n - 1].position;
    LightCurves curves;
    lightCurves({controls, scene}, n, position, curves);
    json = lightCurvesJson(curves);
    return json.c_str();
}

// The text's lines of a rendering type, as "first,last" for its own block and then
// ";first,last" for each run of lines it shares with other types; "0,0" for none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webTypeBlock(int renderingType, const char* text)
{
    static std::string lines;
    const TypeBlock block = typeBlock(text, renderingType);
    lines = std::to_string(block.own.first) + "," + std::to_string(block.own.last);
    for (const LineSpan& span : block.shared)
        lines += ";" + std::to_string(span.first) + "," + std::to_string(span.last);
    return lines.c_str();
}

// The line where the text defines the function, for the type's text's links; 0 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int webFunctionLine(const char* name, const char* text)
{
    return functionLine(text, name);
}

extern "C" EMSCRIPTEN_KEEPALIVE void webResetValues()
{
    resetValues(controls, page.viewer->resources.scene);
}

// The query of the state as it is now; the page asks when the readout changes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webAddressQuery()
{
    static std::string query;
    query = addressQuery(controls, page.viewer->resources.scene, page.clockPin);
    return query.c_str();
}

// The page's wheel handler, one notch a step with the desktop's sign: the browser's GLFW
// hands on raw pixel deltas. A pinch comes here too, as the wheel's zoom.
extern "C" EMSCRIPTEN_KEEPALIVE void webScroll(double yOffset)
{
    scrollCallback(nullptr, 0, yOffset);
}

// A finger dragged over the canvas, in the canvas's pixels: the mouse's look, from where
// the cursor last was so that a new touch does not jump.
extern "C" EMSCRIPTEN_KEEPALIVE void webLookBy(double dx, double dy)
{
    cursorPosCallback(nullptr, controls.lastX + dx, controls.lastY + dy);
}

// The page's wipe: its kind (0 off, 1 of types, 2 of pairs), the types chosen for its sides,
// its dragged line and the side last touched, which R steps (setWipe).
extern "C" EMSCRIPTEN_KEEPALIVE void webSetWipe(int on, int leftType, int rightType,
                                                int linePercent, int side)
{
    setWipe(controls, on, leftType, rightType, linePercent, side);
}

extern "C" EMSCRIPTEN_KEEPALIVE void webSetPaused(int paused)
{
    setScenePaused(scenePause, paused != 0, readClock());
}

// The page's rebuild once typing has paused: at once, not at the watch's next poll. Returns
// the outcome (0 nothing, 1 rebuilt, 2 failed); the marks follow it. Where the browser
// links on threads of its own, returns 3: the build goes on, and the frame that finds it
// linked finishes it, shows its marks and hands its outcome to the page.
extern "C" EMSCRIPTEN_KEEPALIVE int webRebuildShaderPair()
{
    Viewer& viewer = *page.viewer;
    dropTrialProgram();
    if (webParallelShaderCompile()) {
        startPairRebuild(viewer.shaderWatch, page.pendingRebuild);
        page.pendingIsTrial = false;
        return rebuildStarted;
    }
    // Any status query would wait for the link: the build finishes here, as on the desktop.
    ReloadOutcome outcome = rebuildPair(viewer.shaderWatch, viewer.resources.scene.programId,
                                        viewer.resources.shaderLogs);
    showShaderMarks(viewer.resources.shaderLogs);
    return static_cast<int>(outcome);
}

// An edited pair from the files, built beside the program that draws and held for its
// trial: 1 when it linked, 2 when it did not (its marks follow), or 3 where the browser links
// on threads of its own, as for webRebuildShaderPair. A pair on trial before is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE int webTryShaderPair()
{
    Viewer& viewer = *page.viewer;
    dropTrialProgram();
    if (webParallelShaderCompile()) {
        startPairRebuild(viewer.shaderWatch, page.pendingRebuild);
        page.pendingIsTrial = true;
        return rebuildStarted;
    }
    page.pendingRebuild.active = false;
    markPairBuilt(viewer.shaderWatch);
    pairTrial.program = buildPair(readShaderSources(viewer.shaderWatch.vertexPath,
                                                    viewer.shaderWatch.fragmentPath, std::cout),
                                  viewer.resources.shaderLogs);
    showShaderMarks(viewer.resources.shaderLogs);
    return static_cast<int>(pairTrial.program != 0 ? ReloadOutcome::rebuilt
                                                   : ReloadOutcome::failed);
}

// One turn of a trial step (0 to trialStepCount - 1): the window's frame pass into that
// step's share of the trial target, with the pair on trial (newPair 1) or with the pair that
// draws (0), over the same pixels, so that the page can time each by fences. Step -1 reads
// back the good pair's frame in the target, for a pixel the meshes cover, and then shades no
// pixel with the pair asked: the driver makes its code, which the timed steps then find made.
extern "C" EMSCRIPTEN_KEEPALIVE void webDrawPairTrial(int step, int newPair)
{
    Viewer& viewer = *page.viewer;
    int width = 0, height = 0;
    glfwGetFramebufferSize(viewer.window, &width, &height);
    const TrialStep target = trialStep(trialStepCount - 1, width, height);
    if (pairTrial.framebuffer == 0)
        makeTrialTarget(target);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, pairTrial.framebuffer);
    glViewport(0, 0, target.width, target.height);
    const FrameSettings settings = frameSettings(controls);
    readyChosenMesh(viewer.resources.meshes, viewer.resources.scene, settings);
    FrameResources scene = viewer.resources.scene;
    if (step < 0) {
        pairTrial.stepping = true;
        // The good pair's frame, read back once a trial, says where the meshes are.
        renderFrame(scene, settings);
        std::vector<unsigned char> rgba(4 * static_cast<size_t>(target.width) * target.height);
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const float* bg = backgroundColors[themeRow(settings.backgroundIndex)];
        unsigned char background[3];
        for (int c = 0; c < 3; ++c)
            background[c] = static_cast<unsigned char>(bg[c] * 255.0f + 0.5f);
        pairTrial.pixel = coveredPixel(rgba.data(), target.width, target.height, background);
    }
    const TrialRect r = step < 0
                            ? TrialRect{0, 0, 0, 0}
                            : stepRect(trialStep(step, width, height), pairTrial.pixel, target);
    // The clear, too, only where the step draws.
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    if (newPair)
        scene.programId = pairTrial.program;
    renderFrame(scene, settings);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// What a step's turns say (pageTrialVerdict), given the quickest turn of each pair there and
// the canvas's quickest recent frame: 0 the next step, 1 the pair draws, 2 dropped, with the
// desktop's line, the last good pair drawing on, 3 a turn of each again.
extern "C" EMSCRIPTEN_KEEPALIVE int webJudgePairTrial(int step, int turn, double newSeconds,
                                                      double goodSeconds)
{
    int width = 0, height = 0;
    glfwGetFramebufferSize(page.viewer->window, &width, &height);
    const TrialVerdict verdict = pageTrialVerdict(step, turn, {newSeconds, goodSeconds},
                                                  quickestRecentFrame(canvasFrames), width, height);
    if (verdict == TrialVerdict::dropped) {
        std::cout << droppedPairLine << std::endl;
        dropTrialProgram();
    }
    return static_cast<int>(verdict);
}

// The pair that passed its trial in place of the one drawing, with the rebuilt line.
extern "C" EMSCRIPTEN_KEEPALIVE void webTakePairTrial()
{
    replaceProgram(page.viewer->resources.scene.programId, pairTrial.program);
    pairTrial.program = 0;
    pairTrial.stepping = false;
}

// A pair on trial given up unseen (a newer edit, the viewer stopped).
extern "C" EMSCRIPTEN_KEEPALIVE void webDropPairTrial() { dropTrialProgram(); }

// The browser took the context away: no frame is drawn until it is given back, as every
// GL object is gone and a new one cannot be made.
extern "C" EMSCRIPTEN_KEEPALIVE void webContextLost() { emscripten_pause_main_loop(); }

// The context is back, empty: start-up's build again, from the pair the page has put in
// the files, then the frames go on where they were. The old names died with the context.
extern "C" EMSCRIPTEN_KEEPALIVE void webContextRestored()
{
    Viewer& viewer = *page.viewer;
    // A build in flight died with the old context, names and all.
    page.pendingRebuild.active = false;
    pairTrial = {0, 0, 0, 0, {0, 0, 1, 1}, false};
    // The main loop's first frames back come at once: the ring starts again after them.
    canvasFrames.lastAt = 0;
    canvasFrames.skip = 2;
    webForgetExtensions();
    enableDepthAndCulling();
    unwatchShaderPair(viewer.shaderWatch);
    viewer.shaderWatch = watchShaderPair(viewer.shaderWatch.vertexPath,
                                         viewer.shaderWatch.fragmentPath, reloadClockSeconds());
    viewer.resources = buildViewerResources(lessonShaderPair);
    forgetInspectGl();
    viewer.lessonProgramBuilt = false;
    viewer.chosenPrograms[0] = viewer.chosenPrograms[1] = 0;
    showShaderMarks(viewer.resources.shaderLogs);
    // An open exercise's program and target died with the context too.
    if (openExercise.index >= 0) {
        const Exercise& exercise = exercises[static_cast<size_t>(openExercise.index)];
        openExercise.solutionProgram = buildSolutionProgram(exercise, lessonSources);
        viewer.solutionProgram = openExercise.solutionProgram;
        openExercise.target =
            makeCheckTarget(openExercise.target.width, openExercise.target.height);
        drawSolutionFrame(openExercise.target, viewer.resources.scene, viewer.resources.meshes,
                          openExercise.solutionProgram, exercise);
    }
    emscripten_resume_main_loop();
}

// The exercises as the page's picker shows them (exercisesJson); a file refused says its line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webExercises()
{
    static std::string json;
    std::vector<std::string> refusals;
    exercises = readExerciseFolder(exerciseFolder, refusals);
    for (const std::string& line : refusals)
        std::cout << line << std::endl;
    json = exercisesJson(exercises);
    return json.c_str();
}

// Gives back what the learner had before the open exercise, and lets go of its program and
// target.
extern "C" EMSCRIPTEN_KEEPALIVE void webCloseExercise()
{
    if (openExercise.index < 0)
        return;
    FrameResources& scene = page.viewer->resources.scene;
    controls = controlsGivenBack(openExercise.controls, controls);
    scene.sceneLights = openExercise.lights;
    scene.lightControls = openExercise.lightControls;
    scene.materials = openExercise.materials;
    glDeleteProgram(openExercise.solutionProgram);
    releaseCheckTarget(openExercise.target);
    openExercise.index = -1;
    openExercise.solutionProgram = 0;
    noteWebExercise(nullptr, nullptr);
    page.viewer->solutionProgram = 0;
}

// Opens exercise `index` of webExercises's list at its state, with its solution built and
// drawn once; 1 when it opened, 0 when its solution does not build on the lesson (its
// reports are in the console). An exercise open before is closed first.
extern "C" EMSCRIPTEN_KEEPALIVE int webOpenExercise(int index)
{
    webCloseExercise();
    if (index < 0 || index >= static_cast<int>(exercises.size()))
        return 0;
    Viewer& viewer = *page.viewer;
    const Exercise& exercise = exercises[static_cast<size_t>(index)];
    const GLuint solution = buildSolutionProgram(exercise, lessonSources);
    if (solution == 0)
        return 0;
    FrameResources& scene = viewer.resources.scene;
    openExercise.controls = controls;
    openExercise.lights = scene.sceneLights;
    openExercise.lightControls = scene.lightControls;
    openExercise.materials = scene.materials;
    openExercise.index = index;
    openExercise.solutionProgram = solution;
    viewer.solutionProgram = solution;

    const ExerciseState& state = exercise.state;
    setExerciseScene(scene, state);
    controls = exerciseControls(controls, state);

    int width = 0, height = 0;
    glfwGetFramebufferSize(viewer.window, &width, &height);
    openExercise.target = makeCheckTarget(width, height);
    drawSolutionFrame(openExercise.target, scene, viewer.resources.meshes, solution, exercise);
    noteWebExercise(&exercise, &lessonSources);
    return 1;
}

// The open exercise's check of the program drawing now against its solution: the check's
// line, also in the console; "" while no exercise is open.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webCheckExercise()
{
    static std::string line;
    line.clear();
    if (openExercise.index < 0)
        return line.c_str();
    Viewer& viewer = *page.viewer;
    const Exercise& exercise = exercises[static_cast<size_t>(openExercise.index)];
    const bool passes =
        checkAgainstSolution(openExercise.target, viewer.resources.scene, viewer.resources.meshes,
                             viewer.resources.scene.programId, exercise);
    line = checkLine(openExercise.target.comparison, exercise.bound);
    std::cout << line << std::endl;
    followWebCheck(openExercise.target, viewer, openExercise.solutionProgram, exercise, passes);
    return line.c_str();
}
