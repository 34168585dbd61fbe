// The scalers on a tiny frame.
#include "engine/platform/render/Scalers.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

namespace {

// A 4x2 frame whose pixels all differ.
SurfacePtr TinyFrame() {
    SurfacePtr s = MakeTarget565(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Row 0 holds 0x1001 to 0x1004 and row 1 holds 0x2001 to 0x2004. None is 0 or 0x5555,
            // so blackened and unwritten pixels cannot pass for copied ones.
            const uint16_t c = static_cast<uint16_t>(0x1000 * (y + 1) + x + 1);
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = c;
        }
    }
    return s;
}

TEST(ScalersTest, WideningRepeatsPixelsAndRowsBlackeningScanlines) {
    using Scaler = void (*)(SDL_Surface*, SDL_Surface*);
    const struct {
        const char* name;
        Scaler scaler;
        int w, h;
        bool scanlines;
    } cases[] = {
        {"x2 doubling", ScaleX2, 8, 4, false},       {"x2 one row each", ScaleX2, 8, 2, false},
        {"x4 four rows", ScaleX4, 16, 8, false},     {"x4 one row each", ScaleX4, 16, 2, false},
        {"x2 scanlines", ScaleX2Scanlines, 8, 4, true}, {"x4 scanlines", ScaleX4Scanlines, 16, 8, true},
        {"factor 1 copies", ScaleX2, 4, 2, false},   {"narrow tall window", ScaleX2, 4, 4, false},
        {"destination too small", ScaleX4, 3, 1, false},
    };
    const SurfacePtr source = TinyFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr dest = MakeTarget565(c.w, c.h, 0x5555);
        c.scaler(source.get(), dest.get());
        // Each axis has its own factor, the whole number of times the 4x2 source fits, and at
        // least 1. 16x2 gives 4 across and 1 down. For 3x1 both divisions give 0 and are raised to
        // 1, so the top left part is copied unscaled.
        const int fx = std::max(1, c.w / 4), fy = std::max(1, c.h / 2);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // Odd rows within each group are black: with four rows to a source row, rows 1 and
                // 3 of the group. With one row each nothing would be blackened.
                const bool black = c.scanlines && (y % fy) % 2 == 1;
                const uint16_t expected = black ? 0 : Pixel565(source.get(), x / fx, y / fy);
                ASSERT_EQ(Pixel565(dest.get(), x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(ScalersTest, TwoXSaIMasksFollowTheDepth) {
    SurfacePtr s15(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 15, 0x7C00, 0x03E0, 0x001F, 0));
    ASSERT_TRUE(InitTwoXSaIMasks(s15.get()));
    // Each mask holds the 16-bit pattern twice, for two pixels at once. The colour mask clears the
    // lowest bit of each channel, so a shift right by one cannot spill into the next channel, and
    // lowPixel holds just those bits. The quarter masks do the same with the lowest two bits.
    EXPECT_EQ(GetTwoXSaIMasks().colour, 0x7BDE7BDEu);
    EXPECT_EQ(GetTwoXSaIMasks().lowPixel, 0x04210421u);
    EXPECT_EQ(GetTwoXSaIMasks().quarterColour, 0x739C739Cu);
    EXPECT_EQ(GetTwoXSaIMasks().quarterLowPixel, 0x0C630C63u);
    SurfacePtr s32(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    EXPECT_FALSE(InitTwoXSaIMasks(s32.get()));
    // A 32-bit surface is refused, and the 15-bit masks set above stay in force.
    EXPECT_EQ(GetTwoXSaIMasks().colour, 0x7BDE7BDEu) << "unchanged";
    SurfacePtr s16 = MakeTarget565(2, 2);
    ASSERT_TRUE(InitTwoXSaIMasks(s16.get()));
    EXPECT_EQ(GetTwoXSaIMasks().colour, 0xF7DEF7DEu);
    EXPECT_EQ(GetTwoXSaIMasks().lowPixel, 0x08210821u);
    EXPECT_EQ(GetTwoXSaIMasks().quarterColour, 0xE79CE79Cu);
    EXPECT_EQ(GetTwoXSaIMasks().quarterLowPixel, 0x18631863u);
}

TEST(ScalersTest, TwoXSaIKeepsSourcePixelsAndSmoothsEdges) {
    // The masks are shared state, and the test before may have left others, so they are set here
    // from a 565 surface.
    SurfacePtr probe = MakeTarget565(1, 1);
    InitTwoXSaIMasks(probe.get());

    // Between equal neighbours there is nothing to smooth, so the output must be the same colour
    // throughout, here also with odd source sizes.
    SurfacePtr uniform = MakeTarget565(5, 3, 0x39E7);
    SurfacePtr out = MakeTarget565(10, 6, 0x5555);
    ScaleTwoXSaI(uniform.get(), out.get());
    for (uint16_t p : Pixels565(out.get())) ASSERT_EQ(p, 0x39E7);

    // A vertical black-to-white step: source pixels stay at (2x, 2y), and the column
    // between gets the mean.
    SurfacePtr step = MakeTarget565(4, 4, 0x0000);
    for (int y = 0; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(step->pixels) + y * step->pitch)[x] = 0xFFFF;
    }
    SurfacePtr big = MakeTarget565(8, 8, 0x5555);
    ScaleTwoXSaI(step.get(), big.get());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) ASSERT_EQ(Pixel565(big.get(), 2 * x, 2 * y), Pixel565(step.get(), x, y));
        // Source columns 1 (black) and 2 (white) land on 2 and 4, so column 3 lies between them.
        // The mean is (0xFFFF & 0xF7DE) >> 1 = 0x7BEF.
        EXPECT_EQ(Pixel565(big.get(), 3, 2 * y), 0x7BEF);
    }

    SurfacePtr wrong = MakeTarget565(8, 4, 0x5555);  // not an exact doubling: untouched
    ScaleTwoXSaI(step.get(), wrong.get());
    for (uint16_t p : Pixels565(wrong.get())) ASSERT_EQ(p, 0x5555);
}

}  // namespace
