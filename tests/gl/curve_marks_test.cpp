// The pick's marks on the panel's curves lie on those curves: at the mark's place the curve the
// panel plots for the light has the value the breakdown's row gives, over a soft spot's rim and
// its full and dark parts, near and far.
#include "gl/offscreen_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/scene_values.h"
#include "lighting/breakdown.h"
#include "lighting/curve_marks.h"

namespace {

// The plotted samples, read between two as the plot's line joins them.
float curveAt(const float* samples, int count, float along)
{
    const float x = along * float(count - 1);
    const int i = std::min(int(x), count - 2);
    return samples[i] + (samples[i + 1] - samples[i]) * (x - float(i));
}

class CurveMarksTest : public OffscreenSceneTest {};

TEST_F(CurveMarksTest, EachMarkLiesOnItsLightsCurve)
{
    pinClock(1.2);
    controls.renderingType = 7;
    controls.meshToggle = 1;
    controls.selectedLightType = 5;  // light 0 a soft spot: attenuated and coned
    renderFrame(scene, frameSettings(controls));
    MapImages maps;
    const FrameFacts facts = frameFacts(scene, frameSettings(controls), camera, 1.2f,
                                        movingLightPosition(1.2, 1.2), width, height);
    ValueTargets targets{controls, scene};
    LightCurves curves;
    lightCurves(targets, 0, facts.lights[0].position, curves);
    int marks = 0, rims = 0, dark = 0;
    for (int y = 5; y < height; y += 20)
        for (int x = 5; x < width; x += 20) {
            const Breakdown b = breakDownPixel(facts, maps, x, y);
            if (b.kind != PixelKind::lit)
                continue;
            const LightRow& row = b.rows[0];
            const CurveMark a = attenuationMark(row, LightCurves::farthest);
            const CurveMark c = coneMark(row, LightCurves::coneDegrees);
            EXPECT_FLOAT_EQ(a.at, row.distance);
            EXPECT_NEAR(curveAt(curves.attenuation, LightCurves::attenuationSamples, a.along),
                        a.value, 0.01f)
                << "at " << a.at << " units";
            if (c.at > LightCurves::coneDegrees)
                continue;
            EXPECT_NEAR(curveAt(curves.falloff, LightCurves::falloffSamples, c.along), c.value,
                        0.03f)
                << "at " << c.at << " degrees";
            ++marks;
            rims += c.value > 0.05f && c.value < 0.95f;
            dark += c.value == 0.0f;
        }
    EXPECT_GT(marks, 200);
    EXPECT_GT(rims, 5);
    EXPECT_GT(dark, 50);
}

}  // namespace
