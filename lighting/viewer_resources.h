// Everything start-up builds on the GL context, in start-up's order: the program from the
// shader pair, the meshes, the textures with the samplers' units, then the scene the pass
// draws. No window here: the caller makes a context current first, so the same build serves
// the viewer, the gallery, the benchmarks, the tests, and a browser context given back
// after it was lost.
#pragma once

#include "gpu/lesson_files.h"
#include "gpu/mesh.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "lighting/frame.h"

struct ViewerResources {
    Meshes meshes;
    TextureSet textures;
    ShaderLogs shaderLogs;  // the program's build, for the page's marks
    // The text it was built from; after an edit, the desktop's builder puts the text of the
    // pair that draws here.
    ShaderSources shaderSources;
    FrameResources scene;  // holds the program, the units' textures and both vertex arrays
};

// The only fixed-function state the program sets: depth test and back-face culling. The
// viewport keeps the size the context started with.
void enableDepthAndCulling();

// Told the name of each step once it is done: "shader", "meshes", "textures", "scene".
using BuildStepDone = void (*)(const char* step);

// Builds the pair, the meshes, the lesson's textures and their units, then the light set and
// the marker matrices. Problems are reported on standard output as start-up reports them,
// and the build goes on.
ViewerResources buildViewerResources(const ShaderPair& files, BuildStepDone stepDone = nullptr);
