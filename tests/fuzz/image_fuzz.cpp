// The viewer's image loading, its checks and the decoder exactly as the viewer builds
// it, fed arbitrary file contents.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gpu/image_file.h"
#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    stbi_set_flip_vertically_on_load(1);
    int width = 0, height = 0, channels = 0;
    stbi_image_free(loadImageFile(file, &width, &height, &channels));
    std::fclose(file);
    return 0;
}
