// Asking the picture why: F3 holds the scene's clock and frees the cursor, a click on the
// picture picks the pixel under it, and the frame after it the pixel is broken down
// (lighting/breakdown.h) beside what the driver drew there; F3 again lets the clock run on.
// Until F3 is first pressed the frame's step only tests two flags, and while no pick is asked
// it computes nothing.
#pragma once

#include <array>

#include "lighting/breakdown.h"

struct GLFWwindow;

struct InspectState {
    bool holding;      // the clock is held and the cursor free
    bool toggleAsked;  // F3 pressed: acted on in the next frame, where the GL context is ours
    bool pickAsked;    // a click on the picture, broken down after the next pass
    double pickX;      // the click in window coordinates, from the top left
    double pickY;
    bool standing;     // a breakdown is shown
    bool openedPanel;  // F3 opened the panel to show it, and closes it again
    Breakdown breakdown;
    std::array<int, 3> drawn;  // the pixel as the driver drew it, read back from that frame
    bool mapsRead;             // the textures are read back at the first pick, kept for the run
    int chosenLight;           // whose l, r and h are drawn at the point: light 0 at first
    int picksAnswered;         // clicks acted on, so that the page sees its click's answer
};

extern InspectState inspectState;

// F3, pressed: asks for the toggle. Returns true for F3's events.
bool inspectTakesKey(int key, int action);

// A click at window coordinates (x, y) while the clock is held: the pixel under it is picked
// after the next pass.
void askPick(double x, double y);

// The pixel under window point (x, y) of a window `windowWidth` x `windowHeight` whose frame
// buffer is `frameWidth` x `frameHeight`, counted from the bottom left as GL counts.
struct PixelPlace {
    int px, py;
    bool inside;
};
PixelPlace pixelUnder(double x, double y, int windowWidth, int windowHeight, int frameWidth,
                      int frameHeight);

// The clock held or let run on, and a standing pick let go with it; what F3 and the page's
// button do beyond the cursor and the panel, which are the desktop's.
void holdSceneClock(bool holding);

// Before the pass: F3's toggle, so that the first frame with the clock held already shows the
// held scene (and the panel that F3 opens), however long a frame takes.
void inspectBeforePass(GLFWwindow* window);

// After the pass, before the panel draws over the picture: the pick when asked. The pixel is
// read back here, from the frame that was just drawn.
void inspectAfterPass(GLFWwindow* window, const FrameResources& scene);

// After the pick's read-back, before the panel: while a pick stands on a lit surface, its
// vectors (lighting/pick_vectors.h) as `camera` sees them, by a program built at the first
// such frame. Otherwise a flag tested and nothing drawn.
void drawPickVectors(const Camera& camera);

// On light `light`'s curve just drawn in the panel, when it is the chosen light of a standing
// pick: the point's distance over 0 to `farthest` units, or its angle off the light's axis
// over 0 to `widest` degrees, with the term's value there.
void markPickOnAttenuation(int light, float farthest);
void markPickOnCone(int light, float widest);

// A context lost and given back: the vectors' program is built anew at the next pick that
// stands, and the maps are read again from the new textures.
void forgetInspectGl();

// The breakdown's window (app/inspect_panel.cpp), drawn by the panel while a pick stands; a
// click on the picture, not on a window, asks the pick.
void drawInspectWindow();
