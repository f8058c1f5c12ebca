// The application shell's program-wide controls: what the key and scroll callbacks
// change and the frame reads. The handlers are plain functions over this record so
// that tests drive them directly; callbacks.h holds the thin GLFW shells.
#pragma once

#include <iosfwd>

#include "lighting/frame_settings.h"

struct ControlState {
    bool wireframeHeld;
    bool shiftHeld;
    bool altHeld;
    bool ctrlHeld;
    int renderingType;      // 1 to renderingTypeCount
    int selectedLightType;  // 0 to 5, light 0's type
    int meshToggle;         // 0 quad, 1 cube, 2 sphere (chosen in the panel or the address)
    int materialToggle;     // 0 fixed material, 1 material table
    int backgroundIndex;    // 0 to 4, clear colour and light theme
    float ambientIntensity;
    float diffuseIntensity;
    float specularIntensity;
    float specularShinyness;
    int specularShiny_log;  // 1 to 8
    bool firstMouse;
    float lastX;
    float lastY;
    // Beyond the lesson's own controls: the wipe (F2 of two types, F4 of two shader pairs,
    // with [ and ] moving its line), the
    // picture asked for with F12, saved after the next frame is drawn, and the scene's pause
    // asked for with Space, taken at the next frame's clock reading.
    int wipeToggle;       // wipeOff, wipeOfTypes or wipeOfPairs
    int wipeLeftType;     // 1 to renderingTypeCount
    int wipeRightType;    // 1 to renderingTypeCount
    int wipeLinePercent;  // wipeLineFirst to wipeLineLast
    int wipeSide;         // the side last touched, which R steps while the wipe shows
    bool pictureAsked;
    bool pauseAsked;
};

constexpr int wipeOff = 0;
constexpr int wipeOfTypes = 1;  // the wipe's two sides two rendering types
constexpr int wipeOfPairs = 2;  // one type, each side drawn by a shader pair of its own
constexpr int wipeLineFirst = 5;
constexpr int wipeLineLast = 95;
constexpr int wipeLineStep = 5;  // a press of [ or ]
constexpr int wipeLeftSide = 0;
constexpr int wipeRightSide = 1;

extern ControlState controls;

// The controls as they stand before main runs.
ControlState startControls();

// The values of the state that the frame pass reads, taken before each frame.
FrameSettings frameSettings(const ControlState& state);

// The wipe's sides and line as the state holds them.
WipeSettings wipeSettings(const ControlState& state);

// The type key R steps: the rendering type, or while the wipe of types shows the type of the
// side last touched, so that R never steps a type that is not on screen.
int& steppedType(ControlState& state);

// v, or the nearer of first and last when it lies outside them.
int keptWithin(int v, int first, int last);

// The wipe's line under a pointer at x of a frame `width` wide, in whole percent and kept
// within wipeLineFirst to wipeLineLast: the panel's drag on the picture.
int wipeLineAt(double x, int width);

// The page's wipe: its kind (wipeOff, wipeOfTypes, wipeOfPairs), the types of its sides, its
// line and the side last touched. A value out of its range (a kind of 3, a type outside 1 to
// renderingTypeCount, a side of -1) keeps the one before.
void setWipe(ControlState& state, int kind, int leftType, int rightType, int linePercent, int side);

// Applies one key event; returns true when it asks the window to close.
bool handleKey(ControlState& state, int key, int action);

// Applies one scroll event: the intensities and exponent (echoed on `out`) or the zoom.
void handleScroll(ControlState& state, float& zoom, double yOffset, std::ostream& out);
