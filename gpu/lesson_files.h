// The files of the lesson the viewer shows, read relative to the working directory: the
// shader pair a learner edits and the images of the two texture sets. Every program and
// test that builds the lesson takes the names from here.
#pragma once

struct ShaderPair {
    const char* vertex;
    const char* fragment;
};

inline constexpr ShaderPair lessonShaderPair = {
    "Quorvalight_Multiple_Lights_Shader.vs",
    "Quorvalight_Multiple_Lights_Shader.fs",
};

// In the order loadTextureSet loads them: the last is set 2's picture again, into a
// texture object of its own.
inline constexpr const char* lessonImageFiles[8] = {
    "resources/image_icon1.jpg",
    "resources/image_icon1_ambient.png",
    "resources/image_icon1_specular.png",
    "resources/image_icon1_normals.png",
    "resources/image_icon2_w_transparency.png",
    "resources/image_icon2_w_transparency_ambient.png",
    "resources/image_icon2_w_transparency_specular.png",
    "resources/image_icon2_w_transparency.png",
};
