// Draws the viewer's sample textures procedurally: an embossed medallion tile with its
// ambient, specular and normal maps, and a cut-out leaf decal with its ambient and specular maps.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app_icon.h"

namespace {

// The cubes are seen at up to about 300 pixels a face: 256 texels keep their look and
// decode and upload a quarter of what 512 did.
constexpr int kSize = 256;
constexpr int kSuperSamples = 4;  // per axis, for antialiased colour, height and alpha
constexpr double kPi = 3.14159265358979323846;
constexpr double kTexel = 1.0 / kSize;
constexpr int kJpegQuality = 92;

// Height 1.0 stands for this many texels of relief; normals, AO and the baked shading all
// use it. It and the occlusion's reach were set at 512 texels and scale with the size.
constexpr double kReliefDepthTexels = 14.0 * kSize / 512.0;

// ---------------------------------------------------------------------------------------------
// Small maths

struct Vec2 {
    double x, y;
};
struct Vec3 {
    double x, y, z;
};
struct Rgb {
    double r, g, b;
};

Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double length(Vec2 a) { return std::sqrt(dot(a, a)); }

Vec3 normalize(Vec3 v)
{
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Rgb operator*(Rgb c, double s) { return {c.r * s, c.g * s, c.b * s}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, double t) { return a * (1.0 - t) + b * t; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

double smoothstep(double edge0, double edge1, double v)
{
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// Rounded dome over [0, 1): 1 at the centre, 0 at the rim, steep but finite at the edge.
double dome(double r) { return r >= 1.0 ? 0.0 : std::pow(1.0 - r * r, 0.6); }

double distanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const double t = clamp01(dot(p - a, ab) / dot(ab, ab));
    return length(p - (a + ab * t));
}

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0)); }

// ---------------------------------------------------------------------------------------------
// Deterministic noise: integer hash feeding periodic value noise, so the tile wraps seamlessly.

double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return h / 4294967296.0;
}

// Value noise on a lattice of periodX x periodY cells spanning [0,1)^2.
double valueNoise(Vec2 p, int periodX, int periodY, std::uint32_t seed)
{
    const double fx = p.x * periodX;
    const double fy = p.y * periodY;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    const double tx = smoothstep(0.0, 1.0, fx - x0);
    const double ty = smoothstep(0.0, 1.0, fy - y0);
    auto wrap = [](double v, int period) {
        const std::int64_t i = static_cast<std::int64_t>(v) % period;
        return i < 0 ? i + period : i;
    };
    const std::int64_t ix0 = wrap(x0, periodX), ix1 = wrap(x0 + 1, periodX);
    const std::int64_t iy0 = wrap(y0, periodY), iy1 = wrap(y0 + 1, periodY);
    const double top = mix(hash01(ix0, iy0, seed), hash01(ix1, iy0, seed), tx);
    const double bottom = mix(hash01(ix0, iy1, seed), hash01(ix1, iy1, seed), tx);
    return mix(top, bottom, ty);
}

// Streaks running along x, as left by brushing metal.
double brushedNoise(Vec2 p, std::uint32_t seed)
{
    return 0.5 * valueNoise(p, 6, 512, seed) + 0.3 * valueNoise(p, 13, 256, seed + 1) +
           0.2 * valueNoise(p, 29, 128, seed + 2);
}

double mottleNoise(Vec2 p, std::uint32_t seed)
{
    return 0.55 * valueNoise(p, 8, 8, seed) + 0.3 * valueNoise(p, 19, 19, seed + 1) +
           0.15 * valueNoise(p, 41, 41, seed + 2);
}

// ---------------------------------------------------------------------------------------------
// Image buffers and writers

struct Image {
    int channels;
    std::vector<std::uint8_t> pixels;

    explicit Image(int channelCount)
        : channels(channelCount), pixels(static_cast<std::size_t>(kSize) * kSize * channelCount)
    {
    }
    std::uint8_t* at(int x, int row)
    {
        return &pixels[(static_cast<std::size_t>(row) * kSize + x) * channels];
    }
};

// Row-major scalar field with wrap-around lookups (the tile repeats).
struct Field {
    std::vector<double> values = std::vector<double>(static_cast<std::size_t>(kSize) * kSize, 0.0);

    double& at(int x, int row) { return values[static_cast<std::size_t>(row) * kSize + x]; }
    double wrapped(int x, int row) const
    {
        x = (x % kSize + kSize) % kSize;
        row = (row % kSize + kSize) % kSize;
        return values[static_cast<std::size_t>(row) * kSize + x];
    }
};

bool writePng(const std::string& path, const Image& image)
{
    return stbi_write_png(path.c_str(), kSize, kSize, image.channels, image.pixels.data(),
                          kSize * image.channels) != 0;
}

bool writeJpg(const std::string& path, const Image& image)
{
    return stbi_write_jpg(path.c_str(), kSize, kSize, image.channels, image.pixels.data(),
                          kJpegQuality) != 0;
}

// Texture coordinates of a sub-sample: s to the right, t upward (row 0 is the top, t = 1).
Vec2 sampleCoord(int x, int row, int sx, int sy)
{
    return {(x + (sx + 0.5) / kSuperSamples) * kTexel,
            1.0 - (row + (sy + 0.5) / kSuperSamples) * kTexel};
}

// ---------------------------------------------------------------------------------------------
// Maps derived from a height field

// Tangent-space normal: +x toward image right, +y toward image top, from central differences.
Vec3 normalFromHeight(const Field& height, int x, int row)
{
    const double dhds =
        (height.wrapped(x + 1, row) - height.wrapped(x - 1, row)) * 0.5 * kReliefDepthTexels;
    const double dhdt =
        (height.wrapped(x, row - 1) - height.wrapped(x, row + 1)) * 0.5 * kReliefDepthTexels;
    return normalize({-dhds, -dhdt, 1.0});
}

// Horizon-based occlusion: how much of the sky the surrounding relief hides, 1 = fully open.
Field ambientFromHeight(const Field& height, double strength)
{
    constexpr int kDirections = 8;
    constexpr int kSteps[] = {1, 2, 3, 5, 7, 10, 14, 19, 25};
    const int dx[kDirections] = {1, 1, 0, -1, -1, -1, 0, 1};
    const int dy[kDirections] = {0, 1, 1, 1, 0, -1, -1, -1};
    Field ambient;
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            const double here = height.wrapped(x, row) * kReliefDepthTexels;
            double occlusion = 0.0;
            for (int d = 0; d < kDirections; ++d) {
                const double stepLength = (dx[d] != 0 && dy[d] != 0) ? std::sqrt(2.0) : 1.0;
                double maxSlope = 0.0;
                for (int reach : kSteps) {
                    const int step = std::max(1, static_cast<int>(reach * kSize / 512.0 + 0.5));
                    const double rise =
                        height.wrapped(x + dx[d] * step, row + dy[d] * step) * kReliefDepthTexels -
                        here;
                    maxSlope = std::max(maxSlope, rise / (step * stepLength));
                }
                occlusion +=
                    maxSlope / std::sqrt(1.0 + maxSlope * maxSlope);  // sine of horizon angle
            }
            ambient.at(x, row) = clamp01(1.0 - strength * occlusion / kDirections);
        }
    }
    return ambient;
}

// ---------------------------------------------------------------------------------------------
// Set 1: brass compass medallion on a brushed steel plate inside a bolted frame

struct Surface {
    double height;
    Rgb albedo;
    double specular;
};

namespace medallion {

const Vec2 kCentre{0.5, 0.5};

constexpr double kPlateLevel = 0.30;
constexpr double kRecessLevel = 0.16;
constexpr double kBandLevel = 0.52;
constexpr double kFieldLevel = 0.26;

constexpr double kRecessOuter = 0.425;
constexpr double kRimRadius = 0.375;
constexpr double kRimHalfWidth = 0.032;
constexpr double kBandInner = 0.265;
constexpr double kBandOuter = 0.343;
constexpr double kStudRing = 0.304;
constexpr int kStudCount = 16;
constexpr double kStudRadius = 0.016;
constexpr double kFieldOuter = 0.262;
constexpr double kBossRadius = 0.042;

constexpr double kFrameFlatEnd = 0.055;
constexpr double kFrameBevelEnd = 0.072;
constexpr double kFrameSeam = 0.010;
constexpr double kBoltInset = 0.033;
constexpr double kBoltRadius = 0.019;

const Rgb kSteel{0.62, 0.64, 0.67};
const Rgb kGunmetal{0.34, 0.36, 0.40};
const Rgb kGroove{0.10, 0.09, 0.08};
const Rgb kBoltSteel{0.78, 0.78, 0.77};
const Rgb kBrass{0.86, 0.67, 0.31};
const Rgb kSatinBrass{0.70, 0.54, 0.26};
const Rgb kEnamelBlue{0.07, 0.18, 0.44};
const Rgb kCopperRed{0.80, 0.26, 0.14};

// Raise the surface to `candidate` where it is higher, adopting that layer's look.
void raise(Surface& s, double candidate, Rgb albedo, double specular)
{
    if (candidate > s.height)
        s = {candidate, albedo, specular};
}

Surface plateAndFrame(Vec2 p)
{
    const double streaks = brushedNoise(p, 11);
    Surface s{kPlateLevel + 0.004 * streaks, kSteel * (0.9 + 0.2 * streaks), 0.50 + 0.15 * streaks};

    const double edge = std::min({p.x, 1.0 - p.x, p.y, 1.0 - p.y});
    if (edge < kFrameBevelEnd) {
        const double frameTop = 0.55;
        double h = mix(frameTop, kPlateLevel, smoothstep(kFrameFlatEnd, kFrameBevelEnd, edge));
        h = std::min(h, mix(kRecessLevel, frameTop, smoothstep(0.0, kFrameSeam, edge)));
        const bool inSeam = edge < kFrameSeam * 0.4;
        if (edge < (kFrameFlatEnd + kFrameBevelEnd) * 0.5)
            s = {h + 0.004 * streaks, inSeam ? kGroove : kGunmetal * (0.85 + 0.3 * streaks),
                 inSeam ? 0.05 : 0.40 + 0.1 * streaks};
        else
            s.height = h;
    }

    // Bolts at the frame's corners and edge midpoints.
    for (double bx : {kBoltInset, 0.5, 1.0 - kBoltInset}) {
        for (double by : {kBoltInset, 0.5, 1.0 - kBoltInset}) {
            if (bx == 0.5 && by == 0.5)
                continue;
            const double r = length(p - Vec2{bx, by}) / kBoltRadius;
            if (r < 1.35)
                raise(s, 0.48 - 0.06 * smoothstep(1.0, 1.35, r), kGroove, 0.05);  // counterbore
            if (r < 1.0)
                raise(s, 0.50 + 0.22 * dome(r), kBoltSteel, 0.90);
        }
    }
    return s;
}

// Raised "N" at the top of the band, so flips and rotations of the texture are obvious.
double letterN(Vec2 p)
{
    const Vec2 c = kCentre + Vec2{0.0, kStudRing};
    constexpr double kHalfW = 0.017, kHalfH = 0.025, kStroke = 0.0058;
    const Vec2 bl = c + Vec2{-kHalfW, -kHalfH}, tl = c + Vec2{-kHalfW, kHalfH};
    const Vec2 br = c + Vec2{kHalfW, -kHalfH}, tr = c + Vec2{kHalfW, kHalfH};
    const double d = std::min(
        {distanceToSegment(p, bl, tl), distanceToSegment(p, tl, br), distanceToSegment(p, br, tr)});
    return dome(d / kStroke);
}

// Eight-pointed compass rose with faceted, ridged points; returns height above the field, 0
// outside.
double compassRose(Vec2 q, bool& north)
{
    double best = 0.0;
    north = false;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4.0;
        const Vec2 dir{std::sin(angle), std::cos(angle)};
        const Vec2 side{dir.y, -dir.x};
        const bool major = i % 2 == 0;
        const double len = i == 0 ? 0.245 : (major ? 0.232 : 0.150);
        const double baseHalfWidth = major ? 0.050 : 0.034;
        const double along = dot(q, dir);
        if (along < 0.0 || along > len)
            continue;
        const double halfWidth = baseHalfWidth * (1.0 - along / len);
        const double inset = halfWidth - std::abs(dot(q, side));
        if (inset <= 0.0)
            continue;
        const double wall = 0.05 * smoothstep(0.0, 1.5 * kTexel, inset);
        const double ridge = 0.26 * inset / baseHalfWidth;
        if (wall + ridge > best) {
            best = wall + ridge;
            north = i == 0;
        }
    }
    return best;
}

// Concentric wavy engraving under the enamel (guilloche), from 0 to 1.
double guilloche(Vec2 q, double d)
{
    // cos(12 theta) from the unit direction, by repeated complex multiplication.
    double re = 1.0, im = 0.0;
    const double cx = q.x / std::max(d, 1e-9), cy = q.y / std::max(d, 1e-9);
    for (int i = 0; i < 12; ++i) {
        const double nre = re * cx - im * cy;
        im = re * cy + im * cx;
        re = nre;
    }
    return 0.5 + 0.5 * std::sin(2.0 * kPi * (d * 44.0 + 0.35 * re));
}

Surface surfaceAt(Vec2 p)
{
    Surface s = plateAndFrame(p);
    const Vec2 q = p - kCentre;
    const double d = length(q);
    if (d >= kRecessOuter)
        return s;

    // Recess the medallion sits in.
    s = {mix(kRecessLevel, kPlateLevel, smoothstep(kRecessOuter - 0.02, kRecessOuter, d)), kGroove,
         0.05};
    if (d > kRecessOuter - 0.012)
        s.albedo = mix(kGroove, kSteel, smoothstep(kRecessOuter - 0.012, kRecessOuter, d));

    // Polished outer rim, a half-round ring.
    const double rimT = std::abs(d - kRimRadius) / kRimHalfWidth;
    raise(s, kRecessLevel + 0.55 * dome(rimT), kBrass, 1.0);

    // Satin band with circular brushing, carrying studs and the letter.
    const double band = smoothstep(kBandInner, kBandInner + 0.008, d) *
                        (1.0 - smoothstep(kBandOuter - 0.008, kBandOuter, d));
    const double rings = valueNoise({d * 1.7, 0.0}, 700, 1, 23);
    raise(s, kRecessLevel + (kBandLevel - kRecessLevel) * band, kSatinBrass * (0.9 + 0.2 * rings),
          0.62 + 0.2 * rings);
    for (int k = 1; k < kStudCount; ++k) {
        const double a = k * 2.0 * kPi / kStudCount;
        const Vec2 stud = Vec2{std::sin(a), std::cos(a)} * kStudRing;
        const double r = length(q - stud) / kStudRadius;
        if (r < 1.0)
            raise(s, kBandLevel + 0.16 * dome(r), kBrass, 0.95);
    }
    const double letter = letterN(p);
    if (letter > 0.0)
        raise(s, kBandLevel + 0.12 * letter, kBrass * 1.08, 1.0);

    // Enamelled field over guilloche engraving.
    const double g = guilloche(q, d);
    const double field = 1.0 - smoothstep(kFieldOuter - 0.010, kFieldOuter, d);
    raise(s, kRecessLevel + (kFieldLevel - kRecessLevel + 0.012 * g) * field,
          kEnamelBlue * (0.9 + 0.25 * g), 0.18 + 0.06 * g);

    bool north = false;
    const double rose = compassRose(q, north);
    if (rose > 0.0)
        raise(s, kFieldLevel + 0.012 + rose, north ? kCopperRed : kBrass, north ? 0.75 : 1.0);
    if (d < kBossRadius)
        raise(s, 0.50 + 0.20 * dome(d / kBossRadius), kBrass * 1.05, 1.0);
    return s;
}

}  // namespace medallion

struct SampledSet {
    Field height;
    std::vector<Rgb> albedo =
        std::vector<Rgb>(static_cast<std::size_t>(kSize) * kSize, Rgb{0, 0, 0});
    Field specular;
    Field coverage;  // fraction of sub-samples inside the shape (alpha)
};

// Box-filters a surface function over kSuperSamples^2 sub-samples per texel.
template <typename SurfaceFn> SampledSet sampleSurface(SurfaceFn surfaceAt)
{
    SampledSet set;
    constexpr double kWeight = 1.0 / (kSuperSamples * kSuperSamples);
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            double h = 0.0, shine = 0.0, cover = 0.0;
            Rgb colour{0, 0, 0};
            for (int sy = 0; sy < kSuperSamples; ++sy) {
                for (int sx = 0; sx < kSuperSamples; ++sx) {
                    bool inside = true;
                    const Surface s = surfaceAt(sampleCoord(x, row, sx, sy), inside);
                    h += s.height * kWeight;
                    shine += s.specular * kWeight;
                    colour = colour + s.albedo * kWeight;
                    cover += inside ? kWeight : 0.0;
                }
            }
            set.height.at(x, row) = h;
            set.specular.at(x, row) = shine;
            set.albedo[static_cast<std::size_t>(row) * kSize + x] = colour;
            set.coverage.at(x, row) = cover;
        }
    }
    return set;
}

// Relief shading baked into the base picture, lit from the upper left; 1 on flat ground.
double reliefShade(Vec3 normal)
{
    const Vec3 light = normalize({-0.6, 0.6, 1.0});
    return std::max(0.0, dot(normal, light)) / light.z;
}

struct Set1Images {
    // The grey maps are stored in three equal channels: a one-channel texture would be a third
    // format for the driver, whose first upload of each format costs a start-up about 0.2 s.
    Image colour{3}, ambient{3}, specular{3}, normals{3};
};

Set1Images makeSet1()
{
    const SampledSet set = sampleSurface([](Vec2 p, bool&) { return medallion::surfaceAt(p); });
    const Field ambient = ambientFromHeight(set.height, 1.6);
    Set1Images out;
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            const Vec3 n = normalFromHeight(set.height, x, row);
            const double ao = ambient.wrapped(x, row);
            const double light = mix(1.0, reliefShade(n), 0.6) * (0.45 + 0.55 * ao);
            const Rgb c = set.albedo[static_cast<std::size_t>(row) * kSize + x] * light;
            std::uint8_t* rgb = out.colour.at(x, row);
            rgb[0] = toByte(c.r);
            rgb[1] = toByte(c.g);
            rgb[2] = toByte(c.b);

            std::uint8_t* a = out.ambient.at(x, row);
            a[0] = a[1] = a[2] = toByte(ao);

            std::uint8_t* sp = out.specular.at(x, row);
            sp[0] = sp[1] = sp[2] = toByte(set.specular.wrapped(x, row) * (0.35 + 0.65 * ao));

            std::uint8_t* nrm = out.normals.at(x, row);
            nrm[0] = toByte(n.x * 0.5 + 0.5);
            nrm[1] = toByte(n.y * 0.5 + 0.5);
            nrm[2] = toByte(n.z * 0.5 + 0.5);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Set 2: a five-lobed autumn leaf decal with raised veins, cut out by alpha

namespace leaf {

const Vec2 kCentre{0.5, 0.45};

struct Lobe {
    double angle;   // from straight up, clockwise, radians
    double length;  // tip distance from the centre
    double spread;  // half-width in radians
};
const Lobe kLobes[] = {
    {0.0, 0.48, 0.62},  {1.02, 0.44, 0.58},  {-1.02, 0.44, 0.58},
    {1.95, 0.28, 0.50}, {-1.95, 0.28, 0.50},
};
constexpr double kBodyRadius = 0.12;
constexpr int kTeethPerTurn = 44;
constexpr double kToothDepth = 0.045;
constexpr double kEdgeFalloff = 0.035;

const Rgb kGold{0.95, 0.74, 0.20};
const Rgb kScarlet{0.82, 0.20, 0.07};
const Rgb kVeinCream{0.99, 0.90, 0.52};
const Rgb kStemBrown{0.55, 0.30, 0.10};

// Leaf outline radius in the direction `angle`: pointed lobes, serrated toward their tips.
double outlineRadius(double angle)
{
    double r = kBodyRadius;
    double lobeWeight = 0.0;
    for (const Lobe& lobe : kLobes) {
        const double x = std::abs(angle - lobe.angle) / lobe.spread;
        if (x >= 1.0)
            continue;
        r = std::max(r, lobe.length * std::pow(1.0 - x, 0.75) + kBodyRadius * x);
        lobeWeight = std::max(lobeWeight, 1.0 - x);
    }
    const double turns = angle * kTeethPerTurn / (2.0 * kPi);
    const double tooth = std::abs(2.0 * (turns - std::floor(turns)) - 1.0);
    return r * (1.0 - kToothDepth * tooth * smoothstep(0.05, 0.4, lobeWeight));
}

// Distance to the nearest vein and that vein's half-width there (primary ribs and their branches).
void nearestVein(Vec2 q, double& distance, double& halfWidth)
{
    distance = 1e9;
    halfWidth = 0.0;
    auto consider = [&](Vec2 a, Vec2 b, double widthA, double widthB) {
        const Vec2 ab = b - a;
        const double t = clamp01(dot(q - a, ab) / dot(ab, ab));
        const double dist = length(q - (a + ab * t));
        const double w = mix(widthA, widthB, t);
        if (dist - w < distance - halfWidth) {
            distance = dist;
            halfWidth = w;
        }
    };
    for (const Lobe& lobe : kLobes) {
        const Vec2 dir{std::sin(lobe.angle), std::cos(lobe.angle)};
        const double len = lobe.length * 0.93;
        consider({0, 0}, dir * len, 0.0075, 0.0018);
        for (double f : {0.30, 0.50, 0.70}) {
            const Vec2 root = dir * (len * f);
            for (double turn : {-0.75, 0.75}) {
                const double a = lobe.angle + turn;
                const double branch = lobe.length * 0.38 * (1.0 - f * 0.6);
                consider(root, root + Vec2{std::sin(a), std::cos(a)} * branch,
                         mix(0.0075, 0.0018, f) * 0.6, 0.0012);
            }
        }
    }
}

constexpr double kStemWidthTop = 0.011;
constexpr double kStemWidthEnd = 0.007;
const Vec2 kStemEnd{0.535, 0.11};

Surface surfaceAt(Vec2 p, bool& inside)
{
    const Vec2 q = p - kCentre;
    const double d = length(q);
    const double angle = std::atan2(q.x, q.y);
    const double outline = outlineRadius(angle);
    const double rimDistance = outline - d;  // > 0 inside the blade

    const Vec2 stemRoot = kCentre + Vec2{0.0, -kBodyRadius * 0.5};
    const double stemT = clamp01(dot(p - stemRoot, kStemEnd - stemRoot) /
                                 dot(kStemEnd - stemRoot, kStemEnd - stemRoot));
    const double stemDist = distanceToSegment(p, stemRoot, kStemEnd);
    const double stemWidth = mix(kStemWidthTop, kStemWidthEnd, stemT);

    const bool inBlade = rimDistance > 0.0;
    const bool inStem = stemDist < stemWidth && p.y < kCentre.y;
    inside = inBlade || inStem;

    // Colour continues smoothly past the outline (as rim colour) so mip-maps get no dark fringe.
    const double towardRim = clamp01(d / outline);
    const double mottle = mottleNoise(p, 37);
    const double redness = clamp01(smoothstep(0.35, 0.95, towardRim) * 0.85 + (mottle - 0.5) * 0.7);
    Rgb albedo = mix(kGold, kScarlet, redness);

    double veinDistance = 0.0, veinHalfWidth = 0.0;
    nearestVein(q, veinDistance, veinHalfWidth);
    const double vein = dome(veinDistance / (veinHalfWidth + 1.2 * kTexel));
    const double puff =
        smoothstep(0.0, 0.035, veinDistance - veinHalfWidth);  // blade bulges between veins
    const double edge = smoothstep(0.0, kEdgeFalloff, rimDistance);
    double height = (0.40 + 0.18 * puff + 0.05 * mottle) * edge + 0.22 * vein * edge;
    double specular = (0.38 + 0.25 * puff) * edge + 0.35 * vein;

    albedo = mix(albedo, kVeinCream, 0.8 * vein * edge);
    albedo =
        albedo * (0.62 + 0.55 * height);  // brighter where higher: the viewer bumps by luminance

    if (inStem && !inBlade) {
        const double round = dome(stemDist / stemWidth);
        albedo = kStemBrown * (0.75 + 0.4 * round);
        height = 0.25 + 0.2 * round;
        specular = 0.25;
    }
    if (!inside) {
        height = 0.0;
        specular = 0.0;
    }
    return {height, albedo, specular};
}

}  // namespace leaf

struct Set2Images {
    Image colour{4}, ambient{3}, specular{3};  // grey in three channels, as set 1
};

Set2Images makeSet2()
{
    const SampledSet set = sampleSurface(leaf::surfaceAt);
    const Field ambient = ambientFromHeight(set.height, 1.0);
    Set2Images out;
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            const double cover = set.coverage.wrapped(x, row);
            // Outside the leaf the surface is absent, so nothing there is occluded.
            const double ao = mix(1.0, ambient.wrapped(x, row), cover);
            const Rgb c =
                set.albedo[static_cast<std::size_t>(row) * kSize + x] * (0.75 + 0.25 * ao);
            std::uint8_t* rgba = out.colour.at(x, row);
            rgba[0] = toByte(c.r);
            rgba[1] = toByte(c.g);
            rgba[2] = toByte(c.b);
            rgba[3] = toByte(cover);

            std::uint8_t* a = out.ambient.at(x, row);
            a[0] = a[1] = a[2] = toByte(ao);

            std::uint8_t* sp = out.specular.at(x, row);
            sp[0] = sp[1] = sp[2] = toByte(set.specular.wrapped(x, row) * (0.5 + 0.5 * ao));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_images <output-folder> [<icon-folder>]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ignored;
    std::filesystem::create_directories(folder,
                                        ignored);  // a failure shows up as a failed write below

    const Set1Images set1 = makeSet1();
    const Set2Images set2 = makeSet2();

    struct Output {
        const char* name;
        const Image& image;
        bool jpeg;
    };
    const Output outputs[] = {
        {"image_icon1.jpg", set1.colour, true},
        {"image_icon1_ambient.png", set1.ambient, false},
        {"image_icon1_specular.png", set1.specular, false},
        {"image_icon1_normals.png", set1.normals, false},
        {"image_icon2_w_transparency.png", set2.colour, false},
        {"image_icon2_w_transparency_ambient.png", set2.ambient, false},
        {"image_icon2_w_transparency_specular.png", set2.specular, false},
    };
    for (const Output& output : outputs) {
        const std::string path = (folder / output.name).string();
        const bool written =
            output.jpeg ? writeJpg(path, output.image) : writePng(path, output.image);
        if (!written) {
            std::cerr << "make_images: cannot write " << path << "\n";
            return 1;
        }
    }
    if (argc == 3) {
        std::filesystem::create_directories(argv[2], ignored);
        if (!writeAppIcons(argv[2])) {
            std::cerr << "make_images: cannot write the icons into " << argv[2] << "\n";
            return 1;
        }
    }
    return 0;
}
