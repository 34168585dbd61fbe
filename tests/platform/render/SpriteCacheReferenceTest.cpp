// The Copy of sprites that have a draw cache against the per-pixel plots: unscaled and
// mirrored rectangles (masked and opaque, clipped at every edge), transformed quads, the
// palette following, and the states that must not take the cached copy.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/RendererSpriteCache.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr int kW = 72, kH = 48;  // target
constexpr uint16_t kBackground = 0x0001;

int Range(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Pictures of several kinds: runs of index 0 between opaque runs, all opaque, and a
// checkerboard (too many runs to keep, so the masked copy takes the general path).
SurfacePtr RandomSprite(std::mt19937& rng, int w, int h, int kind) {
    SurfacePtr s = MakeSprite8(w, h);
    for (int v = 0; v < h; ++v) {
        bool opaque = Range(rng, 0, 1) == 1;
        for (int u = 0; u < w; ++u) {
            if (kind == 0 && Range(rng, 0, 3) == 0) opaque = !opaque;
            const bool set = kind == 1 || (kind == 0 && opaque) || (kind == 2 && (u + v) % 2 == 0);
            SetIndex(s.get(), u, v, set ? static_cast<uint8_t>(Range(rng, 1, 255)) : 0);
        }
    }
    return s;
}

// New colours for every index, through the renderer or (`direct`) behind its back.
void RandomPalette(std::mt19937& rng, SDL_Surface* sprite, bool direct = false) {
    SDL_Color colours[256];
    for (SDL_Color& c : colours) c = {Uint8(Range(rng, 0, 255)), Uint8(Range(rng, 0, 255)), Uint8(Range(rng, 0, 255)), 0};
    if (direct) SDL_SetColors(sprite, colours, 0, 256);
    else SetSpritePalette(sprite, colours, 0, 256);
}

struct Rect {
    int x0, y0, w, h;  // target
    int u0, v0;        // source at the left / top edge
    int stepU, stepV;  // 1, or -1 for a mirrored rectangle
};

// The rectangle as a quad, its corners starting at `first` and going round either way.
void DrawRect(const Rect& r, int first, int dir) {
    const int x[4] = {r.x0, r.x0 + r.w, r.x0 + r.w, r.x0};
    const int y[4] = {r.y0, r.y0, r.y0 + r.h, r.y0 + r.h};
    float p[16];
    for (int i = 0; i < 4; ++i) {
        const int k = (first + i * dir) % 4;
        p[2 * i] = static_cast<float>(x[k]);
        p[2 * i + 1] = static_cast<float>(y[k]);
        p[8 + 2 * i] = static_cast<float>(r.u0 + r.stepU * (x[k] - r.x0));
        p[8 + 2 * i + 1] = static_cast<float>(r.v0 + r.stepV * (y[k] - r.y0));
    }
    DrawTexturedQuad(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14],
                     p[15]);
}

// The rectangle plot by plot: each pixel inside the clip reads its own source pixel.
void PlotRect(const Rect& r, int left, int top, int right, int bottom) {
    for (int y = std::max(r.y0, top); y < std::min(r.y0 + r.h, bottom + 1); ++y)
        for (int x = std::max(r.x0, left); x < std::min(r.x0 + r.w, right + 1); ++x)
            DrawPoint(x, y, r.u0 + r.stepU * (x - r.x0), r.v0 + r.stepV * (y - r.y0));
}

// Two targets: one drawn through the cache, one plot by plot (or without the cache).
class SpriteCacheReferenceTest : public testing::Test {
protected:
    void SetUp() override { CreateRasterizer(); }
    void TearDown() override {
        FreeRasterizer();
        SetTargetSurface(nullptr);
    }
    // Starts drawing into `target` with the given clip, Copy and the mask.
    void Begin(SDL_Surface* target, bool masked, int clipLeft, int clipTop, int clipRight, int clipBottom) {
        SetTargetSurface(target);
        ResetRenderer();
        SetClipRect(clipLeft, clipTop, clipRight - clipLeft + 1, clipBottom - clipTop + 1);
        SetBlendMode(kBlendCopy, 0, 0);
        SetMaskMode(masked);
        Fill565(target, kBackground);
    }

    SurfacePtr cached_ = MakeTarget565(kW, kH), plotted_ = MakeTarget565(kW, kH);
};

TEST_F(SpriteCacheReferenceTest, UnscaledAndMirroredRectanglesMatchThePlots) {
    std::mt19937 rng(19);
    SurfacePtr sprite;
    std::unique_ptr<SpriteDrawCache> cache;
    for (int n = 0; n < 6000; ++n) {
        if (n % 40 == 0) {
            sprite = RandomSprite(rng, Range(rng, 1, 40), Range(rng, 1, 30), n / 40 % 3);
            cache = std::make_unique<SpriteDrawCache>(sprite.get());
        }
        if (Range(rng, 0, 5) == 0) RandomPalette(rng, sprite.get());  // the cache must follow
        Rect r;
        const bool sized = Range(rng, 0, 3) != 0;  // the picture as a whole, as DrawAt draws it
        r.w = sized ? sprite->w : Range(rng, 1, 50);
        r.h = sized ? sprite->h : Range(rng, 1, 40);
        r.x0 = Range(rng, -r.w - 4, kW + 4);
        r.y0 = Range(rng, -r.h - 4, kH + 4);
        r.stepU = Range(rng, 0, 1) ? 1 : -1;
        r.stepV = Range(rng, 0, 1) ? 1 : -1;
        // Mirrored as a flip draws it (from w to 0), or reaching past the source edges.
        r.u0 = sized ? (r.stepU > 0 ? 0 : sprite->w) : Range(rng, -6, sprite->w + 6);
        r.v0 = sized ? (r.stepV > 0 ? 0 : sprite->h) : Range(rng, -6, sprite->h + 6);
        int left = 0, top = 0, right = kW - 1, bottom = kH - 1;
        if (n % 3 == 1) {  // a clip touching one edge of the screen or none
            left = Range(rng, 0, kW - 1);
            right = Range(rng, left, kW - 1);
            top = Range(rng, 0, kH - 1);
            bottom = Range(rng, top, kH - 1);
        }
        const bool masked = Range(rng, 0, 3) != 0;
        SCOPED_TRACE(testing::Message() << "case " << n << " sprite " << sprite->w << "x" << sprite->h << " rect "
                                        << r.x0 << "," << r.y0 << " " << r.w << "x" << r.h << " from " << r.u0 << ","
                                        << r.v0 << " steps " << r.stepU << "," << r.stepV << " masked " << masked);
        Begin(cached_.get(), masked, left, top, right, bottom);
        SetSourceSprite(sprite.get(), cache.get());
        DrawRect(r, Range(rng, 0, 3), Range(rng, 0, 1) ? 1 : 3);
        Begin(plotted_.get(), masked, left, top, right, bottom);
        SetSourceSprite(sprite.get());
        PlotRect(r, left, top, right, bottom);
        ASSERT_EQ(Pixels565(cached_.get()), Pixels565(plotted_.get()));
    }
}

// Turned, scaled, sheared and free quads, and rectangles whose source corners are not a
// rectangle of their size: with the cache they draw what they draw without it (rows of a
// quad stretched only vertically read one source pixel each).
TEST_F(SpriteCacheReferenceTest, TransformedQuadsDrawAsWithoutTheCache) {
    std::mt19937 rng(1919);
    SurfacePtr sprite = RandomSprite(rng, 24, 20, 0);
    SpriteDrawCache cache(sprite.get());
    for (int n = 0; n < 4000; ++n) {
        const float w = 24, h = 20;
        float p[8], uv[8] = {0, 0, w, 0, w, h, 0, h};
        const float x0 = Range(rng, -30, kW), y0 = Range(rng, -30, kH);
        if (n % 4 == 0) {  // stretched or squeezed vertically only, maybe mirrored
            const float sy = (Range(rng, 1, 30) / 10.0f) * (Range(rng, 0, 1) ? 1 : -1);
            const float q[8] = {x0, y0, x0 + w, y0, x0 + w, y0 + h * sy, x0, y0 + h * sy};
            std::copy(q, q + 8, p);
        } else if (n % 4 == 1) {  // sheared along x
            const float shear = Range(rng, -20, 20);
            const float q[8] = {x0, y0, x0 + w, y0, x0 + w + shear, y0 + h, x0 + shear, y0 + h};
            std::copy(q, q + 8, p);
        } else if (n % 4 == 2) {  // the picture's rectangle, one source value moved
            const float q[8] = {x0, y0, x0 + w, y0, x0 + w, y0 + h, x0, y0 + h};
            std::copy(q, q + 8, p);
            uv[Range(rng, 0, 7)] += Range(rng, 0, 1) ? 1 : -1;
        } else {
            for (int i = 0; i < 8; ++i) p[i] = Range(rng, -20, i % 2 ? kH + 20 : kW + 20);
        }
        const bool masked = Range(rng, 0, 1) == 1;
        SCOPED_TRACE(testing::Message() << "quad " << n);
        const auto draw = [&](SDL_Surface* target, SpriteDrawCache* c) {
            Begin(target, masked, 0, 0, kW - 1, kH - 1);
            SetSourceSprite(sprite.get(), c);
            DrawTexturedQuad(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], uv[0], uv[1], uv[2], uv[3], uv[4], uv[5],
                             uv[6], uv[7]);
        };
        draw(cached_.get(), &cache);
        draw(plotted_.get(), nullptr);
        ASSERT_EQ(Pixels565(cached_.get()), Pixels565(plotted_.get()));
    }
}

// The cached rows follow every palette change: through SetSpritePalette, and through a
// direct change once the source is set again after ClearSourceSprite. Rows drawn under an
// old palette are made again, also when only some rows were drawn in between.
TEST_F(SpriteCacheReferenceTest, PaletteChangesRemakeTheCopy) {
    std::mt19937 rng(7);
    SurfacePtr sprite = RandomSprite(rng, 16, 12, 1);
    SpriteDrawCache cache(sprite.get());
    const Rect whole{4, 4, 16, 12, 0, 0, 1, 1};
    const auto check = [&](int bottom, const char* what) {
        SCOPED_TRACE(what);
        Begin(cached_.get(), true, 0, 0, kW - 1, bottom);
        SetSourceSprite(sprite.get(), &cache);
        DrawRect(whole, 0, 1);
        Begin(plotted_.get(), true, 0, 0, kW - 1, bottom);
        SetSourceSprite(sprite.get());
        PlotRect(whole, 0, 0, kW - 1, bottom);
        ASSERT_EQ(Pixels565(cached_.get()), Pixels565(plotted_.get()));
    };
    check(kH - 1, "first palette");
    RandomPalette(rng, sprite.get());
    check(8, "second palette, top rows only");
    check(kH - 1, "second palette, every row");
    const std::vector<uint16_t> before = Pixels565(cached_.get());
    RandomPalette(rng, sprite.get(), true);
    ClearSourceSprite();
    check(kH - 1, "changed directly, source set again");
    EXPECT_NE(Pixels565(cached_.get()), before);
}

// Every state other than the untinted Copy (the other modes, the tint, the mask either
// way) draws the rectangle as its plots do, the cache being set.
TEST_F(SpriteCacheReferenceTest, OtherModesAndTintDrawAsThePlots) {
    std::mt19937 rng(4);
    SurfacePtr sprite = RandomSprite(rng, 20, 8, 0);
    SpriteDrawCache cache(sprite.get());
    const Rect r{-3, 5, 20, 8, 20, 0, -1, 1};
    for (int entry = 0; entry < 16; ++entry) {
        for (int tinted = 0; tinted < 2; ++tinted) {
            SCOPED_TRACE(testing::Message() << "entry " << entry << " tinted " << tinted);
            const auto draw = [&](SDL_Surface* target, bool asQuad) {
                Begin(target, entry >= 8, 0, 0, kW - 1, kH - 1);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const uint16_t c = static_cast<uint16_t>(x * 1500 + y * 7919);
                        std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch + x * 2, &c, 2);
                    }
                SetTintColor(40, 200, 90);
                SetTintWeights(tinted ? 150 : 255, tinted ? 100 : 0);
                SetBlendMode(entry % 8, 170, entry % 8 < 4 ? 90 : 0x50A0F0);
                SetSourceSprite(sprite.get(), asQuad ? &cache : nullptr);
                if (asQuad) DrawRect(r, 2, 3);
                else PlotRect(r, 0, 0, kW - 1, kH - 1);
            };
            draw(cached_.get(), true);
            draw(plotted_.get(), false);
            ASSERT_EQ(Pixels565(cached_.get()), Pixels565(plotted_.get()));
        }
    }
}

// A cache made for one surface is not used for another with the same size.
TEST_F(SpriteCacheReferenceTest, CacheOfAnotherSurfaceIsIgnored) {
    std::mt19937 rng(5);
    SurfacePtr a = RandomSprite(rng, 10, 10, 1), b = RandomSprite(rng, 10, 10, 0);
    SpriteDrawCache cacheOfA(a.get());
    EXPECT_TRUE(cacheOfA.IsFor(a.get()));
    EXPECT_FALSE(cacheOfA.IsFor(b.get()));
    const Rect r{2, 2, 10, 10, 0, 0, 1, 1};
    Begin(cached_.get(), true, 0, 0, kW - 1, kH - 1);
    SetSourceSprite(b.get(), &cacheOfA);
    DrawRect(r, 0, 1);
    Begin(plotted_.get(), true, 0, 0, kW - 1, kH - 1);
    SetSourceSprite(b.get());
    PlotRect(r, 0, 0, kW - 1, kH - 1);
    EXPECT_EQ(Pixels565(cached_.get()), Pixels565(plotted_.get()));
}

// The archive makes each picture's cache at load; linked pictures share it, and an
// entry's cache goes with its picture.
TEST(SpriteArchiveCacheTest, PicturesCarryTheirCacheAndLinksShareIt) {
    SffArchive file;
    SffSprite own;
    own.pcx = WritePcx(MakeTestPicture(6, 3));
    file.sprites = {own, LinkedSprite(1, 0, 0), LinkedSprite(2, 0, 2)};
    const std::string bytes = WriteSpriteArchive(file);
    SpriteArchive archive;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_EQ(archive.Read(rw, true), 3);
    SDL_RWclose(rw);
    ASSERT_NE(archive.entries[0].drawCache, nullptr);
    EXPECT_TRUE(archive.entries[0].drawCache->IsFor(archive.entries[0].surface));
    EXPECT_EQ(archive.entries[1].drawCache, archive.entries[0].drawCache);
    EXPECT_EQ(archive.entries[2].drawCache, nullptr);  // no picture, no cache
    archive.entries[1].FreeSurface();
    EXPECT_EQ(archive.entries[1].drawCache, nullptr);
    EXPECT_NE(archive.entries[0].drawCache, nullptr);
}

}  // namespace
