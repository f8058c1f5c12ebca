// The PNG encoder of saved pictures, compiled here from the same package's single-header
// stb_image_write. Pictures go out through a callback onto a file opened for them alone,
// so the encoder's own file functions are left out.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO

#include <stb/stb_image_write.h>
