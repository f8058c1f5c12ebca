// The image decoder, compiled here from Debian's single-header stb_image. Only JPEG
// and PNG are built in, and the size cap rejects absurd headers before allocating;
// any other format fails to load like a missing file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
