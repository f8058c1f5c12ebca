// How the viewer builds its image decoder, shared by every program that compiles it.
// Only JPEG and PNG are built in, and the size cap rejects absurd headers before
// allocating; any other format fails to load like a missing file.
#pragma once

#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
