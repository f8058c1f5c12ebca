// Key and scroll handling over the program-wide ControlState.
#include "app/control_state.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <ostream>

ControlState startControls()
{
    ControlState s{};
    s.wireframeHeld = false;
    s.shiftHeld = false;
    s.altHeld = false;
    s.ctrlHeld = false;
    s.renderingType = 1;
    s.selectedLightType = 5;
    s.meshToggle = 0;
    s.materialToggle = 0;
    s.backgroundIndex = 0;
    s.ambientIntensity = 0.1f;
    s.diffuseIntensity = 1.0f;
    s.specularIntensity = 0.5f;
    s.specularShinyness = 32.0f;
    s.specularShiny_log = static_cast<int>(std::round(std::log2(s.specularShinyness)));
    s.firstMouse = true;
    s.lastX = 400;
    s.lastY = 300;
    s.wipeToggle = false;
    s.wipeLeftType = 7;
    s.wipeRightType = 8;
    s.wipeLinePercent = 50;
    s.wipeSide = wipeLeftSide;
    s.pictureAsked = false;
    s.pauseAsked = false;
    return s;
}

// Set by a function call before main, so a static initialiser in another file cannot count on
// finding these values yet.
ControlState controls = startControls();

int keptWithin(int v, int first, int last) { return std::min(std::max(v, first), last); }

// Each index is brought into its range here as well as where it is set: the pass indexes
// tables with them, and the shader draws nothing for a type it does not know.
FrameSettings frameSettings(const ControlState& s)
{
    return {s.wireframeHeld,
            keptWithin(s.backgroundIndex, 0, 4),
            keptWithin(s.meshToggle, 0, 2),
            keptWithin(s.renderingType, 1, renderingTypeCount),
            keptWithin(s.selectedLightType, 0, 5),
            s.specularShinyness,
            keptWithin(s.materialToggle, 0, 1)};
}

WipeSettings wipeSettings(const ControlState& s)
{
    return {keptWithin(s.wipeLeftType, 1, renderingTypeCount),
            keptWithin(s.wipeRightType, 1, renderingTypeCount),
            keptWithin(s.wipeLinePercent, wipeLineFirst, wipeLineLast)};
}

int& steppedType(ControlState& s)
{
    if (s.wipeToggle != wipeOfTypes)
        return s.renderingType;
    return s.wipeSide == wipeRightSide ? s.wipeRightType : s.wipeLeftType;
}

int wipeLineAt(double x, int width)
{
    int percent = static_cast<int>(std::lround(100.0 * x / width));
    return keptWithin(percent, wipeLineFirst, wipeLineLast);
}

void setWipe(ControlState& state, int kind, int leftType, int rightType, int linePercent, int side)
{
    if (kind >= wipeOff && kind <= wipeOfPairs)
        state.wipeToggle = kind;
    if (side == wipeLeftSide || side == wipeRightSide)
        state.wipeSide = side;
    if (leftType >= 1 && leftType <= renderingTypeCount)
        state.wipeLeftType = leftType;
    if (rightType >= 1 && rightType <= renderingTypeCount)
        state.wipeRightType = rightType;
    if (linePercent >= wipeLineFirst && linePercent <= wipeLineLast)
        state.wipeLinePercent = linePercent;
}

bool handleKey(ControlState& state, int key, int action)
{
    // Repeats never act: holding a key changes a value once.
    if (action != GLFW_PRESS && action != GLFW_RELEASE)
        return false;
    bool press = action == GLFW_PRESS;

    switch (key) {
    case GLFW_KEY_ESCAPE:
        return press;
    case GLFW_KEY_P:
        state.wireframeHeld = press;
        break;
    // Left and right share one flag: the last event of either decides it.
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
        state.shiftHeld = press;
        break;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
        state.altHeld = press;
        break;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
        state.ctrlHeld = press;
        break;
    default:
        if (!press)
            break;
        if (key == GLFW_KEY_R) {
            int& type = steppedType(state);
            type = type % renderingTypeCount + 1;
        }
        if (key == GLFW_KEY_S)
            state.meshToggle = (state.meshToggle + 1) % 2;
        if (key == GLFW_KEY_M)
            state.materialToggle = (state.materialToggle + 1) % 2;
        if (key == GLFW_KEY_C)
            state.selectedLightType = (state.selectedLightType + 1) % 6;
        if (key == GLFW_KEY_E)
            state.backgroundIndex = (state.backgroundIndex + 1) % 5;
        // Either wipe's key shows its kind in place of the other's, or hides it.
        if (key == GLFW_KEY_F2)
            state.wipeToggle = state.wipeToggle == wipeOfTypes ? wipeOff : wipeOfTypes;
        if (key == GLFW_KEY_F4)
            state.wipeToggle = state.wipeToggle == wipeOfPairs ? wipeOff : wipeOfPairs;
        // The line moves only while it shows.
        if (key == GLFW_KEY_LEFT_BRACKET && state.wipeToggle)
            state.wipeLinePercent = std::max(state.wipeLinePercent - wipeLineStep, wipeLineFirst);
        if (key == GLFW_KEY_RIGHT_BRACKET && state.wipeToggle)
            state.wipeLinePercent = std::min(state.wipeLinePercent + wipeLineStep, wipeLineLast);
        if (key == GLFW_KEY_F12)
            state.pictureAsked = true;
        if (key == GLFW_KEY_SPACE)
            state.pauseAsked = true;
        break;
    }
    return false;
}

namespace {

float intensityStep(float v, double d)
{
    // One unit of scroll is a tenth: 0.5 with an offset of 1 becomes 0.6, and with -10 it falls to
    // -0.5 and is held at 0.1.
    v = static_cast<float>(v + d * static_cast<double>(0.1f));
    if (v < 0.1f)
        v = 0.1f;
    if (v > 1.0f)
        v = 1.0f;
    return v;
}

}  // namespace

void handleScroll(ControlState& state, float& zoom, double yOffset, std::ostream& out)
{
    double d = yOffset;
    // Every test reads the flags as the event found them.
    bool shift = state.shiftHeld, alt = state.altHeld, ctrl = state.ctrlHeld;

    // This pair replaces only the ambient step. The Ctrl test further down still runs, so the same
    // scroll also moves specularIntensity.
    if (shift && ctrl) {
        // Clamped before truncation: a large offset would overflow the int.
        double sum = state.specularShiny_log + d;
        if (sum < 1)
            sum = 1;
        if (sum > 8)
            sum = 8;
        state.specularShiny_log = static_cast<int>(sum);
        // The exponent's range of 1 to 8 keeps the shift valid and gives powers of two from 2 to
        // 256; 5 gives 32.
        state.specularShinyness = static_cast<float>(1 << state.specularShiny_log);
        out << "Shift and Ctrl held, specularShiny_log " << state.specularShiny_log
            << ", specularShinyness " << state.specularShinyness << std::endl;
    } else if (shift) {
        state.ambientIntensity = intensityStep(state.ambientIntensity, d);
        out << "Shift held, ambientIntensity " << state.ambientIntensity << std::endl;
    }
    if (alt) {
        state.diffuseIntensity = intensityStep(state.diffuseIntensity, d);
        out << "Alt held, diffuseIntensity " << state.diffuseIntensity << std::endl;
    }
    if (ctrl) {
        state.specularIntensity = intensityStep(state.specularIntensity, d);
        out << "Ctrl held, specularIntensity " << state.specularIntensity << std::endl;
    }
    if (!shift && !alt && !ctrl) {
        // A positive offset lowers the zoom value, which stays within 1 to 120.
        zoom -= static_cast<float>(d);
        if (zoom < 1.0f)
            zoom = 1.0f;
        else if (zoom > 120.0f)
            zoom = 120.0f;
    }
}
