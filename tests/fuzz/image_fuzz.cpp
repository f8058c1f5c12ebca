// The viewer's image decoding as loadTexture runs it on a file's bytes: the checks in
// front of the decoder and the decoder exactly as the viewer builds it. The bytes are
// copied first, as the decoding joins a PNG's data chunks in them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gpu/image_file.h"
#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stbi_set_flip_vertically_on_load(1);
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> bytes(data, data + size);
    stbi_image_free(decodeImage(bytes.data(), bytes.size(), &width, &height, &channels));
    return 0;
}
