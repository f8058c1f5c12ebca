// The material each drawn instance receives, seen at the four glUniform3f calls of a
// recorded frame. Naming the calls relies on the four material uniforms being active in
// the real pair.
#include "gl/gl_recorder.h"
#include "gl/scene_fixture.h"
#include "lighting/materials.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <sstream>

namespace {

// Ambient, diffuse, specular, shinyNess, as sent.
using SentMaterial = std::vector<float>;

// Flattens one material into twelve floats in the order the four uniforms are sent. shinyNess
// appears three times because it goes out through glUniform3f like the colours, so an exponent of
// 32 is recorded as 32, 32, 32.
SentMaterial material(Vec3 ambient, Vec3 diffuse, Vec3 specular, float shinyNess)
{
    return {ambient.x,  ambient.y,  ambient.z,  diffuse.x, diffuse.y, diffuse.z,
            specular.x, specular.y, specular.z, shinyNess, shinyNess, shinyNess};
}

// The colours are the same for each object in fixed mode and only the exponent varies. Vectors are
// compared with ==, so these literals must give exactly the floats that are sent.
SentMaterial fixedWith(float shinyNess)
{
    return material({0.95456815f, 0.4558037f, 0.30017674f}, {0.99631304f, 0.49860096f, 0.31226495f},
                    {0.4971616f, 0.49963212f, 0.49906477f}, shinyNess);
}

class MaterialsTest : public SceneTest {
protected:
    // The recorder exists only while this one frame is drawn. The calls are returned by value and
    // so outlive it.
    std::vector<GlCall> recordFrame()
    {
        GlRecorder recorder;
        renderFrame(scene, frameSettings(controls));
        return recorder.calls();
    }

    // The four material uniforms sent before each draw of the frame.
    std::vector<SentMaterial> sentMaterials()
    {
        const std::vector<GlCall> calls = recordFrame();
        // Locations are turned into names from the recorded calls themselves. A glUniform3f to a
        // location missing from this map makes at() throw, which fails the test.
        const std::map<long long, std::string> names = lookedUpNames(calls);
        const std::vector<std::string> fields = {"material.ambient", "material.diffuse",
                                                 "material.specular", "material.shinyNess"};
        std::vector<SentMaterial> sent;
        SentMaterial current;
        std::vector<std::string> currentFields;
        for (const GlCall& call : calls) {
            // The name test comes first, so ints[0] is looked up only for glUniform3f. Nine is the
            // length of "material.", which makes the comparison a prefix test.
            const bool toMaterial = call.name == "glUniform3f" &&
                                    names.at(call.ints[0]).compare(0, 9, "material.") == 0;
            if (toMaterial) {
                currentFields.push_back(names.at(call.ints[0]));
                current.insert(current.end(), call.floats.begin(), call.floats.end());
            }
            // A draw closes the group gathered since the previous one. Only the first ten draws
            // are kept; uniforms sent after the tenth still collect but are never returned.
            if (call.name == "glDrawElements" && sent.size() < 10) {
                // Comparing the whole list demands each field exactly once and in this order,
                // which is what lets the flat floats be compared with material().
                EXPECT_EQ(currentFields, fields) << "before draw " << sent.size();
                sent.push_back(current);
                current.clear();
                currentFields.clear();
            }
        }
        return sent;
    }

    // Keys are released again after the scroll, so one call's modifiers do not carry over into the
    // next.
    void scroll(std::initializer_list<int> heldKeys, double offset)
    {
        for (int key : heldKeys)
            handleKey(controls, key, GLFW_PRESS);
        std::ostringstream echo;
        handleScroll(controls, camera.zoom, offset, echo);
        for (int key : heldKeys)
            handleKey(controls, key, GLFW_RELEASE);
    }
};

// The cases build on each other, since controls is not reset between them. The last one expects
// 256 again after the second M, showing that the exponent outlasts table mode.
TEST_F(MaterialsTest, FixedModeSendsTheCurrentExponentAndTheTableRowsByObject)
{
    const SentMaterial row0 = material({0.0215f, 0.1745f, 0.0215f}, {0.07568f, 0.61424f, 0.07568f},
                                       {0.633f, 0.7f, 0.6f}, 76.8f);
    const SentMaterial row3 = material({0.25f, 0.20725f, 0.20725f}, {1.0f, 0.829f, 0.829f},
                                       {0.296648f, 0.3f, 0.3f}, 11.3f);
    const SentMaterial row9 = material({0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f},
                                       {0.256777f, 0.137622f, 0.086014f}, 12.8f);
    enum Step { start, raiseExponent, pressM };
    struct Case {
        Step step;
        bool table;
        // Read only when table is false; the 0 in the table case is a filler.
        float fixedShinyNess;
    } cases[] = {
        {start, false, 32},
        {raiseExponent, false, 256},
        {pressM, true, 0},
        {pressM, false, 256},
    };
    for (const Case& c : cases) {
        if (c.step == raiseExponent) {
            // 2^5 to 2^8 in three steps of Shift and Ctrl scrolling.
            for (int i = 0; i < 3; ++i)
                scroll({GLFW_KEY_LEFT_SHIFT, GLFW_KEY_LEFT_CONTROL}, 1.0);
            ASSERT_EQ(controls.specularShinyness, 256.0f);
        }
        if (c.step == pressM)
            handleKey(controls, GLFW_KEY_M, GLFW_PRESS);

        const std::vector<SentMaterial> sent = sentMaterials();
        // Must stop the test on a mismatch, because the checks below index up to sent[9].
        ASSERT_EQ(sent.size(), 10u);
        if (!c.table) {
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(sent[i], fixedWith(c.fixedShinyNess)) << "object " << i;
        } else {
            EXPECT_EQ(sent[0], row0);
            EXPECT_EQ(sent[3], row3);
            EXPECT_EQ(sent[9], row9);
        }
    }
}

TEST_F(MaterialsTest, IntensitiesChangeNothingThatIsSent)
{
    controls.renderingType = 12;
    const std::vector<GlCall> before = recordFrame();
    scroll({GLFW_KEY_LEFT_SHIFT}, 4.0);
    scroll({GLFW_KEY_LEFT_ALT}, -3.0);
    scroll({GLFW_KEY_LEFT_CONTROL}, 2.0);
    // Guards the comparison below: had a scroll left its intensity at the value named here, equal
    // frames would prove nothing.
    ASSERT_NE(controls.ambientIntensity, 0.1f);
    ASSERT_NE(controls.diffuseIntensity, 1.0f);
    ASSERT_NE(controls.specularIntensity, 0.5f);
    const std::vector<GlCall> after = recordFrame();

    // Equal lengths are required before both recordings are indexed by the same k.
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(after[k].name, before[k].name) << k;
        EXPECT_EQ(after[k].ints, before[k].ints) << k << " " << after[k].name;
        EXPECT_EQ(after[k].floats, before[k].floats) << k << " " << after[k].name;
    }
}

}  // namespace
