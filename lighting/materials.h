// Materials: the built-in material whose exponent the user sets, and the table of
// ten that gives each drawn object its own.
#pragma once

#include <array>

#include "lighting/frame_settings.h"
#include "lighting/lights.h"
#include "scene/vecmath.h"

struct Material {
    Vec3 ambient;
    Vec3 diffuse;
    Vec3 specular;
    Vec3 shinyNess;  // the exponent, the same in all three components
};

// The lesson's start values.
extern const Material materialTable[10];
extern const Material fixedMaterial;  // its shinyNess is replaced by specularShinyness

// The materials the pass sends, which the user may change: start as the two above.
struct SceneMaterials {
    Material fixed;  // shinyNess unused: specularShinyness stands in
    std::array<Material, 10> table;
};

SceneMaterials startMaterials();

// The material object i receives under the given settings.
Material instanceMaterial(const FrameSettings& settings, const SceneMaterials& materials, int i);

// Sends object i's four material uniforms through this frame's locations.
void applyInstanceMaterial(int i, const FrameSettings& settings, const SceneMaterials& materials,
                           const MaterialLocations& locations);
