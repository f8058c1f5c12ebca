// Frames drawn by the real start-up and frame pass at a pinned clock and read back from
// an offscreen 800 x 600 target: held against the committed PNG references in
// tests/references/, told apart from one another, and probed at pixels whose colour is
// worked out on the CPU from the meshes, the matrices and the shading formulas, so that
// the references themselves are known to be right.
//
// QUORVALIGHT_TEST_UPDATE_REFERENCES=1 rewrites the references instead of comparing
// (tools/update-references.sh); nothing else writes them.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gl/scene_fixture.h"
#include "gpu/shader.h"
#include "gpu/sphere.h"
#include "lighting/materials.h"
#include "lighting/terms.h"
#include "reference_tolerance.h"

namespace {

namespace fs = std::filesystem;

// The references are stored at this size, and the matching test asserts both dimensions, so a
// change here means regenerating them. The CPU rasteriser maps clip space to pixels with the same
// two numbers.
constexpr int width = 800;
constexpr int height = 600;
// The fixture pins the frame's clock to this value, and the probes pass it to drawnCopies and
// frameLights. If the two readings differed, the rotated copies and the moving light would sit
// elsewhere on the CPU than in the frame.
constexpr double referenceClock = 1.2;

using reference_tolerance::largestChannelOff;
using reference_tolerance::mostPixelsOff;

// One choice of controls to draw with. In the reference table the name serves as both the PNG's
// base name and the test's parameter name, so it has to be unique and made of letters, digits and
// underscores. States built inside the other tests leave it empty.
struct FrameState {
    const char* name;
    int renderingType;
    int meshToggle;
    int materialToggle;
    int backgroundIndex;
    bool wireframeHeld;
    int selectedLightType;
};

// clang-format off
const FrameState referenceStates[] = {
    // name               type mesh material theme wireframe light 0
    {"cube_type01",       1,   1,   0,       0,    false,    5},
    {"cube_type02",       2,   1,   0,       0,    false,    5},
    {"cube_type03",       3,   1,   0,       0,    false,    5},
    {"cube_type04",       4,   1,   0,       0,    false,    5},
    {"cube_type05",       5,   1,   0,       0,    false,    5},
    {"cube_type06",       6,   1,   0,       0,    false,    5},
    {"cube_type07",       7,   1,   0,       0,    false,    5},
    {"cube_type08",       8,   1,   0,       0,    false,    5},
    {"cube_type09",       9,   1,   0,       0,    false,    5},
    {"cube_type10",       10,  1,   0,       0,    false,    5},
    {"cube_type11",       11,  1,   0,       0,    false,    5},
    {"cube_type12",       12,  1,   0,       0,    false,    5},
    {"quad_type01",       1,   0,   0,       0,    false,    5},
    {"quad_type10",       10,  0,   0,       0,    false,    5},
    {"table_type07",      7,   1,   1,       0,    false,    5},
    {"theme1_type12",     12,  1,   0,       1,    false,    5},
    {"wireframe_type07",  7,   1,   0,       0,    true,     5},
    {"hardspot_type05",   5,   1,   0,       0,    false,    3},
    {"sphere_type01",     1,   2,   0,       0,    false,    5},
    {"sphere_type06",     6,   2,   0,       0,    false,    5},
    {"sphere_type07",     7,   2,   0,       0,    false,    5},
    {"sphere_type08",     8,   2,   0,       0,    false,    5},
    {"sphere_type12",     12,  2,   0,       0,    false,    5},
};
// clang-format on

void PrintTo(const FrameState& state, std::ostream* out) { *out << state.name; }

// RGB rows bottom-up, as GL reads them back.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // Row 0 is the bottom of the picture. In an 800 x 600 image, at(0, 599) is the top-left pixel,
    // at byte 3 * 599 * 800 = 1437600. There is no bounds check.
    const unsigned char* at(int x, int y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

// A framebuffer that stays bound from construction to destruction, so whatever draws in between
// lands in it at a fixed size, whatever the window's size. Both ends make GL calls and need the
// context current.
class OffscreenTarget {
public:
    OffscreenTarget()
    {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        // Without a depth attachment the depth test would have no effect, and overlapping copies
        // would show in drawing order rather than by distance.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  buffers_[1]);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The viewport is context state and does not follow the framebuffer binding, so it is set
        // to the target's size here.
        glViewport(0, 0, width, height);
    }
    ~OffscreenTarget()
    {
        // Bind the default framebuffer again before the names are deleted, so that nothing drawn
        // later refers to this target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(2, buffers_);
        // Polygon mode belongs to the context, not to the framebuffer, so a wireframe frame could
        // otherwise carry over into later drawing.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    bool complete() const { return complete_; }

    Image read() const
    {
        Image image{width, height, std::vector<unsigned char>(size_t(width) * height * 3)};
        // Rows are packed without padding, as Image::at expects. At width 800 a row is 2400 bytes
        // and fits the default alignment of 4 anyway, but a width of 801 would give 2403 bytes and
        // a padding byte per row.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        // Back to GL's default, so that other readers of pixels see the usual state.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        return image;
    }

private:
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
    bool complete_ = false;
};

class FrameTest : public SceneTest {
protected:
    void SetUp() override
    {
        // The order matters: the target's constructor issues GL calls, so the base fixture sets up
        // first, and TearDown releases the target before the base fixture goes down.
        SceneTest::SetUp();
        pinClock(referenceClock);
        target = std::make_unique<OffscreenTarget>();
        ASSERT_TRUE(target->complete());
    }
    void TearDown() override
    {
        target.reset();
        SceneTest::TearDown();
    }

    Image render(const FrameState& s)
    {
        controls = startControls();
        controls.renderingType = s.renderingType;
        controls.meshToggle = s.meshToggle;
        controls.materialToggle = s.materialToggle;
        controls.backgroundIndex = s.backgroundIndex;
        controls.wireframeHeld = s.wireframeHeld;
        controls.selectedLightType = s.selectedLightType;
        const FrameSettings settings = frameSettings(controls);
        readyChosenMesh(meshes, scene, settings);
        renderFrame(scene, settings);
        return target->read();
    }

    std::unique_ptr<OffscreenTarget> target;
};

struct Difference {
    int largest = 0;    // largest channel difference
    int pixelsOff = 0;  // pixels with any channel different
};

// Expects images of equal size, since it indexes b by a's length; the matching test asserts the
// dimensions first. Pixels (10, 20, 30) and (10, 23, 29) differ by 3 at most and count as one
// pixel off, not two.
Difference compareImages(const Image& a, const Image& b)
{
    Difference d;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        int off = 0;
        for (size_t c = 0; c < 3; ++c)
            off = std::max(off, std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c])));
        d.largest = std::max(d.largest, off);
        d.pixelsOff += off > 0;
    }
    return d;
}

// Counts pixels, not channels, and the threshold itself still passes: with a threshold of 2, a
// channel off by 2 does not count and one off by 3 does.
int pixelsOffByMoreThan(const Image& a, const Image& b, int threshold)
{
    int count = 0;
    for (size_t p = 0; p < a.rgb.size(); p += 3) {
        bool off = false;
        for (size_t c = 0; c < 3; ++c)
            off |= std::abs(int(a.rgb[p + c]) - int(b.rgb[p + c])) > threshold;
        count += off;
    }
    return count;
}

// Red where a channel is off by more than the tolerance, yellow where it is off at all,
// elsewhere the reference dimmed to a quarter.
Image differenceImage(const Image& actual, const Image& reference)
{
    Image out = reference;
    for (size_t p = 0; p < out.rgb.size(); p += 3) {
        int off = 0;
        for (size_t c = 0; c < 3; ++c)
            off = std::max(off, std::abs(int(actual.rgb[p + c]) - int(reference.rgb[p + c])));
        const unsigned char* r = &reference.rgb[p];
        // The weights 3, 6 and 1 add up to 10, so dividing by 40 gives a quarter of the
        // brightness. White becomes 2550 / 40 = 63, dark enough for the red and yellow marks to
        // stand out.
        unsigned char grey = static_cast<unsigned char>((r[0] * 3 + r[1] * 6 + r[2]) / 40);
        unsigned char colour[3] = {grey, grey, grey};
        if (off > largestChannelOff)
            colour[0] = 255, colour[1] = 0, colour[2] = 0;
        else if (off > 0)
            colour[0] = 255, colour[1] = 255, colour[2] = 0;
        std::copy(colour, colour + 3, &out.rgb[p]);
    }
    return out;
}

// PNG files hold rows top-down; the decoder and encoder flip to and from GL's order.
bool writePng(const fs::path& path, const Image& image)
{
    // The failure directory need not exist yet. Directories already there are left as they are,
    // and a failure to create one throws.
    fs::create_directories(path.parent_path());
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                          image.width * 3) != 0;
}

bool readPng(const fs::path& path, Image& image)
{
    // On, as the texture loading leaves it for the rest of the run anyway.
    stbi_set_flip_vertically_on_load(1);
    int w = 0, h = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so the buffer matches
    // Image's layout; the channels variable receives the file's own count and is not used. On
    // failure the image is left untouched.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!pixels)
        return false;
    image.width = w;
    image.height = h;
    image.rgb.assign(pixels, pixels + size_t(w) * h * 3);
    stbi_image_free(pixels);
    return true;
}

fs::path referenceDir()
{
    // The references are found beside the assets directory: with assets at /x/assets this gives
    // /x/tests/references, whatever the working directory is.
    return fs::path(QUORVALIGHT_ASSETS_DIR).parent_path() / "tests/references";
}

fs::path failureDir()
{
    // The link names the running test binary on Linux, so the failure images land next to it
    // wherever the tests are started from. On a system without /proc this throws.
    return fs::read_symlink("/proc/self/exe").parent_path() / "reference-failures";
}

bool updatingReferences()
{
    const char* flag = std::getenv("QUORVALIGHT_TEST_UPDATE_REFERENCES");
    // getenv returns null for an unset variable, which has to be ruled out before building the
    // string. Values other than exactly 1, such as "true", leave the tests comparing.
    return flag && std::string(flag) == "1";
}

class ReferenceImageTest : public FrameTest, public testing::WithParamInterface<FrameState> {};

TEST_P(ReferenceImageTest, MatchesTheCommittedReference)
{
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // This check comes before the update branch, so a softpipe run cannot rewrite the references
    // either.
    if (renderer.find("softpipe") != std::string::npos)
        GTEST_SKIP() << "the references hold llvmpipe's frames; softpipe filters textures and "
                        "covers edge pixels in its own way";
    const FrameState& state = GetParam();
    const Image actual = render(state);
    const fs::path referencePath = referenceDir() / (std::string(state.name) + ".png");
    // Update mode returns before any comparison, so such a run passes whenever the file could be
    // written and says nothing about whether the picture is right.
    if (updatingReferences()) {
        ASSERT_TRUE(writePng(referencePath, actual)) << referencePath;
        std::cout << "updated " << referencePath.string() << std::endl;
        return;
    }

    const fs::path actualPath = failureDir() / (std::string(state.name) + ".actual.png");
    const fs::path diffPath = failureDir() / (std::string(state.name) + ".diff.png");
    Image reference;
    // A missing reference is a failure, not a reason to create one. The frame goes to the failure
    // directory, where it can be looked at without becoming the new reference.
    if (!readPng(referencePath, reference)) {
        writePng(actualPath, actual);
        FAIL() << "no reference " << referencePath.string() << "; the frame is in "
               << actualPath.string() << "; tools/update-references.sh makes references";
    }
    // compareImages and differenceImage walk both buffers by one length, so a reference of another
    // size has to stop the test here.
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);

    const Difference d = compareImages(actual, reference);
    // Two separate limits: a few pixels may differ slightly, but one pixel beyond the channel
    // limit fails, and so do too many small differences.
    if (d.largest > largestChannelOff || d.pixelsOff > mostPixelsOff) {
        writePng(actualPath, actual);
        writePng(diffPath, differenceImage(actual, reference));
        ADD_FAILURE() << state.name << ": " << d.pixelsOff << " pixels off (at most "
                      << mostPixelsOff << " allowed), largest channel difference " << d.largest
                      << " (at most " << largestChannelOff << ")\n  actual: " << actualPath.string()
                      << "\n  difference: " << diffPath.string()
                      << "\n  reference: " << referencePath.string();
    }
}

INSTANTIATE_TEST_SUITE_P(States, ReferenceImageTest, testing::ValuesIn(referenceStates),
                         [](const testing::TestParamInfo<FrameState>& info) {
                             return std::string(info.param.name);
                         });

// Each step of the tour, and each type of light 0, must change the picture for real,
// not in a few stray pixels.
TEST_F(FrameTest, EveryRenderingTypeAndEveryLightTypeLooksDifferent)
{
    const int visibly = width * height / 50;  // 2% of the frame
    struct Series {
        const char* what;
        int first;
        std::vector<FrameState> states;
    };
    Series series[2] = {{"rendering type", 1, {}}, {"light 0 type", 0, {}}};
    for (int type = 1; type <= 12; ++type)
        series[0].states.push_back({"", type, 1, 0, 0, false, 5});
    for (int lightType = 0; lightType <= 5; ++lightType)
        series[1].states.push_back({"", 7, 1, 0, 0, false, lightType});

    for (const Series& s : series) {
        std::vector<Image> frames;
        frames.reserve(s.states.size());
        for (const FrameState& state : s.states)
            frames.push_back(render(state));
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b) {
                int off = pixelsOffByMoreThan(frames[a], frames[b], largestChannelOff);
                EXPECT_GT(off, visibly)
                    << s.what << " " << s.first + int(a) << " against " << s.first + int(b);
            }
    }
}

// A one-pixel rasteriser on the CPU: the probes below ask it what covers a pixel centre
// and with which interpolated values, then work out the colour from the formulas.

struct Vec4 {
    float x, y, z, w;
};

// Treats v as a column vector: at(i, j) is row i and column j, so model, view and projection are
// applied in that order by nesting the calls.
Vec4 apply(const Mat4& m, Vec4 v)
{
    Vec4 r;
    float* out[4] = {&r.x, &r.y, &r.z, &r.w};
    for (int i = 0; i < 4; ++i)
        *out[i] = m.at(i, 0) * v.x + m.at(i, 1) * v.y + m.at(i, 2) * v.z + m.at(i, 3) * v.w;
    return r;
}

struct Vertex {
    Vec3 position;
    Vec3 colour;
    float s, t;  // texture coordinate
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;
};

MeshData meshData(int meshToggle)
{
    MeshData mesh;
    if (meshToggle == 2) {
        const auto sphere = std::make_unique<SphereData>();
        makeSphere(*sphere);
        for (int v = 0; v < sphereVertexCount; ++v) {
            const float* f = &sphere->vertices[v * cubeFloatsPerVertex];
            mesh.vertices.push_back({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6], f[7]});
        }
        mesh.indices.assign(sphere->indices, sphere->indices + sphereIndexCount);
    } else if (meshToggle == 1) {
        for (int v = 0; v < 24; ++v) {
            const float* f = &cubeVertices[v * cubeFloatsPerVertex];
            mesh.vertices.push_back({{f[0], f[1], f[2]}, {f[3], f[4], f[5]}, f[6], f[7]});
        }
        mesh.indices.assign(cubeIndices, cubeIndices + cubeIndexCount);
    } else {
        for (int v = 0; v < 4; ++v) {
            const float* p = &quadPositions[3 * v];
            const float* c = &quadColors[3 * v];
            const float* st = &quadTexCoords[2 * v];
            mesh.vertices.push_back({{p[0], p[1], p[2]}, {c[0], c[1], c[2]}, st[0], st[1]});
        }
        mesh.indices.assign(quadIndices, quadIndices + quadIndexCount);
    }
    return mesh;
}

// One drawn copy of a mesh; instance -1 is a light marker.
struct Placed {
    Mat4 model;
    int meshToggle;
    int instance;
};

// What the frame pass draws for a state at a clock reading, in its own order.
std::vector<Placed> drawnCopies(const FrameResources& scene, const ControlState& c, double clock)
{
    std::vector<Placed> drawn;
    drawn.reserve(16);
    for (int i = 0; i < 10; ++i)
        drawn.push_back({instanceModel(i, static_cast<float>(clock)), c.meshToggle, i});
    if (c.renderingType > 3 && c.renderingType < 12)
        drawn.push_back({translate(movingLightPosition(clock, clock), identity), 1, -1});
    if (c.renderingType == 12)
        for (const Mat4& m : scene.lightMarkerModels)
            drawn.push_back({m, 1, -1});
    return drawn;
}

struct SurfacePoint {
    bool hit = false;
    int instance = 0;
    Vec3 colour{};
    Vec3 world{};
    float s = 0, t = 0;
    // Starts beyond the far plane's depth of 1, so the first triangle that covers the pixel is
    // accepted.
    float depth = 2;   // window depth in -1 to 1; the nearest triangle wins
    float margin = 0;  // pixels from the pixel centre to the nearest edge of its triangle
};

// The nearest front-facing triangle under the centre of pixel (px, py), with the
// perspective-correct interpolation that the rasteriser applies.
SurfacePoint surfaceAt(const std::vector<Placed>& drawn, const Mat4& view, const Mat4& projection,
                       int px, int py)
{
    static const MeshData meshes[3] = {meshData(0), meshData(1), meshData(2)};
    const float qx = px + 0.5f, qy = py + 0.5f;
    // The ray through the pixel centre in view space, to pass by copies it cannot meet: each
    // mesh lies within the cube's half diagonal of its origin, and the models do not scale.
    const Vec3 ray = normalize({(2 * qx / width - 1) / projection.at(0, 0),
                                (2 * qy / height - 1) / projection.at(1, 1), -1});
    const float bound = 0.87f;
    SurfacePoint best;
    for (const Placed& copy : drawn) {
        const Vec4 o = apply(view, apply(copy.model, {0, 0, 0, 1}));
        const Vec3 centre = {o.x, o.y, o.z};
        const Vec3 offRay = centre - ray * dot(centre, ray);
        if (dot(offRay, offRay) > bound * bound)
            continue;
        const MeshData& mesh = meshes[copy.meshToggle];
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            Vec3 world[3], colour[3];
            float w[3], sx[3], sy[3], sz[3], ts[3], tt[3];
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = mesh.vertices[mesh.indices[t + k]];
                Vec4 p = apply(copy.model, {v.position.x, v.position.y, v.position.z, 1});
                Vec4 clip = apply(projection, apply(view, p));
                world[k] = {p.x, p.y, p.z};
                colour[k] = v.colour;
                ts[k] = v.s;
                tt[k] = v.t;
                w[k] = clip.w;
                sx[k] = (clip.x / clip.w + 1) * 0.5f * width;
                sy[k] = (clip.y / clip.w + 1) * 0.5f * height;
                sz[k] = clip.z / clip.w;
            }
            // Counter-clockwise on screen is a front face; back faces are culled.
            float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
            if (area <= 0)
                continue;
            float l[3];
            l[0] = ((sx[1] - qx) * (sy[2] - qy) - (sx[2] - qx) * (sy[1] - qy)) / area;
            l[1] = ((sx[2] - qx) * (sy[0] - qy) - (sx[0] - qx) * (sy[2] - qy)) / area;
            l[2] = 1 - l[0] - l[1];
            if (l[0] < 0 || l[1] < 0 || l[2] < 0)
                continue;
            float depth = l[0] * sz[0] + l[1] * sz[1] + l[2] * sz[2];
            if (depth >= best.depth || depth < -1)
                continue;
            float b[3], sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += b[k] = l[k] / w[k];
            SurfacePoint s;
            s.hit = true;
            s.instance = copy.instance;
            s.depth = depth;
            s.margin = 1e9f;
            for (int k = 0; k < 3; ++k) {
                s.colour = s.colour + colour[k] * (b[k] / sum);
                s.world = s.world + world[k] * (b[k] / sum);
                s.s += ts[k] * (b[k] / sum);
                s.t += tt[k] * (b[k] / sum);
                int i = (k + 1) % 3, j = (k + 2) % 3;
                float edge = std::hypot(sx[j] - sx[i], sy[j] - sy[i]);
                s.margin = std::min(s.margin, l[k] * area / edge);
            }
            best = s;
        }
    }
    return best;
}

// All seven lights as the shader should have them during this frame's objects, made
// from the start values and the theme table rather than read back from the upload.
std::array<Light, 7> frameLights(int selectedLightType, int backgroundIndex, double clock,
                                 const Camera& cam)
{
    const Vec3 p = movingLightPosition(clock, clock);
    const Vec3 white = {1, 1, 1};
    // Cosines shrink as angles grow, so the inner cone has the larger value: about 0.976 against
    // 0.954 for the outer one. ambientTerm relies on that order for its fade.
    const float cutOff = static_cast<float>(std::cos(double(radians(12.5f))));
    const float outerCutOff = static_cast<float>(std::cos(double(radians(17.5f))));
    std::array<Light, 7> lights;
    Light& l0 = lights[0];
    l0.type = selectedLightType;
    l0.position = p;
    // The x and z parts lead from the light back to the vertical axis, so the cone turns as the
    // light moves. The vector is not of unit length; ambientTerm normalises it.
    l0.direction = {0 - p.x, -movingLightHeight, 0 - p.z};
    l0.ambient = l0.diffuse = l0.specular = white;
    l0.atn_cnst = 1.0f;
    l0.atn_lin = 0.09f;
    l0.atn_quad = 0.032f;
    l0.cutOff = cutOff;
    l0.outerCutOff = outerCutOff;
    SceneLights start;
    buildSceneLights(start);
    // Fills the slots after light 0, so the start values may number six at most.
    std::copy(start.begin(), start.end(), lights.begin() + 1);
    // Lights 2 to 5 take the theme's colours 0 to 3, with a tenth of the colour as ambient. Their
    // types, positions and attenuation stay at the start values.
    for (int n = 2; n <= 5; ++n) {
        const Vec3 c = lightColorThemes[backgroundIndex][n - 2];
        lights[n].ambient = c * 0.1f;
        lights[n].diffuse = lights[n].specular = c;
    }
    // The last light travels with the camera, so cam has to be the one the frame was drawn with.
    lights[6].position = cam.position;
    lights[6].direction = cam.front;
    return lights;
}

// One light's ambient term as the shader's lightSurface adds it.
Vec3 ambientTerm(const Light& l, Vec3 at, Vec3 materialAmbient)
{
    return mul(l.ambient, materialAmbient) * reaching(l, at, toLight(l, at));
}

std::array<int, 3> toBytes(Vec3 c)
{
    // Clamps before scaling and rounds to the nearest byte, so 0.5 becomes 128. The driver may
    // round a borderline value the other way, which is why the probes allow a difference of 1.
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.x), byte(c.y), byte(c.z)};
}

std::array<int, 3> pixelOf(const Image& image, int x, int y)
{
    const unsigned char* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

std::string text(const std::array<int, 3>& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ")";
}

// Probe points on a coarse grid, kept clear of triangle edges, where rounding at the
// edge could let either side win.
constexpr int probeStep = 20;
// In pixels, compared with SurfacePoint::margin.
constexpr float probeMargin = 2;

TEST_F(FrameTest, BackgroundPixelsHoldTheThemesClearColour)
{
    for (int theme = 0; theme < 5; ++theme) {
        const Image frame = render({"", 1, 1, 0, theme, false, 5});
        // Has to follow render(), which leaves the drawn state in controls.
        const auto drawn = drawnCopies(scene, controls, referenceClock);
        const Mat4 view = viewMatrix(camera), projection = projectionMatrix(camera);
        const float* bg = backgroundColors[theme];
        const auto expected = toBytes({bg[0], bg[1], bg[2]});
        int probes = 0;
        for (int y = probeStep / 2; y < height; y += probeStep)
            for (int x = probeStep / 2; x < width; x += probeStep) {
                // An empty pixel has no triangle and so no margin to test. Looking 2 pixels to
                // each side as well keeps the probe away from silhouettes.
                bool empty = true;
                for (auto [dx, dy] : {std::pair{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}})
                    empty &= !surfaceAt(drawn, view, projection, x + dx, y + dy).hit;
                if (!empty)
                    continue;
                ++probes;
                EXPECT_TRUE(near(pixelOf(frame, x, y), expected, 1))
                    << "theme " << theme << " at (" << x << ", " << y
                    << "): " << text(pixelOf(frame, x, y)) << ", expected " << text(expected);
            }
        // The top-left corner is empty in this pose; most of the frame is background.
        EXPECT_FALSE(surfaceAt(drawn, view, projection, 0, height - 1).hit);
        EXPECT_TRUE(near(pixelOf(frame, 0, height - 1), expected, 1)) << "theme " << theme;
        // Guards against a test that passes because nothing was probed: the grid has 40 x 30 =
        // 1200 points, and over 300 of them must be background.
        EXPECT_GT(probes, 300) << "theme " << theme;
    }
}

TEST_F(FrameTest, UnlitPixelsAreTheInterpolatedVertexColours)
{
    for (int mesh : {0, 1, 2}) {
        const Image frame = render({"", 1, mesh, 0, 0, false, 5});
        const auto drawn = drawnCopies(scene, controls, referenceClock);
        const Mat4 view = viewMatrix(camera), projection = projectionMatrix(camera);
        int probes = 0;
        for (int y = probeStep / 2; y < height; y += probeStep)
            for (int x = probeStep / 2; x < width; x += probeStep) {
                SurfacePoint s = surfaceAt(drawn, view, projection, x, y);
                if (!s.hit)
                    continue;
                // The sphere's triangles are a few pixels across and its colours run on across
                // their edges: there a probe keeps clear of the outline instead.
                if (mesh == 2) {
                    bool inside = true;
                    for (auto [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
                        const SurfacePoint n = surfaceAt(drawn, view, projection, x + dx, y + dy);
                        inside &= n.hit && n.instance == s.instance;
                    }
                    if (!inside)
                        continue;
                } else if (s.margin < probeMargin) {
                    continue;
                }
                ++probes;
                const auto expected = toBytes(s.colour);
                EXPECT_TRUE(near(pixelOf(frame, x, y), expected, 1))
                    << "mesh " << mesh << " instance " << s.instance << " at (" << x << ", " << y
                    << "): " << text(pixelOf(frame, x, y)) << ", expected " << text(expected);
            }
        EXPECT_GT(probes, 25) << "mesh " << mesh;
    }
}

TEST_F(FrameTest, AmbientPixelsAreTheSevenLightsAmbientTermsAndMarkersTheLightsColour)
{
    const Image frame = render({"", 4, 1, 0, 0, false, 5});
    const auto drawn = drawnCopies(scene, controls, referenceClock);
    const Mat4 view = viewMatrix(camera), projection = projectionMatrix(camera);
    const std::array<Light, 7> lights =
        frameLights(controls.selectedLightType, controls.backgroundIndex, referenceClock, camera);
    int objectProbes = 0, inMovingLightsCone = 0, markerProbes = 0;
    for (int y = probeStep / 2; y < height; y += probeStep)
        for (int x = probeStep / 2; x < width; x += probeStep) {
            SurfacePoint s = surfaceAt(drawn, view, projection, x, y);
            if (!s.hit || s.margin < probeMargin)
                continue;
            Vec3 colour = lights[0].diffuse;  // light 0's marker
            if (s.instance >= 0) {
                Vec3 sum = {0, 0, 0};
                for (const Light& l : lights)
                    sum = sum + ambientTerm(l, s.world, fixedMaterial.ambient);
                colour = rollOff(sum);
                ++objectProbes;
                inMovingLightsCone += ambientTerm(lights[0], s.world, fixedMaterial.ambient).x > 0;
            } else {
                ++markerProbes;
            }
            const auto expected = toBytes(colour);
            EXPECT_TRUE(near(pixelOf(frame, x, y), expected, 1))
                << "instance " << s.instance << " at (" << x << ", " << y
                << "): " << text(pixelOf(frame, x, y)) << ", expected " << text(expected);
        }
    EXPECT_GT(objectProbes, 50);
    EXPECT_GT(markerProbes, 10);
    // Both sides of light 0's cone are probed.
    EXPECT_GT(inMovingLightsCone, 5);
    EXPECT_GT(objectProbes - inMovingLightsCone, 5);
}

// A learner's edit does what it reads. The lesson invites changing a type's colour to a
// map's sample; for every map of both sets, the type 7 block is edited the way a learner
// would, and the frame must show that map's own texels where it is magnified (level 0,
// filtered bilinearly), not one texel of it nor another map.

// Level 0 of a map as its texture holds it: bottom row first, repeating in s and t.
struct MapImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> texels;

    float texel(int x, int y, int c) const
    {
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again: at width 4, x = -1 gives 3, the last column.
        x = (x % width + width) % width;
        y = (y % height + height) % height;
        // Channels the file lacks read as 0, as GL does for green and blue of a one-channel
        // texture.
        return c < channels ? texels[(size_t(y) * width + x) * channels + c] : 0.0f;
    }
    // GL_LINEAR at (s, t): the four nearest texel centres, weighted by distance.
    Vec3 bilinear(float s, float t) const
    {
        // Texel centres lie at half-integers, hence the 0.5. At width 4, s = 0.5 gives u = 1.5, an
        // even mix of texels 1 and 2. At s = 0, u is -0.5 and floor gives -1, where a cast would
        // give 0; texel() then wraps it to the far side.
        const float u = s * width - 0.5f, v = t * height - 0.5f;
        const int x = int(std::floor(u)), y = int(std::floor(v));
        const float a = u - x, b = v - y;
        float rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = (1 - a) * (1 - b) * texel(x, y, c) + a * (1 - b) * texel(x + 1, y, c) +
                     (1 - a) * b * texel(x, y + 1, c) + a * b * texel(x + 1, y + 1, c);
        return {rgb[0], rgb[1], rgb[2]};
    }
};

bool loadMap(const std::string& path, MapImage& map)
{
    stbi_set_flip_vertically_on_load(1);
    // Zero asks for the file's own channel count, which texel() needs to step through the data.
    // The values stay bytes from 0 to 255, the scale of the pixels read back.
    unsigned char* pixels = stbi_load(path.c_str(), &map.width, &map.height, &map.channels, 0);
    if (!pixels)
        return false;
    map.texels.assign(pixels, pixels + size_t(map.width) * map.height * map.channels);
    stbi_image_free(pixels);
    return true;
}

// The lesson with one line added after the type 7 block's colour, indented as it is; empty
// if there is no such block.
std::string withTypeSevenColourFrom(const std::string& lesson, const std::string& sampler)
{
    // Each search starts where the previous one ended, and a miss is passed along as npos, so a
    // single check covers all three.
    const size_t block = lesson.find("// Type 7:");
    const size_t colour = block == std::string::npos ? block : lesson.find("color = ", block);
    const size_t end = colour == std::string::npos ? colour : lesson.find(";\n", colour);
    if (end == std::string::npos)
        return "";
    // If no newline comes before the colour, rfind returns npos and adding 1 wraps to 0, the start
    // of the text.
    const size_t lineStart = lesson.rfind('\n', colour) + 1;
    const std::string indent = lesson.substr(lineStart, colour - lineStart);
    // The new line goes after the existing assignment, skipping its semicolon and newline, so it
    // overrides the block's colour and leaves the lesson's own line in place.
    return lesson.substr(0, end + 2) + indent + "color = texture(" + sampler +
           ", texCoord).rgb;\n" + lesson.substr(end + 2);
}

TEST_F(FrameTest, ATypeSevenColourTakenFromAMapShowsThatMapsTexels)
{
    const struct {
        const char* sampler;
        const char* image;
    } maps[] = {
        {"mtrlTex1.texture", "image_icon1.jpg"},
        {"mtrlTex1.ambient", "image_icon1_ambient.png"},
        {"mtrlTex1.diffuse", "image_icon1.jpg"},
        {"mtrlTex1.specular", "image_icon1_specular.png"},
        {"mtrlTex1.normalMap", "image_icon1_normals.png"},
        {"mtrlTex2.texture", "image_icon2_w_transparency.png"},
        {"mtrlTex2.ambient", "image_icon2_w_transparency_ambient.png"},
        {"mtrlTex2.diffuse", "image_icon2_w_transparency.png"},
        {"mtrlTex2.specular", "image_icon2_w_transparency_specular.png"},
        {"mtrlTex2.normalMap", "image_icon2_w_transparency.png"},
    };
    const std::string assets = QUORVALIGHT_ASSETS_DIR;
    const std::string lesson = readFile(assets + "/Quorvalight_Multiple_Lights_Shader.fs");
    for (const auto& m : maps) {
        SCOPED_TRACE(m.sampler);
        const std::string edited = withTypeSevenColourFrom(lesson, m.sampler);
        ASSERT_NE(edited, "") << "no type 7 block setting color";
        const GLuint edit = buildEditedPair(edited);
        scene.programId = edit;
        // Flown up close to instance 0, where its faces show the maps magnified.
        camera.position = {0, 0, 1.6f};
        const Image frame = render({"", 7, 1, 0, 0, false, 5});
        scene.programId = program;
        glDeleteProgram(edit);

        MapImage map;
        ASSERT_TRUE(loadMap(assets + "/resources/" + m.image, map));
        const auto drawn = drawnCopies(scene, controls, referenceClock);
        const Mat4 view = viewMatrix(camera), projection = projectionMatrix(camera);
        const float quarter = 0.25f / map.width;
        int probes = 0, outside = 0;
        std::ostringstream firstOutside;
        float darkest = 255, brightest = 0;
        for (int y = 3; y < height; y += 6)
            for (int x = 3; x < width; x += 6) {
                SurfacePoint p = surfaceAt(drawn, view, projection, x, y);
                if (!p.hit || p.instance < 0 || p.margin < probeMargin + 1)
                    continue;
                SurfacePoint right = surfaceAt(drawn, view, projection, x + 1, y);
                SurfacePoint up = surfaceAt(drawn, view, projection, x, y + 1);
                if (right.instance != p.instance || up.instance != p.instance)
                    continue;
                const float texelsPerPixel =
                    map.width * std::max(std::hypot(right.s - p.s, right.t - p.t),
                                         std::hypot(up.s - p.s, up.t - p.t));
                if (texelsPerPixel > 0.7f)
                    continue;
                // The driver rounds the coordinate its own way: the pixel lies between the
                // values a quarter texel around it.
                Vec3 low = map.bilinear(p.s, p.t), high = low;
                for (auto [ds, dt] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
                    Vec3 c = map.bilinear(p.s + ds * quarter, p.t + dt * quarter);
                    low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
                    high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
                }
                const auto got = pixelOf(frame, x, y);
                const float lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
                bool inside = true;
                for (int c = 0; c < 3; ++c)
                    inside &= got[c] >= lows[c] - 2 && got[c] <= highs[c] + 2;
                if (!inside && outside++ == 0)
                    firstOutside << "at (" << x << ", " << y << ") texture coordinate (" << p.s
                                 << ", " << p.t << "): " << text(got) << ", expected (" << low.x
                                 << ".." << high.x << ", " << low.y << ".." << high.y << ", "
                                 << low.z << ".." << high.z << ")";
                ++probes;
                darkest = std::min(darkest, low.x + low.y + low.z);
                brightest = std::max(brightest, high.x + high.y + high.z);
            }
        EXPECT_EQ(outside, 0) << "of " << probes << " pixels; the first " << firstOutside.str();
        EXPECT_GT(probes, 100);
        // The map varies over the probes, so a single texel of it could not pass.
        EXPECT_GT(brightest - darkest, 60);
    }
}

}  // namespace
