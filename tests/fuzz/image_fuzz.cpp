// The viewer's image decoding as loadTexture runs it on a file's bytes: the checks in
// front of the decoder and the decoder exactly as the viewer builds it.
#include <cstddef>
#include <cstdint>

#include "gpu/image_file.h"
#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stbi_set_flip_vertically_on_load(1);
    int width = 0, height = 0, channels = 0;
    stbi_image_free(decodeImage(data, size, &width, &height, &channels));
    return 0;
}
