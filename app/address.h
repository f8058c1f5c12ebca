// The page's address as a start state: ?type=12&mesh=cube&material=table&light0=3&theme=2
// &wipe=on&left=7&right=8&line=50&clock=1.2. Each parameter is checked and applied here, and the
// query that describes the state is written here; the page only hands over the pairs and writes the
// query back.
#pragma once

#include <array>
#include <iosfwd>
#include <string>

#include "app/control_state.h"
#include "lighting/frame.h"

// A parameter with a few named values stores the value's index; a numbered one stores the
// number itself. Either way the field holds first .. first + count - 1.
struct AddressParameter {
    const char* name;
    int ControlState::*field;
    int first;
    int count;
    const char* const* words;  // the values' words, or none for a number
    std::string range;         // the words of the console line, and of the page's readout
};

constexpr int addressParameterCount = 9;
using AddressParameters = std::array<AddressParameter, addressParameterCount>;

// The parameters in the order the query writes them. Those that are values of the table
// (app/scene_values.h) under the same word, the type, mesh, material and theme, take its
// range and words; light0 takes its range with light 0's type by number; the wipe's are the
// address's own.
const AddressParameters& addressParameters();

// The parameter's value in the state.
int addressValue(const ControlState& state, const AddressParameter& p);

// ?clock=SECONDS, which pins the frame clock as the gallery does.
struct ClockPin {
    bool pinned;
    double seconds;
};

// Applies one parameter of the address to the controls or the clock pin. A bad value or an
// unknown name changes nothing and writes one line to out, e.g.
// "Address: type=13 ignored, type is 1 to 12".
void applyAddressParameter(ControlState& state, ClockPin& clock, const std::string& name,
                           const std::string& value, std::ostream& out);

// The query for the state, without its '?': the parameters whose values differ from the
// start, in the order above, then the clock when it is pinned. The start state with no pin
// gives the empty query.
std::string addressQuery(const ControlState& state, const ClockPin& clock);

// The same with the scene, whose adjustable values (app/scene_values.h) the address also
// carries under their table names: light3.atn_lin=0.2&table4.diffuse=1,0.5,0. A value
// outside its range is refused with its range: "Address: light3.atn_lin=7 ignored,
// light3.atn_lin is 0 to 1". A colour of lights 2 to 5 holds against the theme named before it.
void applyAddressParameter(ControlState& state, ClockPin& clock, FrameResources& scene,
                           const std::string& name, const std::string& value, std::ostream& out);

// The query with the scene's changed values after the controls' and before the clock.
std::string addressQuery(const ControlState& state, const FrameResources& scene,
                         const ClockPin& clock);

// The line for edited shader text in the address's fragment that cannot be read back.
extern const char unreadableShaderTextLine[];
