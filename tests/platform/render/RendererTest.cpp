// Renderer state and blend modes: golden pixels through both the pixel and the span path.
#include "engine/platform/render/BlendPlot.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the renderer's state and blend arithmetic by drawing one sprite pixel twice, as a point
// and as a 1x1 quad, and comparing both with the same expected 565 value. Since the state is
// shared by free functions, SetUp attaches a fresh target before ResetRenderer, which takes the
// clip from it, and TearDown detaches it before the surfaces go. The remaining tests cover tint,
// palette cache, saved state and clip. A last test without the fixture compares whole quads with
// point-by-point drawing in the sixteen mode and mask combinations.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = MakeTarget565(4, 4);
        sprite = MakeSprite8(2, 2);
        SetTargetSurface(target.get());
        ResetRenderer();
        CreateRasterizer();
    }
    void TearDown() override {
        FreeRasterizer();
        SetTargetSurface(nullptr);
    }

    // Writes to the SDL palette directly, so the renderer does not notice. Call it before
    // SetSourceSprite takes the sprite as a new source, or the cached colour stays the old one.
    void SetSpriteColour(int index, SDL_Color c) { SDL_SetColors(sprite.get(), &c, index, 1); }

    // Draws sprite pixel (0, 0) onto (0, 0) with one plot and onto (1, 0) with a 1x1 quad.
    void DrawBothWays() {
        DrawPoint(0, 0, 0, 0);
        DrawTexturedQuad(1, 0, 2, 0, 2, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1);
    }

    SurfacePtr target;
    SurfacePtr sprite;
};

// The meaning of third depends on the mode: a source weight in Add, Sub and ReverseSub, and a
// 0xRRGGBB colour in Fill, AddColor, SubColor and ColorMinusDest. Copy does not use it.
struct BlendCase {
    const char* name;
    int mode;
    bool mask;
    int destWeight;
    uint32_t third;
    SDL_Color source;
    uint8_t index;
    uint16_t dest;
    uint16_t expected;
};

const SDL_Color kWhite{255, 255, 255, 0}, kBlack{0, 0, 0, 0}, kRed{255, 0, 0, 0};

// Weights are in 256ths, and each channel is cut down, not rounded. In "add weighted", red is 128
// * 200 / 256 = 100 plus 200 * 100 / 256 = 78, so 178, stored as 178 / 8 = 22. Green gives 139 / 4
// = 34 and blue 115 / 8 = 14, together 0xB44E. Sums stop at the channel's maximum and differences
// at 0.
const BlendCase kBlendCases[] = {
    {"copy masked skips index 0", kBlendCopy, true, 0, 0, kWhite, 0, 0x1234, 0x1234},
    {"copy unmasked writes index 0", kBlendCopy, false, 0, 0, kWhite, 0, 0x1234, 0xFFFF},
    {"copy masked writes index 5", kBlendCopy, true, 0, 0, kRed, 5, 0x1234, 0xF800},
    {"add white on white saturates", kBlendAdd, false, 255, 255, kWhite, 5, 0xFFFF, 0xFFFF},
    {"add black keeps 255/256", kBlendAdd, false, 255, 255, kBlack, 5, 0xFFFF, 0xF7DE},
    {"add as alpha blend", kBlendAdd, false, 128, 128, kRed, 5, 0x001F, 0x780F},
    {"add weighted", kBlendAdd, false, 200, 100, {200, 100, 40, 0}, 5, 0x8410, 0xB44E},
    {"add weights clamped to 0..256", kBlendAdd, false, 300, static_cast<uint32_t>(-100), kWhite, 5, 0x1234,
     0x1234},
    {"sub brighter source gives black", kBlendSub, false, 255, 255, kWhite, 5, 0x8410, 0x0000},
    {"sub weighted truncates", kBlendSub, false, 255, 128, {100, 50, 8, 0}, 5, 0xFFFF, 0xC71E},
    {"sub masked skips index 0", kBlendSub, true, 255, 255, kWhite, 0, 0x8410, 0x8410},
    {"reverse sub", kBlendReverseSub, false, 128, 255, {200, 100, 40, 0}, 5, 0x8410, 0x8100},
    {"fill ignores the top byte", kBlendFill, false, 0, 0xFF0000C0, kWhite, 5, 0x1234, 0x0018},
    {"fill masked skips index 0", kBlendFill, true, 0, 0xFF0000C0, kWhite, 0, 0x1234, 0x1234},
    {"add colour 0 at 128 halves", kBlendAddColor, false, 128, 0, kWhite, 5, 0xFFFF, 0x7BEF},
    {"add colour weighted", kBlendAddColor, false, 255, 0x102040, kWhite, 5, 0x8410, 0x8CF7},
    {"add colour saturates", kBlendAddColor, false, 255, 0xFFFFFF, kWhite, 5, 0xFFFF, 0xFFFF},
    {"sub colour", kBlendSubColor, false, 200, 0x102040, kWhite, 5, 0xFFFF, 0xB530},
    {"colour minus dest", kBlendColorMinusDest, false, 128, 0xFF8040, kWhite, 5, 0x8410, 0xBA00},
    {"unknown mode draws as copy", 42, false, 0, 0, kRed, 5, 0x1234, 0xF800},
};

TEST_F(RendererTest, BlendModesGiveThePartsArithmetic) {
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.name);
        sprite = MakeSprite8(2, 2);
        // The colour has to be in place before SetSourceSprite below, which fills the palette
        // cache from it.
        SetSpriteColour(c.index, c.source);
        SetIndex(sprite.get(), 0, 0, c.index);
        Fill565(target.get(), c.dest);
        SetSourceSprite(sprite.get());
        SetBlendMode(c.mode, c.destWeight, c.third);
        SetMaskMode(c.mask);
        DrawBothWays();
        EXPECT_EQ(Pixel565(target.get(), 0, 0), c.expected);
        EXPECT_EQ(Pixel565(target.get(), 1, 0), c.expected);
        // The next turn replaces and frees this sprite, so the renderer must let go of it first.
        // Clearing also makes the next SetSourceSprite count as a new source and refill the cache.
        ClearSourceSprite();
    }
}

TEST_F(RendererTest, TintAppliesOnlyWhileInForceAndOnlyToSpriteShapedConstantModes) {
    SetSpriteColour(5, kWhite);
    SetIndex(sprite.get(), 0, 0, 5);
    SetSourceSprite(sprite.get());
    // With a black tint colour nothing is added, so the results show the first weight alone: white
    // at 128 gives 255 * 128 / 256 = 127 per channel, which is 0x7BEF.
    SetTintColor(0, 0, 0);

    SetTintWeights(255, 0);  // not in force: a tint step here would give 0xF7DE
    DrawBothWays();
    EXPECT_EQ(Pixel565(target.get(), 0, 0), 0xFFFF);
    EXPECT_EQ(Pixel565(target.get(), 1, 0), 0xFFFF);

    SetTintWeights(128, 0);  // half brightness
    DrawBothWays();
    EXPECT_EQ(Pixel565(target.get(), 0, 0), 0x7BEF);
    EXPECT_EQ(Pixel565(target.get(), 1, 0), 0x7BEF);

    SetBlendMode(kBlendFill, 0, 0xFFFFFF);
    SetMaskMode(true);
    DrawBothWays();  // a sprite drawn in Fill is tinted
    EXPECT_EQ(Pixel565(target.get(), 0, 0), 0x7BEF);
    EXPECT_EQ(Pixel565(target.get(), 1, 0), 0x7BEF);
    // Row 1 has not been drawn on yet, so the white found there can only come from this fill, made
    // while the tint is still in force.
    FillRect(0, 1, 4, 1);  // FillRect is never tinted
    EXPECT_EQ(Pixel565(target.get(), 3, 1), 0xFFFF);
}

TEST_F(RendererTest, PaletteCacheRefillsOnNewSourceOrPaletteChangeOnly) {
    SetIndex(sprite.get(), 0, 0, 5);
    SetSpriteColour(5, kRed);
    SetSourceSprite(sprite.get());
    EXPECT_EQ(GetPaletteCacheEntry(5), 0xF800);

    SetSpriteColour(5, kWhite);  // behind the renderer's back
    SetSourceSprite(sprite.get());
    EXPECT_EQ(GetPaletteCacheEntry(5), 0xF800) << "same surface: no refill";
    // Forgetting the source is what makes the same surface count as new in the next call.
    ClearSourceSprite();
    SetSourceSprite(sprite.get());
    EXPECT_EQ(GetPaletteCacheEntry(5), 0xFFFF);

    const SDL_Color blue{0, 0, 255, 0};
    SetSpritePalette(sprite.get(), &blue, 5, 1);
    SetSourceSprite(sprite.get());
    EXPECT_EQ(GetPaletteCacheEntry(5), 0x001F) << "a palette change through the renderer shows at once";
}

// The cache holds what SDL_MapRGB gives in the target's format, 565 or 555.
TEST_F(RendererTest, PaletteCacheIsTheTargetFormatMapping) {
    SDL_Color colours[256];
    // The Uint8 casts wrap, for example 7 * 37 = 259 becomes 3. The channels follow different
    // sequences, so swapped channels or wrong low bits would show.
    for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i * 37), Uint8(255 - i), Uint8(i * 101 + 3), 0};
    SDL_SetColors(sprite.get(), colours, 0, 256);
    SurfacePtr target555(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0x7C00, 0x03E0, 0x001F, 0));
    for (SDL_Surface* t : {target.get(), target555.get()}) {
        SetTargetSurface(t);
        // The sprite stays the same for both targets. Without this call it would count as already
        // set, and the cache would not be filled anew in the second format.
        ClearSourceSprite();
        SetSourceSprite(sprite.get());
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(GetPaletteCacheEntry(i), SDL_MapRGB(t->format, colours[i].r, colours[i].g, colours[i].b)) << i;
    }
}

TEST_F(RendererTest, SourceThatIsNotAPaletteSurfaceReadsIndexZero) {
    // A 16-bit surface has no palette indices to read, so it is refused as a source and
    // GetSourceSprite returns null.
    SurfacePtr wide = MakeTarget565(2, 2, 0xFFFF);
    SetSourceSprite(wide.get());
    EXPECT_EQ(GetSourceSprite(), nullptr);
    Fill565(target.get(), 0x1234);
    DrawBothWays();  // masked copy of index 0: nothing
    EXPECT_EQ(Pixel565(target.get(), 0, 0), 0x1234);
    EXPECT_EQ(Pixel565(target.get(), 1, 0), 0x1234);
    SetBlendMode(kBlendCopy, 0, 0);
    FillRect(0, 0, 4, 4);  // unmasked copy without a source: palette cache entry 0
    EXPECT_EQ(Pixel565(target.get(), 2, 2), GetPaletteCacheEntry(0));
}

TEST_F(RendererTest, RestoreBringsBackClipModeWeightsAndMaskButNotColourOrSdlClip) {
    SetClipRect(1, 1, 2, 2);
    // Weight and colour both differ from those set after the save, so the final pixel tells which
    // of the two was restored.
    SetBlendMode(kBlendAddColor, 128, 0x0000FF);
    SetMaskMode(false);
    RenderState saved;
    SaveRenderState(saved);

    SetClipRect(0, 0, 4, 4);
    SetBlendMode(kBlendAddColor, 0, 0xFF0000);
    SetMaskMode(true);
    RestoreRenderState(saved);

    // This has to be checked before the FillRect below, which turns the mask off by itself.
    EXPECT_FALSE(IsMaskEnabled());
    // The width of 4 is left from the second SetClipRect, which also set the surface's own clip.
    // The restore changes only the renderer's bounds, back to 1..2.
    EXPECT_EQ(target->clip_rect.w, 4) << "the SDL clip is not re-applied";
    Fill565(target.get(), 0xFFFF);
    FillRect(0, 0, 4, 4);
    EXPECT_EQ(Pixel565(target.get(), 0, 0), 0xFFFF) << "outside the restored clip";
    // weight 128 restored, colour red kept: red 255, green and blue halved
    EXPECT_EQ(Pixel565(target.get(), 1, 1), 0xFBEF);
}

TEST_F(RendererTest, ClipIsCutToTheTarget) {
    SetClipRect(-100, -100, 1 << 30, 1 << 30);
    RenderState s;
    SaveRenderState(s);
    // Saved bounds are inclusive, so a target 4 pixels wide gives 0 to 3. An empty clip has no
    // such form and shows as left greater than right.
    EXPECT_EQ(s.clipLeft, 0);
    EXPECT_EQ(s.clipTop, 0);
    EXPECT_EQ(s.clipRight, 3);
    EXPECT_EQ(s.clipBottom, 3);
    SetClipRect(10, 10, 5, 5);  // wholly outside: empty
    SaveRenderState(s);
    EXPECT_GT(s.clipLeft, s.clipRight);
}

TEST_F(RendererTest, ResetGivesTheStartState) {
    RenderState s;
    SaveRenderState(s);
    EXPECT_EQ(s.blendMode, kBlendCopy);
    EXPECT_TRUE(s.maskEnabled);
    EXPECT_EQ(s.clipRight, 3);
    // Entries are numbered by mode, plus 8 when masked, so entry 8 is the masked Copy.
    EXPECT_STREQ(GetBlitEntry(8).name, "BlitPlotCopyMasked");
    EXPECT_EQ(GetActivePlot(), GetBlitEntry(8).plot);
    // Elements 0, 4 and 8 are the diagonal of a 3x3 matrix, so this is the identity.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(GetViewMatrix().m[i], (i % 4 == 0) ? 1.0f : 0.0f);
}

}  // namespace

namespace {

// Every mode, masked or not, tinted or not: a quad's spans give exactly what plotting
// each pixel gives, unscaled (the fast paths) and scaled (the general path).
TEST(BlendSpanTest, SpansMatchPixelPlotsInEveryMode) {
    SurfacePtr sprite = MakeSprite8(21, 3);
    uint32_t seed = 12345;
    for (int v = 0; v < 3; ++v) {
        for (int u = 0; u < 21; ++u) {
            // A fixed seed and unsigned arithmetic, which wraps by definition, give the same
            // picture on each run. Index 0 is forced for about a third of the pixels, so masked
            // spans are broken up by holes.
            seed = seed * 1103515245u + 12345u;
            const uint8_t index = (seed >> 16) % 3 == 0 ? 0 : static_cast<uint8_t>(seed >> 8);
            SetIndex(sprite.get(), u, v, index);
        }
    }
    // 42x6 is the sprite at scale 2. At scale 1 the rest keeps its pattern, which also shows up
    // stray writes.
    SurfacePtr quad = MakeTarget565(42, 6), points = MakeTarget565(42, 6);
    CreateRasterizer();
    for (int entry = 0; entry < 16; ++entry) {
        for (int tinted = 0; tinted < 2; ++tinted) {
            for (int scale = 1; scale <= 2; ++scale) {
                SCOPED_TRACE(testing::Message() << "entry " << entry << " tinted " << tinted << " scale " << scale);
                const auto draw = [&](SDL_Surface* t, bool asQuad) {
                    for (int y = 0; y < 6; ++y) {
                        for (int x = 0; x < 42; ++x) {
                            // The destination varies from pixel to pixel, so a span that blends
                            // with the wrong pixel is noticed. The cast wraps: (41, 5) gives
                            // 101095, stored as 35559.
                            const uint16_t c = static_cast<uint16_t>(x * 1500 + y * 7919);
                            std::memcpy(static_cast<uint8_t*>(t->pixels) + y * t->pitch + x * 2, &c, 2);
                        }
                    }
                    SetTargetSurface(t);
                    ResetRenderer();
                    SetTintColor(40, 200, 90);
                    SetTintWeights(tinted ? 150 : 255, tinted ? 100 : 0);
                    SetSourceSprite(sprite.get());
                    // Modes 0 to 3 get 90 as a weight, modes 4 to 7 a colour.
                    SetBlendMode(entry % 8, 170, entry % 8 < 4 ? 90 : 0x50A0F0);
                    SetMaskMode(entry >= 8);
                    const float w = 21.0f * scale, h = 3.0f * scale;
                    if (asQuad) {
                        DrawTexturedQuad(0, 0, w, 0, w, h, 0, h, 0, 0, 21, 0, 21, 3, 0, 3);
                        return;
                    }
                    for (int y = 0; y < h; ++y) {
                        // Integer division picks the texel: at scale 2, pixels 4 and 5 both read
                        // texel 2.
                        for (int x = 0; x < w; ++x) DrawPoint(x, y, x / scale, y / scale);
                    }
                };
                draw(quad.get(), true);
                draw(points.get(), false);
                ASSERT_EQ(Pixels565(quad.get()), Pixels565(points.get()));
            }
        }
    }
    FreeRasterizer();
    // There is no TearDown here, so the target is detached by hand before the surfaces go out of
    // scope.
    SetTargetSurface(nullptr);
}

}  // namespace
