// The inspector's state, its key and the frame's step.
#include "app/inspect.h"

#include "gpu/gl.h"

#include <GLFW/glfw3.h>

#include <cmath>
#include <iostream>

#include "app/control_state.h"
#include "app/panel.h"
#include "app/viewer.h"
#include "lighting/vector_lines.h"
#include "lighting/pick_vectors.h"
#include "lighting/wipe.h"
#include "scene/clock.h"

InspectState inspectState = {};

namespace {

// Empty until the first pick.
MapImages maps;
VectorLines vectorLines;
PickVectorVertices vectorVertices;
bool vectorsFailed = false;  // the program did not build: said once, not tried again

constexpr float markPixels = 7.0f;

void setHolding(GLFWwindow* window, bool holding)
{
    // A window start-up did not make (a test's) has no panel to open.
    Viewer* viewer = windowViewer(window);
    PanelState noPanel{};
    PanelState& panel = viewer ? viewer->panel : noPanel;
    holdSceneClock(holding);
    if (holding) {
        // The breakdown shows in the panel, which frees the cursor while it is open.
        inspectState.openedPanel = !panel.open;
        if (inspectState.openedPanel)
            panel.toggleAsked = true;
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
        return;
    }
    if (inspectState.openedPanel && panel.open)
        panel.toggleAsked = true;
    inspectState.openedPanel = false;
    if (!panel.open || panel.toggleAsked) {
        glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
        // The pointer moved freely meanwhile: the next look starts from where it is.
        controls.firstMouse = true;
    }
}

// The settings of the side of the wipe of types the pixel lies on, or the frame's own.
FrameSettings settingsAt(int px, int frameWidth, int frameHeight)
{
    FrameSettings settings = frameSettings(controls);
    if (controls.wipeToggle == wipeOfTypes) {
        const WipeSettings wipe = wipeSettings(controls);
        const bool left = px < wipeLayout(wipe, frameWidth, frameHeight).split;
        settings.renderingType = left ? wipe.leftType : wipe.rightType;
    }
    return settings;
}

void breakDownAskedPixel(GLFWwindow* window, const FrameResources& scene)
{
    int windowWidth = 0, windowHeight = 0, frameWidth = 0, frameHeight = 0;
    glfwGetWindowSize(window, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window, &frameWidth, &frameHeight);
    const PixelPlace at = pixelUnder(inspectState.pickX, inspectState.pickY, windowWidth,
                                     windowHeight, frameWidth, frameHeight);
    ++inspectState.picksAnswered;
    if (!at.inside)
        return;
    if (!inspectState.mapsRead) {
        readMapImages(scene.unitTextures, maps);
        inspectState.mapsRead = true;
    }
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(at.px, at.py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    inspectState.drawn = {rgba[0], rgba[1], rgba[2]};

    const double t = readSceneClock();
    const FrameFacts facts =
        frameFacts(scene, settingsAt(at.px, frameWidth, frameHeight), camera, static_cast<float>(t),
                   movingLightPosition(t, t), frameWidth, frameHeight);
    inspectState.breakdown = breakDownPixel(facts, maps, at.px, at.py);
    inspectState.standing = true;
    char line[160];
    pickLine(line, inspectState.breakdown, inspectState.drawn);
    std::cout << line << std::endl;
    const std::array<int, 3> lesson = colourBytes(inspectState.breakdown.colour);
    if (!drawnAgrees(lesson, inspectState.drawn, agreementBound(inspectState.breakdown))) {
        char otherwise[128];
        disagreementLine(otherwise, lesson, inspectState.drawn);
        std::cout << otherwise << std::endl;
    }
}

}  // namespace

bool inspectTakesKey(int key, int action)
{
#ifdef __EMSCRIPTEN__
    // The page takes F3 on the canvas itself, beside its button (web/page/inspect.js).
    (void)key;
    (void)action;
    return false;
#else
    if (key != GLFW_KEY_F3)
        return false;
    if (action == GLFW_PRESS)
        inspectState.toggleAsked = true;
    return true;
#endif
}

void holdSceneClock(bool holding)
{
    inspectState.holding = holding;
    setScenePaused(scenePause, holding, readClock());
    if (holding)
        return;
    inspectState.standing = false;
    inspectState.pickAsked = false;
}

void askPick(double x, double y)
{
    if (!inspectState.holding)
        return;
    inspectState.pickAsked = true;
    inspectState.pickX = x;
    inspectState.pickY = y;
}

PixelPlace pixelUnder(double x, double y, int windowWidth, int windowHeight, int frameWidth,
                      int frameHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0 || x < 0 || y < 0 || x >= windowWidth ||
        y >= windowHeight)
        return {0, 0, false};
    const int px = static_cast<int>(std::floor(x * frameWidth / windowWidth));
    const int row = static_cast<int>(std::floor(y * frameHeight / windowHeight));
    return {px, frameHeight - 1 - row, true};
}

void inspectBeforePass(GLFWwindow* window)
{
    if (!inspectState.toggleAsked)
        return;
    inspectState.toggleAsked = false;
    setHolding(window, !inspectState.holding);
}

void inspectAfterPass(GLFWwindow* window, const FrameResources& scene)
{
    if (!inspectState.pickAsked)
        return;
    inspectState.pickAsked = false;
    breakDownAskedPixel(window, scene);
}

void forgetInspectGl()
{
    vectorLines = {};
    vectorsFailed = false;
    inspectState.mapsRead = false;
}

void drawPickVectors(const Camera& camera)
{
    if (!inspectState.standing || inspectState.breakdown.kind != PixelKind::lit || vectorsFailed)
        return;
    if (!buildVectorLines(vectorLines, pickVectorVertexCount)) {
        vectorsFailed = true;
        return;
    }
    pickVectorVertices(pickVectors(inspectState.breakdown, inspectState.chosenLight),
                       vectorVertices);
    drawVectorLines(vectorLines, viewMatrix(camera), projectionMatrix(camera),
                    vectorVertices.data(), pickVectorLineVertices, pickVectorCount, markPixels);
}
