// Why a pixel is the colour it is: the pick under it, the surface the fragment shader builds
// there (material, the samples of the maps, the normal), each light's terms, their sums, the
// roll-off and the colour, all from the lesson's terms (lighting/terms.h).
#pragma once

#include <array>

#include "lighting/frame_settings.h"
#include "lighting/map_images.h"
#include "lighting/materials.h"
#include "lighting/pick.h"
#include "lighting/terms.h"

// main's named samples, each read at the fragment's texture coordinate.
struct MapSamples {
    Rgba picture1;
    Rgba picture2;
    Vec3 ambientMap1;
    Vec3 diffuseMap1;
    float specularMap1;
    Vec3 normalMap1;  // set1Normal, in the tangent frame
    Vec3 ambientMap2;
    Rgba diffuseMap2;
    float specularMap2;
    Vec3 normalMap2;  // set2Normal, in the tangent frame
};

enum class PixelKind {
    background,  // no object under it: the theme's clear colour
    marker,      // a light's marker, unlit in its light's colour
    unlit,       // types 1 to 3
    lit,         // types 4 to 12
};

struct Breakdown {
    int px, py;  // the pixel, from the viewport's bottom left
    PixelKind kind;
    Pick pick;
    int renderingType;
    bool tableMaterial;  // the table's material for the object, else the built-in one
    Material material;
    bool mapsShown;  // the type reads maps (2, 3 and 9 to 12)
    MapSamples samples;
    float mapLevel;  // the mip level the samples come from: 0 or less where magnified
    Surface surface;
    Vec3 v;  // toward the eye
    Highlight highlight;
    LightRows rows;
    std::array<bool, lightCount> shining;  // whether each light is on (off: sent black)
    Lighting sums;
    Vec3 summed;  // what goes into rollOff: the terms the type shows, added
    Vec3 colour;  // what the lesson's pair draws there
};

// Everything the breakdown reads of the frame.
struct FrameFacts {
    PickFrame frame;
    FrameSettings settings;
    FrameLights lights;                    // as sentLights gives them
    std::array<bool, lightCount> shining;  // lightShines: on, and soloed if any is
    SceneMaterials materials;
};

// The facts of a frame the pass has just drawn from `scene` (its lights then hold the theme
// and the camera's place), seen by `camera` at the scene clock `instanceTime`.
FrameFacts frameFacts(const FrameResources& scene, const FrameSettings& settings,
                      const Camera& camera, float instanceTime, Vec3 movingLightPos, int width,
                      int height);

// The breakdown of pixel (px, py); set 2's cut-out in type 11 lets the pick go on behind it.
Breakdown breakDownPixel(const FrameFacts& facts, const MapImages& maps, int px, int py);

// A light's type in words: "off", "directional", ... "spot, soft".
const char* lightKindName(int type);

// The colour as 8-bit channels, as the driver writes it.
std::array<int, 3> colourBytes(Vec3 c);

// How far in any channel a drawn pixel may be from the lesson's colour and still be it: 2 of
// 255, or 4 where the pixel reads maps, whose filtering on the CPU rounds otherwise than the
// driver's in a few texels of steep contrast.
int agreementBound(const Breakdown& b);

// Whether each channel of `drawn` is within `bound` of the lesson's.
bool drawnAgrees(const std::array<int, 3>& lesson, const std::array<int, 3>& drawn, int bound);

// The console's line for a pick: the pixel, what lies there, and both colours.
void pickLine(char (&out)[160], const Breakdown& b, const std::array<int, 3>& drawn);

// The one line for a pixel the pair drew otherwise, with both colours.
void disagreementLine(char (&out)[128], const std::array<int, 3>& lesson,
                      const std::array<int, 3>& drawn);
