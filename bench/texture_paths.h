// The eight files loadTextureSet reads, in its order: the last is set 2's picture again,
// into a texture object of its own.
#pragma once

inline constexpr const char* texturePaths[8] = {
    "resources/image_icon1.jpg",
    "resources/image_icon1_ambient.png",
    "resources/image_icon1_specular.png",
    "resources/image_icon1_normals.png",
    "resources/image_icon2_w_transparency.png",
    "resources/image_icon2_w_transparency_ambient.png",
    "resources/image_icon2_w_transparency_specular.png",
    "resources/image_icon2_w_transparency.png",
};
