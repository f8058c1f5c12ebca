// The shader's terms, line for line: the same order of operations, so that the colours
// agree to rounding.
#include "lighting/terms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int lightOff = 0;
constexpr int lightDirectional = 1;
constexpr int lightPoint = 2;
constexpr int lightSpot = 3;
constexpr int lightPointAttenuated = 4;
constexpr int lightSpotSoft = 5;

float length(Vec3 v) { return static_cast<float>(std::sqrt(double(dot(v, v)))); }

float power(float x, float y) { return static_cast<float>(std::pow(double(x), double(y))); }

}  // namespace

Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vec3 reflect(Vec3 i, Vec3 n) { return i - n * (2.0f * dot(n, i)); }

Vec3 toLight(const Light& lamp, Vec3 p)
{
    if (lamp.type == lightDirectional)
        return normalize(-lamp.direction);
    return normalize(lamp.position - p);
}

float attenuation(const Light& lamp, float d)
{
    return 1.0f / (lamp.atn_cnst + lamp.atn_lin * d + lamp.atn_quad * d * d);
}

float spotTheta(const Light& lamp, Vec3 l) { return dot(-l, normalize(lamp.direction)); }

float hardCone(const Light& lamp, Vec3 l)
{
    return spotTheta(lamp, l) >= lamp.cutOff ? 1.0f : 0.0f;
}

float softCone(const Light& lamp, Vec3 l)
{
    float theta = spotTheta(lamp, l);
    float epsilon = lamp.cutOff - lamp.outerCutOff;
    return std::clamp((theta - lamp.outerCutOff) / epsilon, 0.0f, 1.0f);
}

float reaching(const Light& lamp, Vec3 p, Vec3 l)
{
    float d = length(lamp.position - p);
    switch (lamp.type) {
    case lightDirectional:
    case lightPoint:
        return 1.0f;
    case lightSpot:
        return hardCone(lamp, l);
    case lightPointAttenuated:
        return attenuation(lamp, d);
    case lightSpotSoft:
        return attenuation(lamp, d) * softCone(lamp, l);
    default:
        return 0.0f;  // off
    }
}

float diffuseTerm(Vec3 n, Vec3 l) { return std::max(dot(n, l), 0.0f); }

float phongTerm(Vec3 n, Vec3 l, Vec3 v, float shininess)
{
    return power(std::max(dot(reflect(-l, n), v), 0.0f), shininess);
}

float blinnPhongTerm(Vec3 n, Vec3 l, Vec3 v, float shininess)
{
    Vec3 h = normalize(l + v);
    return power(std::max(dot(n, h), 0.0f), shininess);
}

float litSide(const Surface& s, Vec3 l)
{
    return dot(s.normal, l) > 0.0f && dot(s.geometric, l) >= 0.0f ? 1.0f : 0.0f;
}

Vec3 rollOff(Vec3 c)
{
    const float knee = 0.6f;
    auto one = [knee](float x) {
        float over = std::max(x - knee, 0.0f);
        return std::min(x, knee) + (1.0f - knee) * over / (over + (1.0f - knee));
    };
    return {one(c.x), one(c.y), one(c.z)};
}

LightRow lightRow(const Light& lamp, const Surface& s, Vec3 v, Highlight highlight)
{
    LightRow row{};
    row.type = lamp.type;
    row.l = toLight(lamp, s.position);
    row.distance = length(lamp.position - s.position);
    row.reaching = reaching(lamp, s.position, row.l);
    const bool attenuated = lamp.type == lightPointAttenuated || lamp.type == lightSpotSoft;
    row.attenuation = attenuated ? attenuation(lamp, row.distance) : 1.0f;
    row.theta = spotTheta(lamp, row.l);
    row.cone = lamp.type == lightSpot       ? hardCone(lamp, row.l)
               : lamp.type == lightSpotSoft ? softCone(lamp, row.l)
                                            : 1.0f;
    if (lamp.type == lightOff)
        row.attenuation = row.cone = 0.0f;
    row.front = litSide(s, row.l) * row.reaching;
    row.nDotL = dot(s.normal, row.l);
    row.diffuse = diffuseTerm(s.normal, row.l);
    row.r = reflect(-row.l, s.normal);
    row.h = normalize(row.l + v);
    if (highlight == Highlight::phong) {
        row.specularDot = dot(row.r, v);
        row.specular = phongTerm(s.normal, row.l, v, s.shininess);
    } else {
        row.specularDot = dot(s.normal, row.h);
        row.specular = blinnPhongTerm(s.normal, row.l, v, s.shininess);
    }
    row.ambientRgb = mul(lamp.ambient, s.ambient) * row.reaching;
    row.diffuseRgb = mul(lamp.diffuse, s.diffuse) * (row.diffuse * row.front);
    row.specularRgb = mul(lamp.specular, s.specular) * (row.specular * row.front);
    return row;
}

Lighting lightSurface(const FrameLights& lights, const Surface& s, Vec3 v, Highlight highlight,
                      LightRows* rows)
{
    Lighting sum{};
    for (int i = 0; i < lightCount; ++i) {
        const LightRow row = lightRow(lights[i], s, v, highlight);
        sum.ambient = sum.ambient + row.ambientRgb;
        sum.diffuse = sum.diffuse + row.diffuseRgb;
        sum.specular = sum.specular + row.specularRgb;
        if (rows)
            (*rows)[i] = row;
    }
    return sum;
}
