// The image decoder, compiled here from Debian's single-header stb_image with the
// viewer's configuration.
#define STB_IMAGE_IMPLEMENTATION
#include "gpu/stb_image_config.h"

#include <stb/stb_image.h>
