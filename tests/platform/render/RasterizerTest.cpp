// Quad coverage, texel choice, clipping, and the line, rectangle and point primitives.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

// Draws quads, lines, rectangles and points into a small 565 surface filled with kBackground, then
// reads the pixels back. Coverage is the set of pixels that no longer hold the background colour.
// Texel choice is checked by colour, since each texel of the 16x16 sprite has its own palette
// index. The fixture sets target, renderer state, source and rasterizer in that order, and a test
// that draws into another surface calls Use again to repeat the first three.
constexpr uint16_t kBackground = 0x0001;

struct Point {
    float x, y;
};

class RasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = MakeTarget565(320, 240, kBackground);
        sprite = MakeTexelSprite(16, 16);
        Use(target.get());
        CreateRasterizer();
    }
    void TearDown() override {
        FreeRasterizer();
        SetTargetSurface(nullptr);
    }
    // ResetRenderer turns the mask on, so SetMaskMode(false) has to follow it. With the mask on,
    // Copy skips index 0 and texel (0, 0) would leave a hole in the coverage.
    void Use(SDL_Surface* t) {
        SetTargetSurface(t);
        ResetRenderer();
        SetMaskMode(false);
        SetSourceSprite(sprite.get());
    }
    // Draws the quad with the sprite's full 16x16 texel square on its four corners.
    static void Quad(const Point (&p)[4], const Point (&uv)[4]) {
        DrawTexturedQuad(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, uv[0].x, uv[0].y, uv[1].x,
                         uv[1].y, uv[2].x, uv[2].y, uv[3].x, uv[3].y);
    }
    // Texel corners are exclusive like pixel corners: 16 is one past the last texel, 15.
    static void Quad(const Point (&p)[4]) { Quad(p, {{0, 0}, {16, 0}, {16, 16}, {0, 16}}); }

    // Goes by colour alone, so a pixel drawn in exactly kBackground would count as untouched.
    std::set<std::pair<int, int>> Covered(const SDL_Surface* t) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < t->h; ++y) {
            for (int x = 0; x < t->w; ++x) {
                if (Pixel565(t, x, y) != kBackground) out.insert({x, y});
            }
        }
        return out;
    }
    std::set<std::pair<int, int>> Covered() const { return Covered(target.get()); }

    // The index is row by row, 16 to a row: (15, 0) is 15, (0, 1) is 16 and (15, 15) is 255, which
    // uses the palette up exactly.
    static uint16_t Texel(int u, int v) { return TestPalette565(v * 16 + u); }

    SurfacePtr target;
    SurfacePtr sprite;
};

// x1 and y1 are exclusive, so (10, 20, 30, 40) gives 20 x 20 = 400 pixels.
std::set<std::pair<int, int>> Rectangle(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> out;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) out.insert({x, y});
    }
    return out;
}

TEST_F(RasterizerTest, RectangleCoversHalfOpenAreaInAnyPointOrder) {
    const struct {
        const char* name;
        Point p[4];
    } cases[] = {
        {"clockwise", {{10, 20}, {30, 20}, {30, 40}, {10, 40}}},
        {"counter-clockwise", {{10, 20}, {10, 40}, {30, 40}, {30, 20}}},
        {"bow-tie", {{10, 20}, {30, 40}, {30, 20}, {10, 40}}},
        {"starting at the bottom", {{30, 40}, {10, 40}, {10, 20}, {30, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Covered sees whatever is on the target, so the pixels of the case before must go first.
        Fill565(target.get(), kBackground);
        Quad(c.p);
        EXPECT_EQ(Covered(), Rectangle(10, 20, 30, 40));
    }
}

// The quad beyond the stepping range does overlap the screen geometrically, in rows 0 to 199, yet
// it must be dropped whole like those with a NaN or infinite corner. The target is not refilled
// between cases because each one has to leave it untouched.
TEST_F(RasterizerTest, DegenerateAndOutOfRangeQuadsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Point p[4];
    } cases[] = {
        {"one y", {{10, 20}, {30, 20}, {50, 20}, {5, 20}}},
        {"not a number", {{10, 20}, {30, 20}, {30, nan}, {10, 40}}},
        {"infinite", {{-inf, 20}, {30, 20}, {30, 40}, {10, 40}}},
        {"beyond the stepping range", {{0, -1e9f}, {300, -1e9f}, {300, 200}, {0, 200}}},
        {"wholly right of the clip", {{400, 0}, {500, 0}, {500, 10}, {400, 10}}},
        {"wholly above the clip", {{0, -30}, {10, -30}, {10, -1}, {0, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quad(c.p);
        EXPECT_TRUE(Covered().empty());
    }
}

// A mirrored axis runs from 16 down to 0, so pixel i samples 16 - i. Pixel 0 lands on 16, which is
// clamped to 15, and pixel 1 reads 15 as well, so texel 15 shows twice and texel 0 not at all.
// Hence the std::min(15, 16 - i) in the mirrored, flipped and turned cases.
TEST_F(RasterizerTest, TexelChoiceFollowsTheQuad) {
    struct Case {
        const char* name;
        Point p[4];
        Point uv[4];
        int x0, y0;  // top left of the drawn area
        int w, h;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        std::pair<int, int> (*texel)(int i, int j);  // texel of the pixel (x0 + i, y0 + j)
    };
    const Case cases[] = {
        {"unscaled", {{50, 60}, {66, 60}, {66, 76}, {50, 76}}, {{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 50, 60, 16, 16,
         [](int i, int j) { return std::make_pair(i, j); }},
        {"mirrored", {{50, 60}, {66, 60}, {66, 76}, {50, 76}}, {{16, 0}, {0, 0}, {0, 16}, {16, 16}}, 50, 60, 16, 16,
         [](int i, int j) { return std::make_pair(std::min(15, 16 - i), j); }},
        {"flipped upside down", {{50, 60}, {66, 60}, {66, 76}, {50, 76}}, {{0, 16}, {16, 16}, {16, 0}, {0, 0}}, 50,
         60, 16, 16, [](int i, int j) { return std::make_pair(i, std::min(15, 16 - j)); }},
        {"doubled", {{0, 0}, {32, 0}, {32, 32}, {0, 32}}, {{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 0, 0, 32, 32,
         [](int i, int j) { return std::make_pair(i / 2, j / 2); }},
        {"half off the left edge", {{-10, 0}, {6, 0}, {6, 16}, {-10, 16}}, {{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 0,
         0, 6, 16, [](int i, int j) { return std::make_pair(i + 10, j); }},
        {"u beyond the width", {{0, 0}, {20, 0}, {20, 1}, {0, 1}}, {{0, 0}, {20, 0}, {20, 1}, {0, 1}}, 0, 0, 20, 1,
         [](int i, int) { return std::make_pair(std::min(i, 15), 0); }},
        {"turned a quarter", {{50, 60}, {66, 60}, {66, 76}, {50, 76}}, {{0, 16}, {0, 0}, {16, 0}, {16, 16}}, 50, 60,
         16, 16, [](int i, int j) { return std::make_pair(j, std::min(15, 16 - i)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill565(target.get(), kBackground);
        Quad(c.p, c.uv);
        EXPECT_EQ(Covered(), Rectangle(c.x0, c.y0, c.x0 + c.w, c.y0 + c.h));
        for (int j = 0; j < c.h; ++j) {
            for (int i = 0; i < c.w; ++i) {
                const auto t = c.texel(i, j);
                ASSERT_EQ(Pixel565(target.get(), c.x0 + i, c.y0 + j), Texel(t.first, t.second)) << i << "," << j;
            }
        }
    }
}

TEST_F(RasterizerTest, RotatedSquareFillsItsConvexOutlineWhateverThePointOrder) {
    // Both diagonals are 40 long, so the area is 40 * 40 / 2 = 800 pixels. A pixel centre inside
    // satisfies |dx| + |dy| <= 20, and the limit of 21 below leaves one pixel of slack along the
    // edges.
    const Point diamond[4] = {{50, 30}, {70, 50}, {50, 70}, {30, 50}};
    Quad(diamond);
    const auto ordered = Covered();
    EXPECT_NEAR(static_cast<double>(ordered.size()), 800.0, 40.0);
    for (const auto& p : ordered) {
        EXPECT_LE(std::fabs(p.first + 0.5 - 50) + std::fabs(p.second + 0.5 - 50), 21.0) << p.first << "," << p.second;
    }
    Fill565(target.get(), kBackground);
    // Top, bottom, right, left: the outline crosses itself, but the same convex shape must be
    // filled. The texels fall elsewhere in this order, so only the coverage is compared.
    const Point crossed[4] = {{50, 30}, {50, 70}, {70, 50}, {30, 50}};
    Quad(crossed);
    EXPECT_EQ(Covered(), ordered);
}

TEST_F(RasterizerTest, QuadsAreClippedAtEveryEdge) {
    const Point screen[4] = {{-50, -50}, {400, -50}, {400, 300}, {-50, 300}};
    Quad(screen);
    EXPECT_EQ(Covered(), Rectangle(0, 0, 320, 240)) << "the last column and row are filled";

    Fill565(target.get(), kBackground);
    // The arguments are x, y, width and height: columns 100 to 139 and rows 50 to 79 stay
    // drawable.
    SetClipRect(100, 50, 40, 30);
    Quad(screen);
    EXPECT_EQ(Covered(), Rectangle(100, 50, 140, 80));
}

TEST_F(RasterizerTest, RowsAboveTheClipAreSkippedExactly) {
    // The same quad drawn 10000 rows lower on a tall target, where nothing is skipped,
    // must give the same rows.
    const Point high[4] = {{5, -10000}, {300, -4000}, {250, 200}, {20, 120}};
    Quad(high);
    // 10240 rows are 10000 + 240, so the last row compared, 239, still has its partner at 10239.
    SurfacePtr tall = MakeTarget565(320, 10240, kBackground);
    Use(tall.get());
    const Point low[4] = {{5, 0}, {300, 6000}, {250, 10200}, {20, 10120}};
    Quad(low);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(Pixel565(target.get(), x, y), Pixel565(tall.get(), x, y + 10000)) << x << "," << y;
        }
    }
}

TEST_F(RasterizerTest, NothingIsWrittenOutsideTheTargetWhateverTheClip) {
    // A target inside a larger buffer: its pitch leaves a guard band right of each row,
    // and rows of guard above and below.
    std::vector<uint16_t> buffer(40 * 22, 0x5555);
    // The surface starts one buffer row down, and its pitch of 80 bytes is 40 pixels, of which 32
    // belong to the target. SDL does not copy the pixels, so the buffer is declared first and
    // outlives the surface.
    SurfacePtr inner(SDL_CreateRGBSurfaceFrom(buffer.data() + 40, 32, 20, 16, 80, 0xF800, 0x07E0, 0x001F, 0));
    Use(inner.get());
    SetClipRect(-1000, -1000, 5000, 5000);
    // White fill makes the result independent of the source: a pixel is 0xFFFF if written and
    // 0x5555 if not.
    SetBlendMode(kBlendFill, 0, 0xFFFFFF);
    FillRect(-1000, -1000, 1 << 30, 1 << 30);
    // Here x + width does not fit in an int, so the right edge cannot be had by plain int
    // addition.
    FillRect(std::numeric_limits<int>::max() - 5, 0, 100, 100);
    const Point big[4] = {{-500, -500}, {900, -500}, {900, 900}, {-500, 900}};
    Quad(big);
    DrawLine(-30000, 5, 30000, 5);
    // Each of these two points is one step past an edge. Written unchecked, the first would land
    // in the guard band right of the top row and the second in the guard row below.
    DrawPoint(32, 0, 0, 0);
    DrawPoint(0, 20, 0, 0);
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Buffer row y is target row y - 1, because row 0 is guard.
            const bool inside = y >= 1 && y <= 20 && x < 32;
            if (!inside) ASSERT_EQ(buffer[y * 40 + x], 0x5555) << x << "," << y;
            else ASSERT_EQ(buffer[y * 40 + x], 0xFFFF) << x << "," << y;
        }
    }
}

// Coordinates are cut to 16 bits before drawing, so 65536 + 2 starts the line at x = 2. A line
// drawn backwards must give the same points as forwards. The expected values are sets, which
// cannot show a point plotted twice; the next test covers that.
TEST_F(RasterizerTest, LinesPlotBresenhamPointsInsideTheClip) {
    const struct {
        const char* name;
        int x0, y0, x1, y1;
        std::set<std::pair<int, int>> points;
    } cases[] = {
        {"shallow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"shallow reversed", 3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"one point", 5, 5, 5, 5, {{5, 5}}},
        {"clipped at the left", -2, 7, 1, 7, {{0, 7}, {1, 7}}},
        {"taken as 16-bit", 65536 + 2, 9, 4, 9, {{2, 9}, {3, 9}, {4, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill565(target.get(), kBackground);
        DrawLine(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Covered(), c.points);
    }
}

TEST_F(RasterizerTest, SinglePointLineIsPlottedOnce) {
    SetIndex(sprite.get(), 0, 0, 1);  // colour (8, 0, 128)
    // Weights of 256 keep source and destination in full. One plot on black gives the colour
    // itself, while a second would add it again and turn red 8 into 16.
    SetBlendMode(kBlendAdd, 256, 256);
    Fill565(target.get(), 0);
    DrawLine(4, 4, 4, 4);
    EXPECT_EQ(Pixel565(target.get(), 4, 4), TestPalette565(1));
}

TEST_F(RasterizerTest, FillRectLeavesTheMaskOffAndReadsSourcePixelZero) {
    SetMaskMode(true);
    // The texel sprite has index 0 at this place; 7 gives the fill a colour that can be told
    // apart.
    SetIndex(sprite.get(), 0, 0, 7);
    FillRect(2, 3, 4, 5);
    EXPECT_FALSE(IsMaskEnabled());
    EXPECT_EQ(Covered(), Rectangle(2, 3, 6, 8));
    // (5, 7) is the last pixel of the 4x5 rectangle that starts at (2, 3).
    EXPECT_EQ(Pixel565(target.get(), 5, 7), TestPalette565(7));
    Fill565(target.get(), kBackground);
    FillRect(2, 3, -4, 5);
    EXPECT_TRUE(Covered().empty());
}

TEST_F(RasterizerTest, PointsClampTheirTexelAndDropPixelsOffTheTarget) {
    // Texel (100, -5) is clamped on each axis to (15, 0), whereas a target position off the
    // surface is dropped, not clamped.
    DrawPoint(1, 1, 100, -5);
    EXPECT_EQ(Pixel565(target.get(), 1, 1), Texel(15, 0));
    DrawPoint(-1, 0, 0, 0);
    DrawPoint(320, 0, 0, 0);
    EXPECT_EQ(Covered().size(), 1u);
}

}  // namespace
