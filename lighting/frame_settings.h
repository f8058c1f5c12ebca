// What the frame pass reads of the user's controls. The shell copies these values out of
// its ControlState before each frame (frameSettings, app/control_state.h), so that the
// pass, the upload and the materials take them as an argument and reach nothing above.
#pragma once

// The rendering types are numbered 1 to renderingTypeCount.
constexpr int renderingTypeCount = 12;

struct FrameSettings {
    // The pass's.
    bool wireframeHeld;
    int backgroundIndex;  // 0 to 4, clear colour and light theme
    int meshToggle;       // 0 quad, 1 cube, 2 sphere
    int renderingType;    // 1 to renderingTypeCount, sent by the upload too
    // The upload's.
    int selectedLightType;  // 0 to 5, light 0's type
    // The materials'.
    float specularShinyness;  // the fixed material's exponent
    int materialToggle;       // 0 fixed material, 1 material table
};

// What the wipe (lighting/wipe.h) reads beyond them: the type each side of its line draws.
struct WipeSettings {
    int leftType;     // 1 to renderingTypeCount
    int rightType;    // 1 to renderingTypeCount
    int linePercent;  // the line's place across the viewport from its left
};
