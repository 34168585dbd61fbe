// The palette effect: one colour through it, its sine add, and the recolouring of a
// sprite surface for one draw.
#include "engine/actors/effects/PalFX.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// These tests check the palette effect on single colours and on a sprite's palette. Effect builds
// a PalFX and derives its effective add for tick 0; TransformColor is then compared with colours
// worked out by hand. The sine test derives that add again for each tick, because the colour
// depends on the last tick computed. The last test recolours a surface through a scoped object and
// reads the palette during and after its life.
PalFX Effect(int addR, int addG, int addB, int mulR, int mulG, int mulB, int color = 256, int invert = 0) {
    PalFX fx;
    fx.SetAdd(addR, addG, addB);
    fx.SetMul(mulR, mulG, mulB);
    fx.color = color;
    fx.invertAll = invert;
    fx.ComputeEffectiveAdd(0);
    return fx;
}

TEST(PalFX, TransformColorMatchesHandComputedColours) {
    // The add comes before the multiply: (100 + 28) x 128 / 256 is 64, while the other order would
    // give 78. Colour 0 moves all three channels to 200, and 128 stops half way, so 100 becomes
    // 150 and 0 becomes 100.
    struct Case {
        const char* what;
        PalFX fx;
        int in[3];
        int out[3];
    } cases[] = {
        {"unchanged", Effect(0, 0, 0, 256, 256, 256), {10, 20, 30}, {10, 20, 30}},
        {"add", Effect(100, 100, 100, 256, 256, 256), {10, 20, 30}, {110, 120, 130}},
        {"multiply in 1/256", Effect(0, 0, 0, 128, 64, 512), {100, 100, 100}, {50, 25, 200}},
        {"(c + add) x mul / 256", Effect(28, 0, 0, 128, 256, 256), {100, 0, 0}, {64, 0, 0}},
        {"limited to 0..255", Effect(200, -200, 0, 256, 256, 600), {100, 100, 200}, {255, 0, 255}},
        {"inverted as 256 - c: 0 gives 256, limited", Effect(0, 0, 0, 256, 256, 256, 256, 1), {0, 100, 255}, {255, 156, 1}},
        {"colour 0 is grey", Effect(0, 0, 0, 256, 256, 256, 0), {200, 100, 0}, {200, 200, 200}},
        {"colour 128 halves the saturation", Effect(0, 0, 0, 256, 256, 256, 128), {200, 100, 0}, {200, 150, 100}},
    };
    for (const Case& k : cases) {
        const SDL_Color c = k.fx.TransformColor(k.in[0], k.in[1], k.in[2]);
        EXPECT_EQ(c.r, k.out[0]) << k.what;
        EXPECT_EQ(c.g, k.out[1]) << k.what;
        EXPECT_EQ(c.b, k.out[2]) << k.what;
    }
}

TEST(PalFX, TheSineAddFollowsTheTickOverThePeriod) {
    PalFX fx = Effect(10, 0, 0, 256, 256, 256);
    fx.sinAdd[0] = 40.0f;
    fx.sinPeriod = 4.0f;
    const struct {
        int tick;
        int red;
    } steps[] = {{0, 10}, {1, 50}, {3, 0}};  // sin 0, 1, -1: 10 + 40 x sin
    // A period of 4 puts tick 1 at a quarter turn, so red is 10 + 40 = 50. Tick 3 gives 10 - 40 =
    // -30, which is limited to 0.
    for (const auto& s : steps) {
        fx.ComputeEffectiveAdd(s.tick);
        EXPECT_EQ(fx.TransformColor(0, 0, 0).r, s.red) << s.tick;
    }
    // Tick 3 lowered the effective add, so reading 10 here shows that it is rebuilt from the base
    // add on each call and not accumulated.
    fx.sinAdd[0] = 0.0f;
    fx.ComputeEffectiveAdd(1);
    EXPECT_EQ(fx.effectiveAdd[0], 10.0f) << "without a sine amplitude the add is the base add";
}

TEST(PalFX, RecolourChangesTheSurfaceForItsScopeOnly) {
    SurfacePtr sprite = MakeSprite8(2, 2);
    PalFX fx = Effect(0, 0, 0, 256, 256, 256, 256, 1);
    fx.elapsed = 3;
    {
        PalFXRecolour recolour(sprite.get(), fx);
        for (int i : {0, 1, 100, 255}) {
            const SDL_Color own = TestPaletteColour(i);
            // A red of 0 inverts to 256 and needs the limit. The blue check has no limit, so it
            // holds only while these indices have no blue of 0.
            EXPECT_EQ(sprite->format->palette->colors[i].r, std::min(255, 256 - own.r)) << i;
            EXPECT_EQ(sprite->format->palette->colors[i].b, 256 - own.b) << i;
        }
    }
    for (int i = 0; i < 256; ++i) {
        const SDL_Color own = TestPaletteColour(i);
        EXPECT_EQ(sprite->format->palette->colors[i].r, own.r) << i;
        EXPECT_EQ(sprite->format->palette->colors[i].g, own.g) << i;
        EXPECT_EQ(sprite->format->palette->colors[i].b, own.b) << i;
    }
    PalFXRecolour none(nullptr, fx);  // nothing to recolour, nothing to put back
    SurfacePtr target = MakeTarget565(2, 2);
    // A 565 surface has no palette. The surface is declared first, so it outlives the object that
    // refers to it.
    PalFXRecolour noPalette(target.get(), fx);
}

}  // namespace
