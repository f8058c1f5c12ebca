// The picked point's vectors on the real driver: each tip's mark lands on the pixel the
// projection puts the tip at, in its key's colour, and no GL call is made while no pick
// stands, before the first pick or once it is let go.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "app/inspect.h"
#include "gl/gl_recorder.h"
#include "lighting/pick_vectors.h"

namespace {

struct Place {
    float x, y;
};

// Where the frame's projection puts a world point, in pixels from the bottom left.
Place projected(const Camera& cam, Vec3 p, int width, int height)
{
    const Mat4 view = viewMatrix(cam), projection = projectionMatrix(cam);
    float eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = view.at(r, 0) * p.x + view.at(r, 1) * p.y + view.at(r, 2) * p.z + view.at(r, 3);
    for (int r = 0; r < 4; ++r)
        clip[r] = projection.at(r, 0) * eye[0] + projection.at(r, 1) * eye[1] +
                  projection.at(r, 2) * eye[2] + projection.at(r, 3) * eye[3];
    return {(clip[0] / clip[3] + 1) * 0.5f * float(width),
            (clip[1] / clip[3] + 1) * 0.5f * float(height)};
}

class PickVectorsTest : public OffscreenSceneTest {
protected:
    void SetUp() override
    {
        OffscreenSceneTest::SetUp();
        readMapImages(unitTextures(textures), maps);
    }

    void TearDown() override
    {
        inspectState = {};
        OffscreenSceneTest::TearDown();
    }

    // A lit pixel of the cube at type 8 whose five tips, for `light`, lie in the frame and
    // apart from each other by more than a mark, so that each mark shows whole.
    bool standOnClearPick(int light)
    {
        pinClock(1.2);
        controls.renderingType = 8;
        controls.meshToggle = 1;
        renderFrame(scene, frameSettings(controls));
        const FrameFacts facts = frameFacts(scene, frameSettings(controls), camera, 1.2f,
                                            movingLightPosition(1.2, 1.2), width, height);
        for (int y = 105; y < height - 100; y += 20)
            for (int x = 105; x < width - 100; x += 20) {
                const Breakdown b = breakDownPixel(facts, maps, x, y);
                if (b.kind != PixelKind::lit || !tipsApart(pickVectors(b, light)))
                    continue;
                inspectState.breakdown = b;
                inspectState.standing = true;
                inspectState.chosenLight = light;
                return true;
            }
        return false;
    }

    bool tipsApart(const PickVectors& p) const
    {
        for (int i = 0; i < pickVectorCount; ++i)
            for (int j = i + 1; j < pickVectorCount; ++j) {
                const Place a = projected(camera, pickVectorTip(p, PickVector(i)), width, height);
                const Place b = projected(camera, pickVectorTip(p, PickVector(j)), width, height);
                if (std::hypot(a.x - b.x, a.y - b.y) < 12)
                    return false;
            }
        return true;
    }

    std::array<int, 3> pixelAt(Place p) const
    {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(int(p.x), int(p.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    MapImages maps;
};

TEST_F(PickVectorsTest, EachTipsMarkLandsWhereTheProjectionPutsIt)
{
    for (int light : {0, 3}) {
        SCOPED_TRACE("light " + std::to_string(light));
        ASSERT_TRUE(standOnClearPick(light));
        const Breakdown& b = inspectState.breakdown;
        const PickVectors p = pickVectors(b, light);
        std::vector<std::array<int, 3>> before;
        before.reserve(pickVectorCount);
        for (int i = 0; i < pickVectorCount; ++i)
            before.push_back(
                pixelAt(projected(camera, pickVectorTip(p, PickVector(i)), width, height)));
        drawPickVectors(camera);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        for (int i = 0; i < pickVectorCount; ++i) {
            const PickVectorKey& key = pickVectorKeys[size_t(i)];
            SCOPED_TRACE(key.name);
            const Place tip = projected(camera, pickVectorTip(p, PickVector(i)), width, height);
            const std::array<int, 3> got = pixelAt(tip);
            const std::array<int, 3> want = colourBytes(key.colour);
            EXPECT_NE(before[size_t(i)], want) << "the scene already had the key's colour there";
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 1) << "channel " << c;
        }
        // The angles are those of the row's own dot products.
        const PickAngles a = pickAngles(p);
        const LightRow& row = b.rows[size_t(light)];
        EXPECT_NEAR(std::cos(a.nl * 3.14159265f / 180), row.nDotL, 1e-4f);
        EXPECT_NEAR(std::cos(a.nh * 3.14159265f / 180), row.specularDot, 1e-4f);
    }
}

TEST_F(PickVectorsTest, NoCallWhileNoPickStands)
{
    {
        GlRecorder recorder;
        drawPickVectors(camera);
        EXPECT_TRUE(recorder.calls().empty()) << "before the first pick";
    }
    ASSERT_TRUE(standOnClearPick(0));
    drawPickVectors(camera);
    // Let go, as F3 lets it go.
    inspectState.standing = false;
    GlRecorder recorder;
    drawPickVectors(camera);
    EXPECT_TRUE(recorder.calls().empty()) << recorder.calls().front().name;
}

}  // namespace
