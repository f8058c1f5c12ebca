// What a rendered frame shows: the clear colour of each theme row and the wireframe,
// read back from a framebuffer of the window's size that stays bound while the pass
// draws (the pass binds no framebuffer of its own).
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

bool near(Rgb a, Rgb b)
{
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

std::string text(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

class FramePixelsTest : public OffscreenSceneTest {
protected:
    void renderAndRead()
    {
        renderFrame(scene, frameSettings(controls));
        pixels.assign(static_cast<size_t>(width * height * 3), 0);
        // Rows of 2400 bytes happen to be aligned; the pack alignment says so anyway.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }

    // x from the left, y from the bottom, as GL counts.
    Rgb at(int x, int y) const
    {
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::vector<unsigned char> pixels;
};

TEST_F(FramePixelsTest, EmptyCornersShowTheClearColourOfEachThemeRow)
{
    // The five rows as bytes: (0.2, 0.3, 0.3), (0.75, 0.52, 0.3), (0.1, 0.1, 0.1), black,
    // (0.9, 0.9, 0.9); a half-way value may round either way.
    const Rgb rows[5] = {{51, 77, 77}, {191, 133, 77}, {26, 26, 26}, {0, 0, 0}, {230, 230, 230}};
    // Presses of E so far, and the row they lead to: the fifth comes back to row 0.
    const int expectedRow[6] = {0, 1, 2, 3, 4, 0};
    for (int presses = 0; presses < 6; ++presses) {
        if (presses > 0)
            handleKey(controls, GLFW_KEY_E, GLFW_PRESS);
        renderAndRead();
        const Rgb expected = rows[expectedRow[presses]];
        // The bottom corners stay clear of every instance at clock 0.
        for (int x : {3, width - 4}) {
            EXPECT_TRUE(near(at(x, 3), expected))
                << presses << " presses: " << text(at(x, 3)) << " instead of " << text(expected);
        }
    }
}

TEST_F(FramePixelsTest, WireframeWhileHeldThenFilledAgainAfterRelease)
{
    // Ten cubes at clock 0: instance 0 stands unturned at the origin, its front face a
    // square from about x 293 to 507 on row 369, cut by its diagonal near x 469.
    controls.meshToggle = 1;
    const int row = 369;
    const Rgb background = {51, 77, 77};
    auto isBackground = [&](int x) { return near(at(x, row), background); };
    auto edgeDrawnNear = [&](int x) {
        for (int dx = -4; dx <= 4; ++dx)
            if (!isBackground(x + dx))
                return true;
        return false;
    };

    struct Case {
        int action;  // what happens to P before the frame; -1 nothing
        bool wireframe;
    } cases[] = {{-1, false}, {GLFW_PRESS, true}, {GLFW_RELEASE, false}};
    for (const Case& c : cases) {
        if (c.action >= 0)
            handleKey(controls, GLFW_KEY_P, c.action);
        renderAndRead();
        SCOPED_TRACE(c.wireframe ? "P held" : "P not held");
        int interiorBackground = 0;
        for (int x = 300; x <= 460; ++x)
            interiorBackground += isBackground(x);
        EXPECT_EQ(interiorBackground, c.wireframe ? 161 : 0) << "inside the face";
        EXPECT_TRUE(edgeDrawnNear(293)) << "left edge";
        EXPECT_TRUE(edgeDrawnNear(507)) << "right edge";
        EXPECT_TRUE(isBackground(285) && isBackground(515)) << "beside the face";
    }
}

}  // namespace
