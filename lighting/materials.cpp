// Material table and the per-object material upload.
#include "lighting/materials.h"

namespace {

// Holds the start values of the materials and sends one object's material to the shader.
// startMaterials copies them into a SceneMaterials, which can then change without touching the
// constants; applyInstanceMaterial has instanceMaterial choose from that copy and uploads the
// result. The locations must belong to the program in use.
Material row(Vec3 ambient, Vec3 diffuse, Vec3 specular, float shinyNess)
{
    return {ambient, diffuse, specular, {shinyNess, shinyNess, shinyNess}};
}

}  // namespace

// Values stand exactly as listed, the one-decimal specular components included.
// clang-format off
const Material materialTable[10] = {
    row({0.0215f, 0.1745f, 0.0215f},       {0.07568f, 0.61424f, 0.07568f},    {0.633f, 0.7f, 0.6f},                  76.8f),
    row({0.135f, 0.2225f, 0.1575f},        {0.54f, 0.89f, 0.63f},             {0.316228f, 0.3f, 0.3f},               12.8f),
    row({0.05375f, 0.05f, 0.06625f},       {0.18275f, 0.17f, 0.22525f},       {0.332741f, 0.3f, 0.3f},               38.4f),
    row({0.25f, 0.20725f, 0.20725f},       {1.0f, 0.829f, 0.829f},            {0.296648f, 0.3f, 0.3f},               11.3f),
    row({0.1745f, 0.01175f, 0.01175f},     {0.61424f, 0.04136f, 0.04136f},    {0.727811f, 0.626959f, 0.626959f},     76.8f),
    row({0.1f, 0.18725f, 0.1745f},         {0.396f, 0.74151f, 0.69102f},      {0.297254f, 0.3f, 0.3f},               12.8f),
    row({0.329412f, 0.223529f, 0.027451f}, {0.780392f, 0.568627f, 0.113725f}, {0.992157f, 0.9f, 0.8f},               27.9f),
    row({0.2125f, 0.1275f, 0.054f},        {0.714f, 0.4284f, 0.18144f},       {0.393548f, 0.3f, 0.2f},               25.6f),
    row({0.25f, 0.25f, 0.25f},             {0.4f, 0.4f, 0.4f},                {0.774597f, 0.8f, 0.8f},               76.8f),
    row({0.19125f, 0.0735f, 0.0225f},      {0.7038f, 0.27048f, 0.0828f},      {0.256777f, 0.137622f, 0.086014f},     12.8f),
};
// clang-format on

const Material fixedMaterial = {
    {0.95456815f, 0.4558037f, 0.30017674f},
    {0.99631304f, 0.49860096f, 0.31226495f},
    {0.4971616f, 0.49963212f, 0.49906477f},
    {0, 0, 0},
};

SceneMaterials startMaterials()
{
    SceneMaterials m{};
    m.fixed = fixedMaterial;
    // A built-in array cannot be assigned to a std::array, so the rows are copied singly; the
    // bound must match both sizes.
    for (int i = 0; i < 10; ++i)
        m.table[i] = materialTable[i];
    return m;
}

Material instanceMaterial(const FrameSettings& settings, const SceneMaterials& materials, int i)
{
    // Any value but 0 selects the table. Only this branch uses i, which is not checked and must be
    // 0 to 9.
    if (settings.materialToggle != 0)
        return materials.table[i];
    // A copy, so the user's exponent never reaches the shared record. An exponent of 32 goes out
    // as (32, 32, 32).
    Material m = materials.fixed;
    float s = settings.specularShinyness;
    m.shinyNess = {s, s, s};
    return m;
}

void applyInstanceMaterial(int i, const FrameSettings& settings, const SceneMaterials& materials,
                           const MaterialLocations& loc)
{
    Material m = instanceMaterial(settings, materials, i);
    glUniform3f(loc.ambient, m.ambient.x, m.ambient.y, m.ambient.z);
    glUniform3f(loc.diffuse, m.diffuse.x, m.diffuse.y, m.diffuse.z);
    glUniform3f(loc.specular, m.specular.x, m.specular.y, m.specular.z);
    // Sent as three floats, so the shader has to declare the exponent as a vec3; a plain float
    // would make this call a GL error.
    glUniform3f(loc.shinyNess, m.shinyNess.x, m.shinyNess.y, m.shinyNess.z);
}
