// Blend modes against a plain per-channel model of their formulas, for random colours,
// weights and tints. The model unpacks and packs through the target's SDL pixel format
// (masks, shifts, losses, SDL_MapRGB), independently of the renderer's own helpers.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// Checks the renderer's eight blend modes by working out each expected 565 pixel a second time in
// simple integer arithmetic. The test fills a Case with random inputs, hands the same values to
// the renderer's setters and to Model, then compares the drawn pixels with the one value Model
// returns. Model works in two scales: Packed mixes raw 565 fields with weights out of 256, while
// Expand and Map go through 8-bit channels and back. The tint comes last, on the already packed
// result.
struct Fields {
    int r, g, b;  // raw 565 fields
};

Fields Split(const SDL_PixelFormat* f, uint32_t c) {
    return {static_cast<int>((c & f->Rmask) >> f->Rshift), static_cast<int>((c & f->Gmask) >> f->Gshift),
            static_cast<int>((c & f->Bmask) >> f->Bshift)};
}

// The packed form: each field min(max, (p a + q b) >> 8).
uint16_t Packed(const SDL_PixelFormat* f, uint32_t p, int a, uint32_t q, int b) {
    // The fields keep their own ranges, 31 or 63 at most, and the shift drops the fraction: a full
    // red of 31 at weight 255 with nothing added gives 31 * 255 >> 8 = 30, so only weight 256
    // keeps a field unchanged.
    const Fields x = Split(f, p), y = Split(f, q);
    const auto field = [](int pf, int qf, int a, int b, int max) { return std::min(max, (pf * a + qf * b) >> 8); };
    const int r = field(x.r, y.r, a, b, 0xFF >> f->Rloss);
    const int g = field(x.g, y.g, a, b, 0xFF >> f->Gloss);
    const int bl = field(x.b, y.b, a, b, 0xFF >> f->Bloss);
    return static_cast<uint16_t>((r << f->Rshift) | (g << f->Gshift) | (bl << f->Bshift));
}

// The expanded channels of a target pixel: 8-bit values in the format's steps.
void Expand(const SDL_PixelFormat* f, uint32_t c, int out[3]) {
    const Fields x = Split(f, c);
    // The low bits stay zero instead of being filled from the high ones, so a full red field of 31
    // becomes 248, not 255.
    out[0] = x.r << f->Rloss;
    out[1] = x.g << f->Gloss;
    out[2] = x.b << f->Bloss;
}

// The subtracting modes can go below 0 and a weight of 256 over 255 can pass 255; without the
// clamp the Uint8 cast in Map would wrap, turning 256 into 0.
int Clamp(int v) { return std::clamp(v, 0, 255); }

uint16_t Map(const SDL_PixelFormat* f, const int c[3]) {
    return static_cast<uint16_t>(SDL_MapRGB(const_cast<SDL_PixelFormat*>(f), Uint8(Clamp(c[0])),
                                            Uint8(Clamp(c[1])), Uint8(Clamp(c[2]))));
}

// One random draw of everything a pixel depends on. A mode reads either srcWeight or colour, never
// both, because SetBlendMode takes them through the same argument.
struct Case {
    int mode;
    bool masked;
    int destWeight;
    int srcWeight;  // modes 0..3
    uint32_t colour;  // modes 4..7, with a random top byte
    uint8_t index;
    SDL_Color source;
    uint16_t dest;
    int keep, tint;
    SDL_Color tintColour;
};

uint16_t Model(const SDL_PixelFormat* f, const Case& c) {
    // A masked pixel of index 0 keeps the destination exactly, so this return comes before both
    // blend and tint.
    if (c.masked && c.index == 0) return c.dest;
    const int s8[3] = {c.source.r, c.source.g, c.source.b};
    // Modes 0 and 1 use this source already reduced to 565; modes 2 and 3 use the full 8-bit
    // channels in s8, which can round differently.
    const uint16_t s = Map(f, s8);
    const int k[3] = {static_cast<int>((c.colour >> 16) & 255), static_cast<int>((c.colour >> 8) & 255),
                      static_cast<int>(c.colour & 255)};
    int d[3];
    Expand(f, c.dest, d);
    const int ws = c.srcWeight, wd = c.destWeight;
    int out[3];
    uint16_t result = 0;
    switch (c.mode) {
    case 0: result = s; break;
    case 1: result = Packed(f, s, ws, c.dest, wd); break;
    case 2:
        // Modes 2 and 3 divide by 255 although weights run to 256, so a source channel of 255 at
        // weight 256 gives 256 before clamping.
        for (int i = 0; i < 3; ++i) out[i] = (d[i] * wd - s8[i] * ws) / 255;
        result = Map(f, out);
        break;
    case 3:
        for (int i = 0; i < 3; ++i) out[i] = (s8[i] * ws - d[i] * wd) / 255;
        result = Map(f, out);
        break;
    case 4: result = Map(f, k); break;
    case 5:
        // The constant colour has the fixed weight 256 and only the destination is scaled: k =
        // 200, d = 104 and wd = 128 give (51200 + 13312) / 256 = 252.
        for (int i = 0; i < 3; ++i) out[i] = std::min(255, (k[i] * 256 + d[i] * wd) / 256);
        result = Map(f, out);
        break;
    case 6:
        for (int i = 0; i < 3; ++i) out[i] = (d[i] * wd - k[i] * 256) / 256;
        result = Map(f, out);
        break;
    default:
        for (int i = 0; i < 3; ++i) out[i] = (k[i] * 256 - d[i] * wd) / 256;
        result = Map(f, out);
        break;
    }
    // The constant-colour modes 4 to 7 take the tint only when the mask is on.
    const bool tinted = c.mode < 4 || c.masked;
    // Keep 255 with tint 0 means no tint at all. Running Packed with those weights would still
    // darken the pixel, 31 becoming 30, so the step has to be skipped.
    const bool inForce = c.tint != 0 || c.keep != 255;
    if (tinted && inForce) {
        const int t8[3] = {c.tintColour.r, c.tintColour.g, c.tintColour.b};
        result = Packed(f, Map(f, t8), c.tint, result, c.keep);
    }
    return result;
}

SDL_Color RandomColour(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    return {Uint8(byte(rng)), Uint8(byte(rng)), Uint8(byte(rng)), 0};
}

TEST(BlendReferenceTest, EveryModeMatchesItsFormulaForRandomColours) {
    SurfacePtr target = MakeTarget565(8, 1);
    SurfacePtr sprite = MakeSprite8(8, 1);
    SetTargetSurface(target.get());
    ResetRenderer();
    CreateRasterizer();
    const SDL_PixelFormat* f = target->format;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> weight(0, 256), byte(0, 255), pixel(0, 0xFFFF), coin(0, 3);
    for (int n = 0; n < 20000; ++n) {
        Case c;
        // The mode changes with each case and the mask every eight, so 16 consecutive cases cover
        // every pairing, 1250 times over the whole run.
        c.mode = n % 8;
        c.masked = (n / 8) % 2 == 1;
        c.destWeight = weight(rng);
        c.srcWeight = weight(rng);
        // The top byte is random noise that Model never reads, so a renderer that let it into the
        // result would fail here.
        c.colour = static_cast<uint32_t>(byte(rng)) << 24 | static_cast<uint32_t>(pixel(rng)) << 8 |
                   static_cast<uint32_t>(byte(rng));
        // A quarter of the cases use index 0, the one the mask treats specially; the rest fall in
        // 1 to 255.
        c.index = static_cast<uint8_t>(coin(rng) == 0 ? 0 : 1 + byte(rng) % 255);
        c.source = RandomColour(rng);
        c.dest = static_cast<uint16_t>(pixel(rng));
        const bool tint = coin(rng) < 2;
        c.keep = tint ? weight(rng) : 255;
        c.tint = tint ? weight(rng) : 0;
        c.tintColour = RandomColour(rng);
        SCOPED_TRACE(testing::Message() << "case " << n << " mode " << c.mode << " masked " << c.masked << " wd "
                                        << c.destWeight << " ws " << c.srcWeight << " colour " << std::hex
                                        << c.colour << " dest " << c.dest << std::dec << " keep " << c.keep
                                        << " tint " << c.tint);

        SDL_SetColors(sprite.get(), &c.source, c.index, 1);
        for (int u = 0; u < 8; ++u) SetIndex(sprite.get(), u, 0, c.index);
        // The same surface is used in every case but its palette has just changed, so the source
        // is dropped and selected afresh.
        ClearSourceSprite();
        SetSourceSprite(sprite.get());
        SetTintColor(c.tintColour.r, c.tintColour.g, c.tintColour.b);
        SetTintWeights(c.keep, c.tint);
        SetBlendMode(c.mode, c.destWeight, c.mode < 4 ? static_cast<uint32_t>(c.srcWeight) : c.colour);
        SetMaskMode(c.masked);
        Fill565(target.get(), c.dest);
        DrawPoint(0, 0, 0, 0);                                        // one plot
        // Covers pixels 1 to 7, so the single plot at pixel 0 and the span must both agree with
        // the same expected value. All eight texels hold one index, which makes the texel position
        // irrelevant.
        DrawTexturedQuad(1, 0, 8, 0, 8, 1, 1, 1, 0, 0, 7, 0, 7, 1, 0, 1);  // one unscaled span
        const uint16_t expected = Model(f, c);
        for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel565(target.get(), x, 0), expected) << "pixel " << x;
    }
    FreeRasterizer();
    SetTargetSurface(nullptr);
}

}  // namespace
