// main of the fragment shader, for one fragment, keeping what it forms on the way.
#include "lighting/breakdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Units in samplerUniformNames' order.
enum Unit {
    picture1Unit,
    ambient1Unit,
    diffuse1Unit,
    specular1Unit,
    normal1Unit,
    picture2Unit,
    ambient2Unit,
    diffuse2Unit,
    specular2Unit,
    normal2Unit
};

constexpr int maxDiscardedLayers = 8;

Vec3 rgb(Rgba c) { return {c.r, c.g, c.b}; }

Vec3 mix(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }

float mix(float a, float b, float f) { return a + (b - a) * f; }

Rgba sampleAt(const MapImage& map, const Pick& p, float ds = 0, float dt = 0)
{
    return sampleMap(map, p.at.s + ds, p.at.t + dt, p.dsdx, p.dtdx, p.dsdy, p.dtdy);
}

// The shader's reliefHeight and set2Normal.
float reliefHeight(Rgba c) { return dot(rgb(c), {0.2126f, 0.7152f, 0.0722f}) * c.a; }

Vec3 set2Normal(const MapImage& map, const Pick& p)
{
    constexpr float reliefDepth = 0.012f;
    const int w = map.levels.empty() ? 1 : map.levels[0].width;
    const int h = map.levels.empty() ? 1 : map.levels[0].height;
    const float tx = 1.0f / static_cast<float>(w), ty = 1.0f / static_cast<float>(h);
    const float hc = reliefHeight(sampleAt(map, p));
    const float hs = reliefHeight(sampleAt(map, p, tx, 0));
    const float ht = reliefHeight(sampleAt(map, p, 0, ty));
    const float slopeS = reliefDepth * (hs - hc) / tx, slopeT = reliefDepth * (ht - hc) / ty;
    return normalize({-slopeS, -slopeT, 1.0f});
}

MapSamples sampleMaps(const MapImages& maps, const Pick& p)
{
    MapSamples m{};
    m.picture1 = sampleAt(maps[picture1Unit], p);
    m.picture2 = sampleAt(maps[picture2Unit], p);
    m.ambientMap1 = rgb(sampleAt(maps[ambient1Unit], p));
    m.diffuseMap1 = rgb(sampleAt(maps[diffuse1Unit], p));
    m.specularMap1 = sampleAt(maps[specular1Unit], p).r;
    m.normalMap1 = normalize(rgb(sampleAt(maps[normal1Unit], p)) * 2.0f - Vec3{1, 1, 1});
    m.ambientMap2 = rgb(sampleAt(maps[ambient2Unit], p));
    m.diffuseMap2 = sampleAt(maps[diffuse2Unit], p);
    m.specularMap2 = sampleAt(maps[specular2Unit], p).r;
    m.normalMap2 = set2Normal(maps[normal2Unit], p);
    return m;
}

// The shader's tangentFrame applied to a tangent-space vector.
Vec3 fromTangentFrame(const Pick& p, Vec3 n, Vec3 tangentSpace)
{
    const Vec3 dp2perp = cross(p.dPdy, n), dp1perp = cross(n, p.dPdx);
    const Vec3 t = dp2perp * p.dsdx + dp1perp * p.dsdy;
    const Vec3 b = dp2perp * p.dtdx + dp1perp * p.dtdy;
    const float scale = static_cast<float>(
        1.0 / std::sqrt(double(std::max(std::max(dot(t, t), dot(b, b)), 1e-20f))));
    return t * (scale * tangentSpace.x) + b * (scale * tangentSpace.y) + n * tangentSpace.z;
}

Vec3 markerColour(const FrameFacts& facts, int lightNumber)
{
    const Light& l = facts.lights[std::clamp(lightNumber, 0, lightCount - 1)];
    return l.type == 0 ? l.diffuse * 0.25f : l.diffuse;
}

// Types 4 to 12, from the surface on: the lights, the sums and the roll-off.
void light(Breakdown& b, const FrameFacts& facts)
{
    b.sums = lightSurface(facts.lights, b.surface, b.v, b.highlight, &b.rows);
    b.shining = facts.shining;
    switch (b.renderingType) {
    case 4:
        b.summed = b.sums.ambient;
        break;
    case 5:
        b.summed = b.sums.diffuse;
        break;
    case 6:
        b.summed = b.sums.specular;
        break;
    default:
        b.summed = b.sums.ambient + b.sums.diffuse + b.sums.specular;
    }
    b.colour = rollOff(b.summed);
}

// The shader's main for the pick's fragment; false where it is discarded.
bool shade(Breakdown& b, const FrameFacts& facts, const MapImages& maps)
{
    const Pick& p = b.pick;
    if (p.object < 0) {
        b.kind = PixelKind::marker;
        b.colour = markerColour(facts, b.renderingType == 12 ? p.markerLight : 0);
        return true;
    }
    b.v = normalize(facts.frame.camera.position - p.at.position);
    Vec3 n = normalize(p.at.normal);
    if (dot(n, b.v) < 0)
        n = -n;
    b.tableMaterial = facts.settings.materialToggle != 0;
    b.material = instanceMaterial(facts.settings, facts.materials, p.object);
    b.mapsShown = b.renderingType == 2 || b.renderingType == 3 || b.renderingType >= 9;
    b.samples = sampleMaps(maps, p);
    b.mapLevel = mapLevelOfDetail(maps[picture1Unit], p.dsdx, p.dtdx, p.dsdy, p.dtdy);
    const MapSamples& m = b.samples;
    b.surface = {p.at.position,
                 n,
                 n,
                 b.material.ambient,
                 b.material.diffuse,
                 b.material.specular,
                 std::max(b.material.shinyNess.x, 1.0f)};
    b.kind = b.renderingType <= 3 ? PixelKind::unlit : PixelKind::lit;
    b.highlight =
        b.renderingType == 8 || b.renderingType >= 9 ? Highlight::blinnPhong : Highlight::phong;
    Surface& s = b.surface;
    switch (b.renderingType) {
    case 1:
        b.colour = p.at.colour;
        return true;
    case 2:
        b.colour = rgb(m.picture1);
        return true;
    case 3:
        b.colour = mix(rgb(m.picture1), rgb(m.picture2), m.picture2.a);
        return true;
    case 9:
    case 10:
        s.ambient = mul(s.ambient, m.ambientMap1);
        s.diffuse = mul(s.diffuse, m.diffuseMap1);
        s.specular = s.specular * m.specularMap1;
        if (b.renderingType == 10)
            s.normal = normalize(fromTangentFrame(p, n, m.normalMap1));
        break;
    case 11:
        if (m.diffuseMap2.a < 0.5f)
            return false;
        s.ambient = mul(s.ambient, m.ambientMap2);
        s.diffuse = mul(s.diffuse, rgb(m.diffuseMap2));
        s.specular = s.specular * m.specularMap2;
        s.normal = normalize(fromTangentFrame(p, n, m.normalMap2));
        break;
    case 12: {
        const float over = m.diffuseMap2.a;
        s.ambient = mul(s.ambient, mix(m.ambientMap1, m.ambientMap2, over));
        s.diffuse = mul(s.diffuse, mix(m.diffuseMap1, rgb(m.diffuseMap2), over));
        s.specular = s.specular * mix(m.specularMap1, m.specularMap2, over);
        s.normal =
            normalize(fromTangentFrame(p, n, normalize(mix(m.normalMap1, m.normalMap2, over))));
        break;
    }
    default:
        break;
    }
    if (b.kind == PixelKind::lit)
        light(b, facts);
    return true;
}

}  // namespace

FrameFacts frameFacts(const FrameResources& scene, const FrameSettings& settings,
                      const Camera& camera, float instanceTime, Vec3 movingLightPos, int width,
                      int height)
{
    FrameFacts f{};
    f.frame = {camera,
               settings.meshToggle,
               settings.renderingType,
               instanceTime,
               movingLightPos,
               scene.lightMarkerModels,
               width,
               height};
    f.settings = settings;
    f.lights = sentLights(settings, scene.sceneLights, scene.lightControls, movingLightPos);
    f.materials = scene.materials;
    for (int n = 0; n < lightCount; ++n)
        f.shining[n] = lightShines(scene.lightControls, n);
    return f;
}

Breakdown breakDownPixel(const FrameFacts& facts, const MapImages& maps, int px, int py)
{
    Breakdown b{};
    b.px = px;
    b.py = py;
    b.renderingType = facts.settings.renderingType;
    float beyond = 0;
    for (int layer = 0; layer < maxDiscardedLayers; ++layer) {
        b.pick = pickPixel(facts.frame, px, py, beyond);
        if (!b.pick.hit)
            break;
        if (shade(b, facts, maps))
            return b;
        beyond = b.pick.along;
    }
    const float* bg = backgroundColors[themeRow(facts.settings.backgroundIndex)];
    const Pick missed = b.pick;
    b = Breakdown{};
    b.px = px;
    b.py = py;
    b.renderingType = facts.settings.renderingType;
    b.pick = missed;
    b.kind = PixelKind::background;
    b.colour = {bg[0], bg[1], bg[2]};
    return b;
}

const char* lightKindName(int type)
{
    static const char* const kinds[6] = {"off",        "directional",       "point",
                                         "spot, hard", "point, attenuated", "spot, soft"};
    return type >= 0 && type < 6 ? kinds[type] : "?";
}

std::array<int, 3> colourBytes(Vec3 c)
{
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.x), byte(c.y), byte(c.z)};
}

int agreementBound(const Breakdown& b)
{
    const bool readsMaps = (b.kind == PixelKind::unlit || b.kind == PixelKind::lit) && b.mapsShown;
    return readsMaps ? 4 : 2;
}

bool drawnAgrees(const std::array<int, 3>& lesson, const std::array<int, 3>& drawn, int bound)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(lesson[c] - drawn[c]) > bound)
            return false;
    return true;
}

void disagreementLine(char (&out)[128], const std::array<int, 3>& lesson,
                      const std::array<int, 3>& drawn)
{
    std::snprintf(out, sizeof out,
                  "The pair drew (%d, %d, %d) here; the lesson's terms give (%d, %d, %d).",
                  drawn[0], drawn[1], drawn[2], lesson[0], lesson[1], lesson[2]);
}

void pickLine(char (&out)[160], const Breakdown& b, const std::array<int, 3>& drawn)
{
    char what[48];
    if (b.kind == PixelKind::background)
        std::snprintf(what, sizeof what, "the background");
    else if (b.kind == PixelKind::marker)
        std::snprintf(what, sizeof what, "light %d's marker", b.pick.markerLight);
    else
        std::snprintf(what, sizeof what, "object %d", b.pick.object);
    const std::array<int, 3> lesson = colourBytes(b.colour);
    std::snprintf(out, sizeof out,
                  "Pixel (%d, %d), %s at type %d: the lesson's terms give (%d, %d, %d), the "
                  "frame drew (%d, %d, %d)",
                  b.px, b.py, what, b.renderingType, lesson[0], lesson[1], lesson[2], drawn[0],
                  drawn[1], drawn[2]);
}
