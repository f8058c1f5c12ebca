// The page's inspector (web/page/inspect.js): its button and F3 hold the scene's clock, a
// click on the picture asks the pixel under it, broken down after the next pass as on the
// desktop (app/inspect.h), and the page reads the breakdown as JSON.
#include <emscripten/emscripten.h>

#include <string>

#include "app/inspect.h"
#include "app/pick_json.h"

extern "C" EMSCRIPTEN_KEEPALIVE void webSetInspecting(int on) { holdSceneClock(on != 0); }

// A click at (x, y) of the 800 x 600 window, from its top left; acted on after the next pass.
extern "C" EMSCRIPTEN_KEEPALIVE void webAskPick(double x, double y) { askPick(x, y); }

// How many clicks the frames have acted on: one more once the asked pick is made.
extern "C" EMSCRIPTEN_KEEPALIVE int webPicksAnswered() { return inspectState.picksAnswered; }

// Whose l, r and h are drawn at the point and marked on the curves, 0 to 6.
extern "C" EMSCRIPTEN_KEEPALIVE void webChooseVectorLight(int light)
{
    if (light >= 0 && light < lightCount)
        inspectState.chosenLight = light;
}

// The standing pick (app/pick_json.h); "" while none stands.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webPickBreakdown()
{
    static std::string json;
    json = inspectState.standing
               ? breakdownJson(inspectState.breakdown, inspectState.drawn, inspectState.chosenLight)
               : "";
    return json.c_str();
}
