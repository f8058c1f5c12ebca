// The lesson's lighting terms on the CPU, each named and computed as the fragment shader's
// function of the same name, over the records the frame sends. The inspector's breakdown and
// the tests' reference colours both come from here.
#pragma once

#include <array>

#include "lighting/lights.h"
#include "scene/vecmath.h"

// The shader's highlight choice.
enum class Highlight { phong, blinnPhong };

// A point of a surface as the lights see it: the shader's Surface.
struct Surface {
    Vec3 position;
    Vec3 normal;     // the shading normal, turned by the normal maps of types 10 to 12
    Vec3 geometric;  // the mesh's own normal
    Vec3 ambient;    // reflectances
    Vec3 diffuse;
    Vec3 specular;
    float shininess;
};

// Each term summed over the seven lights: the shader's Lighting.
struct Lighting {
    Vec3 ambient;
    Vec3 diffuse;
    Vec3 specular;
};

Vec3 toLight(const Light& lamp, Vec3 p);
float attenuation(const Light& lamp, float d);
float spotTheta(const Light& lamp, Vec3 l);
float hardCone(const Light& lamp, Vec3 l);
float softCone(const Light& lamp, Vec3 l);
float reaching(const Light& lamp, Vec3 p, Vec3 l);
float diffuseTerm(Vec3 n, Vec3 l);
float phongTerm(Vec3 n, Vec3 l, Vec3 v, float shininess);
float blinnPhongTerm(Vec3 n, Vec3 l, Vec3 v, float shininess);
float litSide(const Surface& s, Vec3 l);
Vec3 rollOff(Vec3 c);
Vec3 reflect(Vec3 i, Vec3 n);
Vec3 mul(Vec3 a, Vec3 b);

// One light's share of lightSurface, every intermediate the shader forms on the way.
struct LightRow {
    int type;
    Vec3 l;             // toLight
    float distance;     // from the point to the light's position (unused by directional light)
    float attenuation;  // 1 where the type has none
    float cone;         // hardCone or softCone; 1 where the type has no cone
    float theta;        // spotTheta: the cosine of the angle off the light's axis
    float reaching;     // attenuation times cone, 0 when off
    float front;        // litSide times reaching
    Vec3 r;             // reflect(-l, n), Phong's reflected light
    Vec3 h;             // normalize(l + v), Blinn-Phong's half vector
    float nDotL;
    float diffuse;      // diffuseTerm
    float specularDot;  // r.v for Phong, n.h for Blinn-Phong, before the exponent
    float specular;     // phongTerm or blinnPhongTerm
    Vec3 ambientRgb;
    Vec3 diffuseRgb;
    Vec3 specularRgb;
};

LightRow lightRow(const Light& lamp, const Surface& s, Vec3 v, Highlight highlight);

using FrameLights = std::array<Light, lightCount>;
using LightRows = std::array<LightRow, lightCount>;

// The shader's lightSurface; each light's row goes to `rows` when given.
Lighting lightSurface(const FrameLights& lights, const Surface& s, Vec3 v, Highlight highlight,
                      LightRows* rows = nullptr);
