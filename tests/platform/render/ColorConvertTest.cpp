// RGB and HSV conversion.
#include "engine/platform/render/ColorConvert.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions between RGB and HSV against tables, then in a round trip, then through
// ScaleSaturation. Red, green, blue, saturation and value all run from 0 to 255, and hue is in
// degrees.
struct ColourCase {
    Vec3 in;
    Vec3 out;
};

void ExpectVecNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(ColorConvertTest, RgbToHsv) {
    const ColourCase cases[] = {
        {{255, 0, 0}, {0, 255, 255}},   {{0, 0, 255}, {240, 255, 255}},  {{128, 128, 128}, {0, 0, 128}},
        {{0, 255, 0}, {120, 255, 255}}, {{255, 0, 128}, {329.882f, 255, 255}}, {{0, 0, 0}, {0, 0, 0}},
    };
    // Hue wraps into positive degrees: for (255, 0, 128) it is 60 * (0 - 128) / 255 = -30.118,
    // reported as 329.882. Greys and black have no hue and expect 0.
    for (const ColourCase& c : cases) {
        Vec3 hsv;
        RgbToHsv(hsv, c.in);
        ExpectVecNear(hsv, c.out);
    }
}

TEST(ColorConvertTest, HsvToRgb) {
    const ColourCase cases[] = {
        {{120, 255, 255}, {0, 255, 0}},   {{300, 255, 255}, {255, 0, 255}}, {{0, 0, 77}, {77, 77, 77}},
        {{360, 255, 255}, {255, 0, 0}},   {{-120, 255, 255}, {0, 0, 255}},  {{60, 255, 128}, {128, 128, 0}},
        {{30, 255, 255}, {255, 127.5f, 0}},
    };
    // Hues outside 0 to 360 must wrap, so 360 acts as 0 and -120 as 240. The 127.5 shows that this
    // direction does not round its channels.
    for (const ColourCase& c : cases) {
        Vec3 rgb;
        HsvToRgb(rgb, c.in);
        ExpectVecNear(rgb, c.out);
    }
}

TEST(ColorConvertTest, RoundTripKeepsTheColour) {
    const Vec3 colours[] = {{10, 200, 90}, {250, 250, 3}, {17, 34, 51}};
    for (const Vec3& c : colours) {
        Vec3 hsv, back;
        // The nested call works because RgbToHsv returns the vector it has just filled.
        HsvToRgb(back, RgbToHsv(hsv, c));
        ExpectVecNear(back, c);
    }
}

// The saturation scales through HSV and every channel comes back truncated: half
// saturation of pure red has a minimum of 127.5, kept as 127.
TEST(ColorConvertTest, ScaleSaturationTruncatesTheChannels) {
    const struct {
        Vec3 in;
        int amount;
        Vec3 out;
    } cases[] = {
        {{255, 0, 0}, 128, {255, 127, 127}},
        {{200, 100, 50}, 0, {200, 200, 200}},
    };
    for (const auto& k : cases) {
        // ScaleSaturation changes the three floats in place, so each case works on a copy. Amount
        // 0 lifts every channel to the largest, 200, since the value is kept.
        float c[3] = {k.in.x, k.in.y, k.in.z};
        ScaleSaturation(c, k.amount);
        ExpectVecNear({c[0], c[1], c[2]}, k.out);
    }
}

}  // namespace
