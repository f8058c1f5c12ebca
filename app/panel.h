// The live panel of the scene's values, opened and closed with F1: a window drawn over the
// frame from the value table (app/scene_values.h), holding no copy of what it edits. Until it
// is first opened nothing of it runs and none of its GL objects exist, so an untouched run
// makes the same calls as a viewer without it. The desktop draws it with Dear ImGui
// (panel_imgui.cpp); a build without it (panel_none.cpp) leaves F1 to do nothing.
#pragma once

#include "app/panel_lesson.h"

struct GLFWwindow;
struct Viewer;

// The panel's one record, the viewer's (app/viewer.h): the window library's callbacks, which
// have no more than the window, reach it through the viewer start-up attached to the window.
struct PanelState {
    bool open;
    bool toggleAsked;  // F1 pressed: acted on in the next frame, where the GL context is ours
    bool made;         // its context and GL objects exist
    // The fragment shader's text as it was when the panel opened or the pair was last
    // saved, or the line saying why it could not be read, and the type's lines from it.
    PanelCode code;
};

// The events the panel takes; false leaves them to the viewer. F1 is always the panel's.
bool panelTakesKey(GLFWwindow* window, int key, int scancode, int action, int mods);
bool panelTakesScroll(GLFWwindow* window, double xOffset, double yOffset);
bool panelTakesCursor(GLFWwindow* window, double x, double y);

// After the pass, before the swap: opens or closes the panel when asked (freeing or capturing
// the cursor), then draws it while it is open.
void drawPanel(Viewer& viewer);

// After a save of the shader pair, built or not: an open panel reads the fragment shader
// again for its code view (opening it reads it too).
void panelFollowSave(Viewer& viewer);

// After a successful rebuild: an open exercise is checked again with the new program.
void panelFollowBuild(Viewer& viewer);

// Releases the panel's GL objects and context, when it was ever opened; before the window
// library goes.
void shutDownPanel(Viewer& viewer);
