// StageSprites.cpp -- pictures both stages draw: sky strips, star fields and glows.
#include "content/stages/StageSprites.h"

#include <algorithm>
#include <cmath>

SffSprite StageSprite(int group, int image, const StagePicture& picture, int axisX, int axisY) {
    return PictureSprite(group, image, picture.ToPcx(), axisX, axisY);
}

StagePicture SkyStrip(int width, int height, int above, std::initializer_list<ColourStop> stops) {
    StagePicture p(width, height);
    const int shades = 96;
    const int first = p.AddRamp(shades, stops);
    // At least 1, so a strip with no more than one row below `above` does not divide by 0. For
    // height 240 and `above` 0 this is 239, and the bottom row gets shade 1.
    const float rows = static_cast<float>(std::max(1, height - above - 1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.Set(x, y, StagePicture::Shade(x, y, first, shades, std::max(0, y - above) / rows));
    return p;
}

StagePicture StarField(int width, int height, int count, uint32_t seed, Rgb tint) {
    StagePicture p(width, height);
    const int first = p.AddRamp(6, {tint.r / 3, tint.g / 3, tint.b / 3}, {255, 255, 255});
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(PixelHash(i, 1, seed) * width);
        // Squaring the height pushes stars up, where the sky is darkest.
        const float v = PixelHash(i, 2, seed);
        // A `v` of 0.5 lands at a quarter of the height, so about half of the stars fall in the
        // top quarter.
        const int y = static_cast<int>(v * v * height);
        // The factor stays below 6 so that a hash of exactly 1 still gives 5, the last of the six
        // shades.
        const int bright = static_cast<int>(PixelHash(i, 3, seed) * 5.99f);
        p.Set(x, y, static_cast<uint8_t>(first + bright));
        if (bright >= 4) {  // the brightest get a faint cross
            // The arms may leave the picture at its border, where Set ignores them; they also
            // overwrite an earlier star they touch.
            for (const int d : {-1, 1}) {
                p.Set(x + d, y, static_cast<uint8_t>(first + 1));
                p.Set(x, y + d, static_cast<uint8_t>(first + 1));
            }
        }
    }
    return p;
}

StagePicture Glow(int width, int height, float radius, Rgb colour) {
    StagePicture p(width, height);
    const int shades = 24;
    const int first = p.AddRamp(shades, {4, 2, 2}, colour);
    const float cx = width / 2.0f, cy = height / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            // Pixels from the radius outwards keep index 0, the transparent key.
            if (d >= 1.0f) continue;
            // Squaring makes the light fall off quickly: halfway out the shade is 0.25, not 0.5.
            const float t = (1.0f - d) * (1.0f - d);
            const uint8_t index = StagePicture::Shade(x, y, first, shades, t);
            // The darkest entry is left out as well, so the rim ends in transparent pixels instead
            // of a faint disc edge.
            if (index != first) p.Set(x, y, index);
        }
    return p;
}
