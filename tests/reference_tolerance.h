// How far a frame may be from the frame it is held against: the committed references, or
// the native build's frame for the Windows build's. llvmpipe draws bit-identically from
// run to run, so this only has to absorb a different build of the same code.
#pragma once

namespace reference_tolerance {

constexpr int largestChannelOff = 3;
// Of an 800 x 600 frame.
constexpr int mostPixelsOff = 800 * 600 / 1000;

}  // namespace reference_tolerance
