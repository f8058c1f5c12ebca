// The map of where two frames differ, as colours a screen lays over the picture: clear where
// the pixels are the same, then from a faint yellow to a strong red as they differ more.
// Made at a check from its comparison, never per frame. No GL here.
#pragma once

#include <vector>

#include "exercises/frame_compare.h"

// The comparison's map as RGBA, 4 bytes a pixel, in rows from the top as a screen lays
// them; `rgba` is reused when it is already of the size.
void differenceColours(const FrameComparison& comparison, std::vector<unsigned char>& rgba);
