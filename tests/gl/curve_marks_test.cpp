// The pick's marks on the panel's curves lie on those curves: at the mark's place the curve the
// panel plots for the light has the value the breakdown's row gives, over a soft spot's rim and
// its full and dark parts, near and far, and on the specular curve at the exponent, for each
// highlight, in and out of the highlights.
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
    int marks = 0, rims = 0, dark = 0, highlights = 0;
    float specular[specularSamples];
    specularCurve(Highlight::phong, 32.0f, specular);
    for (int y = 5; y < height; y += 20)
        for (int x = 5; x < width; x += 20) {
            const Breakdown b = breakDownPixel(facts, maps, x, y);
            if (b.kind != PixelKind::lit)
                continue;
            const LightRow& row = b.rows[0];
            const CurveMark a = attenuationMark(row, LightCurves::farthest);
            const CurveMark c = coneMark(row, LightCurves::coneDegrees);
            EXPECT_FLOAT_EQ(a.at, row.distance);
            ASSERT_EQ(b.surface.shininess, 32.0f);
            const CurveMark s = specularMark(row, specularDegrees);
            EXPECT_NEAR(curveAt(specular, specularSamples, s.along), s.value, 0.02f)
                << "at " << s.at << " degrees";
            highlights += s.value > 0.05f;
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
    EXPECT_GT(highlights, 0);
}

// Each highlight's term against the angle its own dot product is the cosine of: the half
// vector's angle is about half the reflection's, which is what makes Blinn-Phong's broader.
TEST(SpecularCurve, EachHighlightsTermAgainstItsOwnAngle)
{
    float phong[specularSamples], blinn[specularSamples];
    specularCurve(Highlight::phong, 32.0f, phong);
    specularCurve(Highlight::blinnPhong, 32.0f, blinn);
    EXPECT_FLOAT_EQ(phong[0], 1.0f);
    EXPECT_FLOAT_EQ(blinn[0], 1.0f);
    // At 10 degrees: cos(10)^32 for both, as each curve's angle is its own dot product's.
    EXPECT_NEAR(phong[10], std::pow(std::cos(10.0 * 3.14159265 / 180.0), 32.0), 1e-4);
    EXPECT_NEAR(blinn[10], phong[10], 1e-4);
    EXPECT_EQ(phong[specularSamples - 1], 0.0f);
}

}  // namespace
