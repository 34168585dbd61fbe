// The quad rasterizer against a plain, unoptimised model of its rules (vertex sort, side
// tests and chains, 16.16 edge stepping row by row, spans [xL, xR) with one division per
// row, the clip advance, texel clamping), pixel for pixel on random quads and clips.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// Draws random textured quads with the renderer and with a slow model, and compares the two
// pictures texel by texel. The sprite gives each texel its own palette index, so a pixel's colour
// tells which texel was sampled. In the model, Draw sorts the vertices, splits them into a left
// and a right chain, and walks both edges down together, filling one span per row. One model
// object serves all quads, so Draw resets its picture and edges on every call.
constexpr int kW = 96, kH = 64;  // target
constexpr int kTex = 16;         // texel sprite: pixel (u, v) has index v * 16 + u
// Lies outside the index range 0 to 255, so an untouched pixel cannot be mistaken for texel 0.
constexpr int kEmpty = -1;

struct Clip {
    int left, top, right, bottom;  // inclusive, inside the target
};

// Each target pixel's texel index, or kEmpty.
using Picture = std::vector<int>;

class ModelRasterizer {
public:
    Picture Draw(const int (&xy)[8], const int (&uv)[8], const Clip& clip) {
        picture_.assign(kW * kH, kEmpty);
        // A quad is dropped early only when all four vertices lie beyond the same side of the
        // clip; one that merely straddles a corner goes on and is clipped row by row.
        bool right = true, below = true, leftOf = true, above = true;
        for (int i = 0; i < 4; ++i) {
            right = right && xy[2 * i] > clip.right;
            below = below && xy[2 * i + 1] > clip.bottom;
            leftOf = leftOf && xy[2 * i] < clip.left;
            above = above && xy[2 * i + 1] < clip.top;
        }
        if (right || below || leftOf || above) return picture_;
        // x, u and v become 16.16 fixed point, while y stays a whole row number.
        for (int i = 0; i < 4; ++i) v_[i] = {xy[2 * i] * 65536, xy[2 * i + 1], uv[2 * i] * 65536, uv[2 * i + 1] * 65536};
        int slot[4] = {0, 1, 2, 3};
        // The order of these exchanges matters when vertices share a row, because it decides which
        // becomes a or b. For rows 5, 3, 5, 3 it yields vertices 1, 3, 2, 0, where a stable sort
        // would yield 1, 3, 0, 2.
        const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        for (const auto& p : pairs) {
            if (v_[slot[p[1]]].y < v_[slot[p[0]]].y) std::swap(slot[p[0]], slot[p[1]]);
        }
        const int t = slot[0], a = slot[1], b = slot[2], z = slot[3];
        // The line from the top vertex t to the bottom vertex z divides the quad; the sides on
        // which a and b fall decide the chains.
        const bool aLeft = Left(a, t, z), bLeft = Left(b, t, z);
        if (!aLeft && bLeft) {
            left_ = {t, b, z};
            right_ = {t, a, z};
        } else if (aLeft && !bLeft) {
            left_ = {t, a, z};
            right_ = {t, b, z};
        } else if (!aLeft) {
            left_ = {t, z};
            // With both middle vertices on the right, the left edge is the straight line t to z
            // and the right chain follows the outermost points. If a lies left of the line t to b
            // it is skipped; otherwise b is kept only when it lies right of the line a to z.
            if (!Left(a, t, b)) right_ = !Left(b, a, z) ? std::vector<int>{t, a, b, z} : std::vector<int>{t, a, z};
            else right_ = {t, b, z};
        } else {
            right_ = {t, z};
            // The mirror image of the case above, except that a point exactly on a line counts as
            // left, so here it stays in the chain.
            if (Left(a, t, b)) left_ = Left(b, a, z) ? std::vector<int>{t, a, b, z} : std::vector<int>{t, a, z};
            else left_ = {t, b, z};
        }
        l_ = Edge{};
        r_ = Edge{};
        Next(l_, left_);
        Next(r_, right_);
        // The bottom vertex's own row is not drawn, so a quad from y = 0 to y = 1 fills one row
        // and a flat one fills none.
        const int last = std::min(v_[z].y - 1, clip.bottom);
        for (int row = v_[t].y; row <= last; ++row) {
            // Rows above the clip are still stepped, so the edges arrive at the first visible row
            // with the right position and texel.
            if (row >= clip.top) Row(row, clip);
            Step(l_, left_);
            Step(r_, right_);
        }
        return picture_;
    }

private:
    struct V {
        int32_t x;
        int y;
        int32_t u, v;
    };
    // A walk down one chain: the current segment, the rows left in it, and the 16.16 values with
    // their step per row.
    struct Edge {
        size_t segment = 0;
        int lines = 0;
        int32_t x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;
    };

    bool Left(int p, int top, int bottom) const {
        int64_t h = v_[bottom].y - v_[top].y;
        // All vertices share one row here; a height of 1 avoids dividing by zero.
        if (h == 0) h = 1;
        const int64_t lineX =
            ((int64_t(v_[p].y - v_[top].y) << 16) / h) * ((v_[bottom].x - v_[top].x) >> 16) + v_[top].x;
        // Zero counts as left. For a line from (0, 0) to (10, 4), row 1 gives 16384 * 10 = 163840,
        // which is 2.5 pixels, so a point at x = 2 is left and one at x = 3 is not.
        return lineX - v_[p].x >= 0;
    }
    void Next(Edge& e, const std::vector<int>& chain) {
        // Segments without rows, such as a flat top, are passed over because they have no step to
        // compute. Each new segment starts at its exact vertex, which discards the rounding of the
        // one before: 10 pixels over 3 rows step by 218453 and would end at 655359 instead of
        // 655360.
        for (; e.segment + 1 < chain.size(); ++e.segment) {
            const V& p = v_[chain[e.segment]];
            const V& q = v_[chain[e.segment + 1]];
            e.lines = q.y - p.y;
            e.x = p.x;
            e.u = p.u;
            e.v = p.v;
            if (e.lines != 0) {
                e.dx = (q.x - p.x) / e.lines;
                e.du = (q.u - p.u) / e.lines;
                e.dv = (q.v - p.v) / e.lines;
                return;
            }
        }
    }
    void Step(Edge& e, const std::vector<int>& chain) {
        e.lines -= 1;
        // A segment of 4 rows is stepped three times; the fourth step moves to the next vertex
        // instead. At the end of the chain the values simply stay.
        if (e.lines > 0) {
            e.x += e.dx;
            e.u += e.du;
            e.v += e.dv;
        } else if (e.segment + 1 < chain.size()) {
            ++e.segment;
            Next(e, chain);
        }
    }
    void Row(int row, const Clip& clip) {
        const int xL = l_.x >> 16, xR = r_.x >> 16;
        // Crossed edges, as in a self-intersecting quad, leave the row empty.
        if (xR < xL) return;
        // Keeps the division below valid when both edges meet in one column; the span is then
        // empty anyway.
        const int width = xR == xL ? 1 : xR - xL;
        const int32_t du = (r_.u - l_.u) / width, dv = (r_.v - l_.v) / width;
        int32_t u = l_.u, v = l_.v;
        int col = xL;
        // Skipped columns still advance the texel: with xL = -5 and a clip starting at 0, u and v
        // move on by five steps.
        if (xL < clip.left) {
            u += (clip.left - xL) * du;
            v += (clip.left - xL) * dv;
            col = clip.left;
        }
        // The right edge column is excluded, whereas clip.right is inclusive and therefore needs
        // the + 1.
        for (; col < std::min(xR, clip.right + 1); ++col, u += du, v += dv) Plot(col, row, u >> 16, v >> 16);
    }
    void Plot(int x, int y, int u, int v) {
        if (x < 0 || y < 0 || x >= kW || y >= kH) return;
        // Texel corners go up to 16 and some quads use -8 to 24, so values outside the sprite
        // repeat its border texel.
        u = std::clamp(u, 0, kTex - 1);
        v = std::clamp(v, 0, kTex - 1);
        picture_[y * kW + x] = v * kTex + u;
    }

    V v_[4] = {};
    // Indices into v_, from top to bottom; each chain starts at the top vertex and ends at the
    // bottom one.
    std::vector<int> left_, right_;
    Edge l_, r_;
    Picture picture_;
};

// What the renderer drew, as texel indices (the background is not a palette colour).
Picture Read(const SDL_Surface* target, uint16_t background) {
    Picture out(kW * kH, kEmpty);
    std::vector<int> byColour(65536, kEmpty);
    // Inverts the palette, which relies on its 256 colours staying distinct in 565; of two equal
    // ones the later index would win.
    for (int i = 0; i < 256; ++i) byColour[TestPalette565(i)] = i;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const uint16_t c = Pixel565(target, x, y);
            out[y * kW + x] = c == background ? kEmpty : byColour[c];
        }
    }
    return out;
}

TEST(RasterizerReferenceTest, RandomQuadsMatchTheModelPixelForPixel) {
    constexpr uint16_t kBackground = 0x0001;  // no test palette colour has blue 1
    SurfacePtr target = MakeTarget565(kW, kH, kBackground);
    SurfacePtr sprite = MakeTexelSprite(kTex, kTex);
    SetTargetSurface(target.get());
    CreateRasterizer();
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto range = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ModelRasterizer model;
    // The choices below depend on n modulo 3, 2 and 7, which share no factor, so every combination
    // of shape, clip and texel kind appears within 42 quads.
    for (int n = 0; n < 4000; ++n) {
        int xy[8], uv[8];
        if (n % 3 == 0) {  // four free points, often self-intersecting or concave
            for (int i = 0; i < 8; ++i) xy[i] = range(-40, i % 2 ? kH + 40 : kW + 40);
        } else {  // a sprite rectangle turned, scaled and moved, as actors draw
            const float angle = unit(rng) * 6.2831853f, sx = 0.3f + unit(rng) * 3.0f, sy = 0.3f + unit(rng) * 3.0f;
            const float cx = range(-20, kW + 20), cy = range(-20, kH + 20);
            const int w = range(1, 24), h = range(1, 24);
            const float corners[4][2] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
            for (int i = 0; i < 4; ++i) {
                const float px = (corners[i][0] - w / 2.0f) * sx, py = (corners[i][1] - h / 2.0f) * sy;
                // One third of the quads stay upright, which gives exactly vertical and horizontal
                // edges.
                const float turn = n % 3 == 1 ? 0.0f : angle;
                xy[2 * i] = static_cast<int>(cx + std::cos(turn) * px + std::sin(turn) * py);
                xy[2 * i + 1] = static_cast<int>(cy - std::sin(turn) * px + std::cos(turn) * py);
            }
        }
        const int corner[4][2] = {{0, 0}, {kTex, 0}, {kTex, kTex}, {0, kTex}};
        // A dir of 3 walks the corners backwards modulo 4: first = 1 gives 1, 0, 3, 2, a mirrored
        // square.
        const int first = range(0, 3), dir = range(0, 1) ? 1 : 3;  // turned or mirrored texel squares
        for (int i = 0; i < 4; ++i) {
            const int k = (first + i * dir) % 4;
            uv[2 * i] = n % 7 == 0 ? range(-8, 24) : corner[k][0];
            uv[2 * i + 1] = n % 7 == 0 ? range(-8, 24) : corner[k][1];
        }
        Clip clip{0, 0, kW - 1, kH - 1};
        if (n % 2) {
            clip.left = range(0, kW - 1);
            // Drawing right from left upwards keeps the clip at least one pixel wide and inside
            // the target.
            clip.right = range(clip.left, kW - 1);
            clip.top = range(0, kH - 1);
            clip.bottom = range(clip.top, kH - 1);
        }
        ResetRenderer();
        // With the mask on, texel 0 would leave the background showing and read back as empty.
        SetMaskMode(false);
        SetSourceSprite(sprite.get());
        // SetClipRect takes a width and height, so the inclusive edges need + 1.
        SetClipRect(clip.left, clip.top, clip.right - clip.left + 1, clip.bottom - clip.top + 1);
        Fill565(target.get(), kBackground);
        DrawTexturedQuad(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], uv[0], uv[1], uv[2], uv[3], uv[4],
                         uv[5], uv[6], uv[7]);
        const Picture expected = model.Draw(xy, uv, clip);
        const Picture drawn = Read(target.get(), kBackground);
        for (int i = 0; i < kW * kH; ++i) {
            ASSERT_EQ(drawn[i], expected[i]) << "quad " << n << " pixel " << i % kW << "," << i / kW << " points "
                                             << xy[0] << "," << xy[1] << " " << xy[2] << "," << xy[3] << " "
                                             << xy[4] << "," << xy[5] << " " << xy[6] << "," << xy[7];
        }
    }
    FreeRasterizer();
    SetTargetSurface(nullptr);
}

}  // namespace
