// The names the lesson gives its rendering types, where it gives one ("Phong" for type 7),
// kept once for every place that shows a type: the page's wipe pickers and readout.
#pragma once

// The type's name, or nullptr for a type the lesson names by its number alone.
const char* renderingTypeName(int renderingType);
