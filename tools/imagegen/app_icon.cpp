// Draws the program's icon for the desktop menu: a lit sphere and the cube that marks its light,
// on a rounded tile in the viewer's first background colour, at each size the menu asks for.
#include "app_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace {

constexpr int kSuperSamples = 4;  // per axis: antialiased edges at 48 pixels too

struct Colour {
    double r, g, b;
};
Colour operator*(Colour c, double s) { return {c.r * s, c.g * s, c.b * s}; }
Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

struct Direction {
    double x, y, z;
};
Direction unit(Direction d)
{
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / len, d.y / len, d.z / len};
}
double dot(Direction a, Direction b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Signed distance to a rounded square centred in the unit tile (negative inside).
double roundedSquare(double x, double y, double halfSide, double radius)
{
    const double qx = std::max(std::abs(x - 0.5) - halfSide + radius, 0.0);
    const double qy = std::max(std::abs(y - 0.5) - halfSide + radius, 0.0);
    return std::sqrt(qx * qx + qy * qy) - radius;
}

// One sample of the icon at (x, y), both 0 to 1 with y downward; alpha 0 outside the tile.
struct Sample {
    Colour colour;
    double alpha;
};

Sample iconAt(double x, double y)
{
    if (roundedSquare(x, y, 0.46, 0.16) > 0.0)
        return {{0.0, 0.0, 0.0}, 0.0};

    // The viewer's first clear colour, darker toward the bottom.
    Colour colour = Colour{0.2, 0.3, 0.3} * (1.05 - 0.45 * y);

    const Colour lightColour{1.0, 0.86, 0.62};
    const double markerX = 0.26, markerY = 0.27, markerHalf = 0.075;
    // The light's glow on the tile.
    const double glow = std::hypot(x - markerX, y - markerY);
    colour = colour + lightColour * (0.35 * std::exp(-glow * glow / 0.02));

    // The sphere's shadow on the floor, cast away from the light.
    const double shadow = std::hypot((x - 0.64) / 0.30, (y - 0.84) / 0.08);
    colour = colour * (1.0 - 0.55 * clamp01(1.2 - shadow));

    const double cx = 0.58, cy = 0.58, radius = 0.26;
    const double dx = (x - cx) / radius, dy = (cy - y) / radius;
    if (dx * dx + dy * dy < 1.0) {
        const Direction normal{dx, dy, std::sqrt(1.0 - dx * dx - dy * dy)};
        const Direction toLight = unit({-0.62, 0.58, 0.53});
        const Direction toFill = unit({0.9, -0.25, 0.35});
        const Direction halfway = unit({toLight.x, toLight.y, toLight.z + 1.0});
        const Colour albedo{0.86, 0.74, 0.52};
        const double diffuse = std::max(dot(normal, toLight), 0.0);
        const double fill = std::max(dot(normal, toFill), 0.0);
        const double specular = std::pow(std::max(dot(normal, halfway), 0.0), 48.0);
        colour = albedo * (Colour{0.10, 0.13, 0.14} + lightColour * (0.95 * diffuse) +
                           Colour{0.25, 0.42, 0.65} * (0.45 * fill)) +
                 lightColour * (0.9 * specular);
    }

    // The light's marker: an unlit cube seen on edge, drawn as a square in the light's colour.
    if (std::abs(x - markerX) < markerHalf && std::abs(y - markerY) < markerHalf)
        colour = lightColour;

    return {colour, 1.0};
}

// Supersampled RGBA; the colour is averaged over covered samples so edges keep their hue.
std::vector<std::uint8_t> drawIcon(int size)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            Colour sum{0.0, 0.0, 0.0};
            double covered = 0.0;
            for (int sy = 0; sy < kSuperSamples; ++sy) {
                for (int sx = 0; sx < kSuperSamples; ++sx) {
                    const double x = (col + (sx + 0.5) / kSuperSamples) / size;
                    const double y = (row + (sy + 0.5) / kSuperSamples) / size;
                    const Sample s = iconAt(x, y);
                    sum = sum + s.colour * s.alpha;
                    covered += s.alpha;
                }
            }
            const Colour c = covered > 0.0 ? sum * (1.0 / covered) : Colour{0.0, 0.0, 0.0};
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * size + col) * 4];
            const double channels[] = {c.r, c.g, c.b, covered / (kSuperSamples * kSuperSamples)};
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(std::lround(clamp01(channels[i]) * 255.0));
        }
    }
    return pixels;
}

}  // namespace

bool writeAppIcons(const std::filesystem::path& folder)
{
    for (int size : {48, 128, 256}) {
        const std::vector<std::uint8_t> pixels = drawIcon(size);
        const std::string name = "quorvalight_" + std::to_string(size) + ".png";
        const std::string path = (folder / name).string();
        if (stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) == 0)
            return false;
    }
    return true;
}
