// DuneSprites.cpp -- the desert at dusk: a violet-to-amber sky, a low sun, drifting
// cloud bands, two ranges of dunes, a ruined colonnade, a lantern on a post, rippled
// sand and blowing dust.
#include "content/stages/StageSprites.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTau = 6.2831853f;

// Whole sine cycles over `width`, so the picture tiles.
float Wave(float x, float width, float cycles, float phase) { return std::sin(kTau * cycles * x / width + phase); }

StagePicture CloudBand(int width, int height, uint32_t seed, float thickness) {
    StagePicture p(width, height);
    const int shades = 20;
    const int first = p.AddRamp(shades, {{0, {70, 34, 82}}, {0.6f, {168, 76, 104}}, {1, {246, 150, 112}}});
    for (int x = 0; x < width; ++x) {
        const float centre = height * 0.5f + height * 0.18f * Wave(static_cast<float>(x), width, 1, seed * 0.7f);
        const float half = thickness * (0.35f + PeriodicNoise(static_cast<float>(x), width, 9, seed));
        for (int y = 0; y < height; ++y) {
            const float wisp = PeriodicNoise(static_cast<float>(x) + y * 3.0f, width, 40, seed + 7);
            const float density = 1.0f - std::fabs(y - centre) / half - 0.45f * wisp;
            if (density <= 0.1f) continue;
            // Lit from below by the sun under the horizon.
            const float lit = (y - (centre - half)) / (2 * half);
            p.Set(x, y, StagePicture::Shade(x, y, first, shades, 0.2f + 0.8f * lit * std::min(1.0f, density * 2)));
        }
    }
    return p;
}

// The crest height of a dune range at x: whole cycles over the width.
float Crest(int x, int width, float base, float a1, float a2, uint32_t seed) {
    const float fx = static_cast<float>(x);
    return base + a1 * Wave(fx, width, 2, 0.5f + seed) + a2 * Wave(fx, width, 3, 1.7f + seed) +
           5.0f * (PeriodicNoise(fx, width, 8, seed) - 0.5f);
}

StagePicture Dunes(int width, int height, float base, float a1, float a2, uint32_t seed, Rgb dark, Rgb light) {
    StagePicture p(width, height);
    const int shades = 28;
    const int body = p.AddRamp(shades, dark, light);
    const int rim = p.AddRamp(4, light, {250, 176, 120});
    for (int x = 0; x < width; ++x) {
        const float top = Crest(x, width, base, a1, a2, seed);
        const float slope = Crest((x + 1) % width, width, base, a1, a2, seed) -
                            Crest((x + width - 1) % width, width, base, a1, a2, seed);
        for (int y = std::max(0, static_cast<int>(top)); y < height; ++y) {
            const float depth = (y - top) / height;
            if (y - top < 1.5f && slope < 0.4f) {
                p.Set(x, y, StagePicture::Shade(x, y, rim, 4, 0.5f - slope));
                continue;
            }
            const float t = 0.75f - 0.6f * depth - 0.35f * slope;
            p.Set(x, y, StagePicture::Shade(x, y, body, shades, t + 0.05f * (PixelHash(x, y, seed) - 0.5f)));
        }
    }
    return p;
}

// A weathered stone block of the ruin, lit from the left as a rounded surface, with
// joints every 14 rows; `flutes` cuts a groove every 4 columns.
void Stone(StagePicture& p, int left, int right, int top, int bottom, int stone, int shades, uint32_t seed,
           bool flutes = false) {
    for (int x = left; x < right; ++x) {
        const float u = (x - left + 0.5f) / (right - left);
        const float round = 1.0f - std::fabs(u - 0.3f) * 1.4f;
        for (int y = top; y < bottom; ++y) {
            float t = 0.25f + 0.65f * round + 0.12f * (PixelHash(x, y, seed) - 0.5f);
            if ((y - top) % 14 == 13) t -= 0.3f;
            if (flutes && (x - left) % 4 == 3) t -= 0.22f;
            p.Set(x, y, StagePicture::Shade(x, y, stone, shades, t));
        }
    }
}

// Clears the picture above a jagged line from x0 to x1 that wanders around `y`.
void BreakTop(StagePicture& p, int x0, int x1, int y, int depth, uint32_t seed) {
    for (int x = x0; x < x1; ++x) {
        const int cut = y + static_cast<int>(depth * PixelHash(x / 3, 0, seed));
        for (int row = 0; row < cut; ++row) p.Set(x, row, 0);
    }
}

// Two columns on their plinths: the left one whole, with its capital and a broken piece
// of the lintel it carried; the right one snapped off; a fallen drum between them.
StagePicture Ruin() {
    StagePicture p(110, 96);
    const int shades = 24;
    const int stone = p.AddRamp(shades, {64, 36, 48}, {226, 150, 112});
    Stone(p, 10, 38, 88, 96, stone, shades, 10);         // left plinth
    Stone(p, 14, 34, 12, 88, stone, shades, 11, true);   // left shaft
    Stone(p, 10, 38, 7, 12, stone, shades, 12);          // its capital
    Stone(p, 6, 64, 0, 7, stone, shades, 17);            // the lintel's piece
    for (int x = 56; x < 64; ++x)                        // its broken end
        for (int y = 0; y < 7; ++y)
            if (PixelHash(x, y / 2, 18) < (x - 55) / 9.0f) p.Set(x, y, 0);
    Stone(p, 68, 94, 88, 96, stone, shades, 19);         // right plinth
    Stone(p, 72, 90, 40, 88, stone, shades, 13, true);   // right shaft
    BreakTop(p, 72, 90, 40, 7, 14);
    // The fallen drum, on its side against the right plinth.
    for (int y = 76; y < 88; ++y)
        for (int x = 44; x < 66; ++x) {
            const float v = (y - 76 + 0.5f) / 12.0f;
            p.Set(x, y, StagePicture::Shade(x, y, stone, shades, 0.3f + 0.5f * (1.0f - std::fabs(v - 0.35f) * 1.5f) +
                                                                     0.1f * (PixelHash(x, y, 16) - 0.5f)));
        }
    return p;
}

StagePicture LanternPost() {
    StagePicture p(28, 100);
    const int wood = p.AddRamp(10, {30, 16, 16}, {120, 70, 48});
    for (int y = 10; y < 100; ++y)
        for (int x = 2; x < 7; ++x) p.Set(x, y, StagePicture::Shade(x, y, wood, 10, 0.9f - 0.2f * (x - 2)));
    for (int x = 2; x < 25; ++x)
        for (int y = 10; y < 13; ++y) p.Set(x, y, StagePicture::Shade(x, y, wood, 10, 0.7f - 0.2f * (y - 10)));
    for (int y = 13; y < 17; ++y) p.Set(22, y, static_cast<uint8_t>(wood + 1));  // the hook
    return p;
}

// One frame of the lantern: a brass frame round a glass whose flame burns at
// `strength` (0..1); axis at the top of its handle.
StagePicture Lantern(float strength, float lean) {
    StagePicture p(20, 26);
    const int brass = p.AddRamp(8, {40, 24, 12}, {200, 150, 70});
    const int flame = p.AddRamp(20, {{0, {90, 30, 10}}, {0.5f, {240, 140, 40}}, {1, {255, 250, 210}}});
    for (int y = 0; y < 4; ++y) {
        p.Set(8, y, static_cast<uint8_t>(brass + 5));
        p.Set(11, y, static_cast<uint8_t>(brass + 5));
    }
    p.Fill(8, 0, 12, 1, static_cast<uint8_t>(brass + 6));
    for (int y = 4; y < 7; ++y)
        for (int x = 5 - (y - 4); x < 15 + (y - 4); ++x) p.Set(x, y, StagePicture::Shade(x, y, brass, 8, 0.4f + 0.15f * (y - 4)));
    const float fx = 9.5f + lean, fy = 14.0f;
    for (int y = 7; y < 21; ++y)
        for (int x = 3; x < 17; ++x) {
            if (x == 3 || x == 16) {
                p.Set(x, y, static_cast<uint8_t>(brass + 3));
                continue;
            }
            const float d = std::hypot((x + 0.5f - fx) * 1.6f, (y + 0.5f - fy) * (y < fy ? 0.7f : 1.3f));
            const float t = strength * std::max(0.0f, 1.0f - d / 9.0f) + 0.25f * strength;
            p.Set(x, y, StagePicture::Shade(x, y, flame, 20, t));
        }
    for (int y = 21; y < 24; ++y)
        for (int x = 4; x < 16; ++x) p.Set(x, y, StagePicture::Shade(x, y, brass, 8, 0.6f - 0.15f * (y - 21)));
    return p;
}

// Rows past the 80 a 320x240 screen shows reach the bottom of a 640x480 one.
StagePicture SandFloor() {
    const int width = 128, height = 200;
    StagePicture p(width, height);
    const int shades = 40;
    const int sand = p.AddRamp(shades, {{0, {92, 44, 46}}, {0.55f, {190, 104, 72}}, {1, {246, 176, 112}}});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x);
            // Ripples that widen towards the viewer, bending along x.
            const float phase = kTau * 1.7f * std::sqrt(y + 4.0f) + 1.3f * Wave(fx, width, 2, 0.4f) +
                                0.6f * Wave(fx, width, 5, 1.1f);
            float t = 0.35f + 0.3f * std::min(y, 80) / 80.0f + 0.14f * std::sin(phase);
            t += 0.12f * (PixelHash(x, y, 21) - 0.5f);
            if (y < 6) t -= 0.06f * (6 - y);  // a haze where the floor meets the dunes
            p.Set(x, y, StagePicture::Shade(x, y, sand, shades, t));
        }
    return p;
}

StagePicture BlowingDust() {
    const int width = 256, height = 20;
    StagePicture p(width, height);
    const int shades = 10;
    const int dust = p.AddRamp(shades, {6, 3, 2}, {84, 56, 38});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float streak = PeriodicNoise(static_cast<float>(x) + 2.5f * y, width, 24, 31);
            const float profile = 1.0f - std::fabs(y - height * 0.5f) / (height * 0.5f);
            const float density = streak * profile - 0.3f;
            if (density > 0) p.Set(x, y, StagePicture::Shade(x, y, dust, shades, density * 2.2f));
        }
    return p;
}

}  // namespace

SffArchive BuildDuneSprites() {
    SffArchive a;
    const StagePicture sky = SkyStrip(32, 300, 120,
                                      {{0, {22, 14, 50}},
                                       {0.4f, {74, 34, 90}},
                                       {0.7f, {172, 70, 88}},
                                       {0.88f, {230, 118, 72}},
                                       {1, {252, 180, 100}}});
    a.sprites.push_back(StageSprite(10, 0, sky, 0, 0));
    StagePicture sun(40, 40);
    sun.Disc(20, 20, 19.5f, sun.AddRamp(16, {236, 104, 54}, {255, 236, 170}), 16);
    a.sprites.push_back(StageSprite(20, 0, sun, 20, 20));
    a.sprites.push_back(StageSprite(20, 1, Glow(128, 80, 62, {160, 74, 34}), 64, 40));
    a.sprites.push_back(StageSprite(30, 0, StarField(320, 100, 60, 3, {200, 190, 255}), 0, 0));
    a.sprites.push_back(StageSprite(30, 1, StarField(320, 100, 30, 4, {255, 220, 200}), 0, 0));
    a.sprites.push_back(StageSprite(40, 0, CloudBand(256, 40, 5, 11), 0, 0));
    a.sprites.push_back(StageSprite(40, 1, CloudBand(256, 24, 6, 6), 0, 0));
    a.sprites.push_back(StageSprite(50, 0, Dunes(256, 60, 24, 9, 6, 1, {46, 24, 56}, {132, 62, 84}), 0, 0));
    a.sprites.push_back(StageSprite(51, 0, Dunes(256, 84, 24, 12, 7, 2, {80, 40, 48}, {200, 108, 74}), 0, 0));
    a.sprites.push_back(StageSprite(60, 0, Ruin(), 55, 96));
    a.sprites.push_back(StageSprite(61, 0, LanternPost(), 4, 100));
    const float strengths[] = {1.0f, 0.78f, 0.92f, 0.66f};
    const float leans[] = {0.0f, -0.6f, 0.4f, -0.3f};
    for (int i = 0; i < 4; ++i) {
        a.sprites.push_back(StageSprite(70, i, Lantern(strengths[i], leans[i]), 10, 0));
        a.sprites.push_back(StageSprite(71, i, Glow(64, 64, 18 + 8 * strengths[i], {120, 70, 24}), 32, 18));
    }
    a.sprites.push_back(StageSprite(80, 0, SandFloor(), 0, 0));
    a.sprites.push_back(StageSprite(90, 0, BlowingDust(), 0, 0));
    return a;
}
