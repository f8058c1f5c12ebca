// The breakdown of a pixel against the pixel the driver drew: for every rendering type on
// each mesh and every type of light 0, the lesson's terms on the CPU give the colour to
// within 2 of 255 in every channel, on the spot's rims and on normal-mapped texels too.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "lighting/breakdown.h"

namespace {

constexpr double clockReading = 1.2;

struct PickState {
    const char* name;
    int renderingType;
    int meshToggle;  // a new mesh is a row with its own number
    int selectedLightType;
    int materialToggle;
    Vec3 cameraPosition;  // where the camera starts when it is (0, 0, 5)
    int lightOff;         // a light switched off in the panel, or -1
};

const Vec3 start = {0, 0, 5};
const Vec3 close = {0.2f, 0.1f, 1.6f};  // up to instance 0, its maps magnified

// clang-format off
const PickState pickStates[] = {
    // name             type mesh light 0 material camera off
    {"quad_type01",     1,   0,   5,      0,       start, -1},
    {"quad_type02",     2,   0,   5,      0,       start, -1},
    {"quad_type03",     3,   0,   5,      0,       start, -1},
    {"quad_type04",     4,   0,   5,      0,       start, -1},
    {"quad_type05",     5,   0,   5,      0,       start, -1},
    {"quad_type06",     6,   0,   5,      0,       start, -1},
    {"quad_type07",     7,   0,   5,      0,       start, -1},
    {"quad_type08",     8,   0,   5,      0,       start, -1},
    {"quad_type09",     9,   0,   5,      0,       start, -1},
    {"quad_type10",     10,  0,   5,      0,       start, -1},
    {"quad_type11",     11,  0,   5,      0,       start, -1},
    {"quad_type12",     12,  0,   5,      0,       start, -1},
    {"cube_type01",     1,   1,   5,      0,       start, -1},
    {"cube_type02",     2,   1,   5,      0,       start, -1},
    {"cube_type03",     3,   1,   5,      0,       start, -1},
    {"cube_type04",     4,   1,   5,      0,       start, -1},
    {"cube_type05",     5,   1,   5,      0,       start, -1},
    {"cube_type06",     6,   1,   5,      0,       start, -1},
    {"cube_type07",     7,   1,   5,      0,       start, -1},
    {"cube_type08",     8,   1,   5,      0,       start, -1},
    {"cube_type09",     9,   1,   5,      0,       start, -1},
    {"cube_type10",     10,  1,   5,      0,       start, -1},
    {"cube_type11",     11,  1,   5,      0,       start, -1},
    {"cube_type12",     12,  1,   5,      0,       start, -1},
    {"sphere_type01",   1,   2,   5,      0,       start, -1},
    {"sphere_type02",   2,   2,   5,      0,       start, -1},
    {"sphere_type03",   3,   2,   5,      0,       start, -1},
    {"sphere_type04",   4,   2,   5,      0,       start, -1},
    {"sphere_type05",   5,   2,   5,      0,       start, -1},
    {"sphere_type06",   6,   2,   5,      0,       start, -1},
    {"sphere_type07",   7,   2,   5,      0,       start, -1},
    {"sphere_type08",   8,   2,   5,      0,       start, -1},
    {"sphere_type09",   9,   2,   5,      0,       start, -1},
    {"sphere_type10",   10,  2,   5,      0,       start, -1},
    {"sphere_type11",   11,  2,   5,      0,       start, -1},
    {"sphere_type12",   12,  2,   5,      0,       start, -1},
    {"sphere_light3",   8,   2,   3,      0,       start, -1},
    {"close_sphere12",  12,  2,   5,      0,       close, -1},
    {"cube_light0",     7,   1,   0,      0,       start, -1},
    {"cube_light1",     7,   1,   1,      0,       start, -1},
    {"cube_light2",     7,   1,   2,      0,       start, -1},
    {"cube_light3",     7,   1,   3,      0,       start, -1},
    {"cube_light4",     7,   1,   4,      0,       start, -1},
    {"quad_light3",     8,   0,   3,      0,       start, -1},
    {"quad_light4",     8,   0,   4,      0,       start, -1},
    {"cube_table",      7,   1,   5,      1,       start, -1},
    {"cube_light1_off", 7,   1,   5,      0,       start, 1},
    {"cube_light6_off", 12,  1,   5,      0,       start, 6},
    {"close_type10",    10,  1,   5,      0,       close, -1},
    {"close_type11",    11,  1,   5,      0,       close, -1},
    {"close_type12",    12,  1,   5,      0,       close, -1},
    {"close_quad12",    12,  0,   5,      0,       close, -1},
};
// clang-format on

void PrintTo(const PickState& s, std::ostream* out) { *out << s.name; }

std::string text(const std::array<int, 3>& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ")";
}

class BreakdownTest : public OffscreenSceneTest, public testing::WithParamInterface<PickState> {
protected:
    static void SetUpTestSuite()
    {
        OffscreenSceneTest::SetUpTestSuite();
        readMapImages(unitTextures(textures), maps);
    }

    // The frame as the state draws it, and what the breakdown reads of it.
    FrameFacts draw(const PickState& s)
    {
        pinClock(clockReading);
        controls = startControls();
        controls.renderingType = s.renderingType;
        controls.meshToggle = s.meshToggle;
        controls.selectedLightType = s.selectedLightType;
        controls.materialToggle = s.materialToggle;
        camera.position = s.cameraPosition;
        if (s.lightOff >= 0)
            scene.lightControls.on[s.lightOff] = false;
        readyChosenMesh(meshes, scene, frameSettings(controls));
        renderFrame(scene, frameSettings(controls));
        pixels.assign(size_t(width) * height * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return frameFacts(scene, frameSettings(controls), camera, static_cast<float>(clockReading),
                          movingLightPosition(clockReading, clockReading), width, height);
    }

    std::array<int, 3> drawn(int x, int y) const
    {
        const unsigned char* p = &pixels[3 * (size_t(y) * width + x)];
        return {p[0], p[1], p[2]};
    }

    static MapImages maps;
    std::vector<unsigned char> pixels;
};

MapImages BreakdownTest::maps;

// A pixel whose neighbours two pixels away pick the same thing: clear of the edges, where
// the rasteriser's rounding decides which side covers it.
bool clearOfEdges(const FrameFacts& f, const Pick& p, int x, int y)
{
    for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
        const Pick n = pickPixel(f.frame, x + dx, y + dy);
        if (n.hit != p.hit || n.object != p.object || n.markerLight != p.markerLight)
            return false;
    }
    return true;
}

// Every probe within the breakdown's own bound, and all but one in a hundred of the texels
// within 2 of 255 as well: the CPU's filter rounds otherwise than the driver's only where a
// map's contrast is steep.
TEST_P(BreakdownTest, TheLessonsTermsGiveTheDrawnPixel)
{
    const PickState& s = GetParam();
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool readsMaps = s.renderingType == 2 || s.renderingType == 3 || s.renderingType >= 9;
    if (readsMaps && renderer.find("softpipe") != std::string::npos)
        GTEST_SKIP() << "softpipe chooses its mip levels in its own way; the CPU's sampler "
                        "follows llvmpipe's";
    const FrameFacts facts = draw(s);
    int probes = 0, lit = 0, rims = 0, turned = 0, mapped = 0, offBy3 = 0, off = 0;
    std::ostringstream first;
    for (int y = 5; y < height; y += 10)
        for (int x = 5; x < width; x += 10) {
            const Breakdown b = breakDownPixel(facts, maps, x, y);
            if (!clearOfEdges(facts, b.pick, x, y))
                continue;
            ++probes;
            lit += b.kind == PixelKind::lit;
            if (b.kind == PixelKind::lit) {
                if (s.lightOff >= 0) {
                    EXPECT_FALSE(b.shining[s.lightOff]);
                    EXPECT_EQ(dot(b.rows[s.lightOff].diffuseRgb, {1, 1, 1}), 0.0f);
                }
                for (const LightRow& row : b.rows)
                    rims += row.cone > 0.0f && row.cone < 1.0f;
                turned += dot(b.surface.normal, b.surface.geometric) < 0.999f;
            }
            const auto lesson = colourBytes(b.colour), got = drawn(x, y);
            const int bound = agreementBound(b);
            mapped += bound > 2;
            offBy3 += !drawnAgrees(lesson, got, 2);
            if (!drawnAgrees(lesson, got, bound) && off++ < 5)
                first << "\n  at (" << x << ", " << y << ") object " << b.pick.object << ": drawn "
                      << text(got) << ", the terms give " << text(lesson);
        }
    EXPECT_EQ(off, 0) << "of " << probes << " pixels" << first.str();
    EXPECT_LE(offBy3 * 100, mapped) << offBy3 << " of " << mapped << " texels off by 3 or 4";
    EXPECT_GT(probes, 1000);
    if (s.renderingType >= 4) {
        EXPECT_GT(lit, 40);
    }
    if (s.selectedLightType == 5 && s.renderingType >= 4 && s.renderingType != 6) {
        EXPECT_GT(rims, 5) << "the soft spots' rims";
    }
    if (s.renderingType >= 10) {
        EXPECT_GT(turned, 30) << "normal-mapped texels";
    }
}

// An edited pair that halves type 7's colour draws something else than the lesson: at every
// lit pixel bright enough to halve visibly the breakdown tells them apart, and the lesson's
// own colour is still what its terms give.
TEST_F(BreakdownTest, AnEditThatDrawsOtherwiseIsToldApart)
{
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const std::string lesson = readFile(assets + "/Quorvalight_Multiple_Lights_Shader.fs");
    const std::string line = "// Type 7: Phong, all three terms.\n";
    const size_t at = lesson.find(line);
    ASSERT_NE(at, std::string::npos);
    const size_t colourEnd = lesson.find(";\n", at + line.size());
    std::string edited = lesson;
    edited.insert(colourEnd, " * 0.5");
    const GLuint edit = buildEditedPair(edited);
    scene.programId = edit;
    const FrameFacts facts = draw({"edited", 7, 1, 5, 0, start, -1});
    scene.programId = program;
    glDeleteProgram(edit);

    int bright = 0, toldApart = 0;
    for (int y = 5; y < height; y += 10)
        for (int x = 5; x < width; x += 10) {
            const Breakdown b = breakDownPixel(facts, maps, x, y);
            const auto lessonColour = colourBytes(b.colour);
            if (b.kind != PixelKind::lit || !clearOfEdges(facts, b.pick, x, y) ||
                std::max({lessonColour[0], lessonColour[1], lessonColour[2]}) < 20)
                continue;
            ++bright;
            toldApart += !drawnAgrees(lessonColour, drawn(x, y), agreementBound(b));
        }
    EXPECT_GT(bright, 500);
    EXPECT_EQ(toldApart, bright);
}

INSTANTIATE_TEST_SUITE_P(States, BreakdownTest, testing::ValuesIn(pickStates),
                         [](const testing::TestParamInfo<PickState>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
