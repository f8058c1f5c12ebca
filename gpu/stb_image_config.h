// How the viewer builds its image decoder, shared by every program that compiles it.
// Only JPEG and PNG are built in, and the size cap rejects absurd headers before
// allocating; any other format fails to load like a missing file.
#pragma once

#include <cstdlib>

#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384

// The fuzz tree builds the decoder once more without the mends below, to show what
// they stop.
#ifndef QUORVALIGHT_DECODER_UNMENDED
// Zeroed allocations: where a JPEG's data ends early, the decoder leaves parts of the
// picture it gives back unwritten (every byte of a 64 x 48 JPEG cut in half), so the
// texture would show whatever the heap held. Zeroed, they are the same on every load.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#endif
