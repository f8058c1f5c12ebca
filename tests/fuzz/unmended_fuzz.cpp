// The decoder as the viewer built it before the mends: the same configuration without
// them, no checks in front, from memory. fuzz.sh runs it only when named, to reproduce
// what the mends stop and to compare the figures.
#include <cstddef>
#include <cstdint>

#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT32_MAX))
        return 0;
    stbi_set_flip_vertically_on_load(1);
    int width = 0, height = 0, channels = 0;
    stbi_image_free(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 0));
    return 0;
}
