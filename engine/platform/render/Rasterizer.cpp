// Rasterizer.cpp -- the quad rasterizer and the drawing primitives.
#include "engine/platform/render/Rasterizer.h"

#include "engine/platform/render/BlendPlot.h"
#include "engine/platform/render/Renderer_local.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// Fills quads, lines, rectangles and single pixels in the current target. DrawTexturedQuad checks
// and truncates its floats, locks the surfaces and calls Fill, which copies rows directly for an
// unscaled upright sprite where it can, and otherwise walks a left and a right edge chain
// downwards, handing each row to the active span function. The edges point into the rasterizer's
// own vertex array, so one rasterizer serves one fill at a time. Lines, rectangles and points work
// without CreateRasterizer.
std::unique_ptr<QuadRasterizer> rasterizer;

// Locks a surface for the length of a primitive when SDL requires it.
class SurfaceLock {
public:
    // surface_ stays null when no lock is needed or locking fails, so the destructor unlocks only
    // what was locked here.
    explicit SurfaceLock(SDL_Surface* surface) : surface_(surface && SDL_MUSTLOCK(surface) ? surface : nullptr) {
        if (surface_ && SDL_LockSurface(surface_) != 0) surface_ = nullptr;
    }
    ~SurfaceLock() {
        if (surface_) SDL_UnlockSurface(surface_);
    }
    // A copy would unlock the same surface a second time.
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface* surface_;
};

uint16_t* TargetRow(const SDL_Surface* t, int row) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(t->pixels) + row * t->pitch);
}

// Keeps the difference of two 16.16 values inside 32 bits: 2 * 16383 * 65536 = 2147352576, just
// under the limit of 2147483647.
bool WithinStepRange(int value) {
    return value >= -QuadRasterizer::kMaxCoordinate && value <= QuadRasterizer::kMaxCoordinate;
}

}  // namespace

// The renderer's clip cut to the current target (the target may have changed since the
// clip was set); empty without a drawable target.
QuadRasterizer::ClipBox QuadRasterizer::CurrentClip() {
    const RendererGlobals& g = Renderer();
    if (!g.target || !g.target->pixels) return {0, 0, -1, -1};
    const RenderState& s = g.state;
    return {std::max(s.clipLeft, 0), std::max(s.clipTop, 0), std::min(s.clipRight, g.target->w - 1),
            std::min(s.clipBottom, g.target->h - 1)};
}

void QuadRasterizer::Fill(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int u0, int v0, int u1,
                          int v1, int u2, int v2, int u3, int v3) {
    const int xy[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
    const int uv[8] = {u0, v0, u1, v1, u2, v2, u3, v3};
    for (int i = 0; i < 8; ++i) {
        if (!WithinStepRange(xy[i]) || !WithinStepRange(uv[i])) return;
    }
    const ClipBox clip = CurrentClip();
    // An empty clip or a quad wholly past one side ends here, before any edge is set up.
    if (clip.left > clip.right || clip.top > clip.bottom || IsOutside(xy, clip)) return;
    const SpanSource source = CurrentSpanSource();
    UnscaledRect rect;
    if (CanCopyCachedRows(source) && FindUnscaledRect(xy, uv, rect)) {  // a sprite drawn as it is stored
        FillUnscaledRect(rect, clip, source);
        return;
    }
    Setup(xy, uv, clip);
    int row = firstRow_;
    if (row < clip.top) {  // rows above the clip are stepped over, not drawn
        // Both edges must advance by the same number of rows, or the spans would join points of
        // different heights.
        SkipRows(left_, static_cast<long long>(clip.top) - row);
        SkipRows(right_, static_cast<long long>(clip.top) - row);
        row = clip.top;
    }
    const SpanFunction span = GetActiveSpan();  // state cannot change during a fill
    const SDL_Surface* target = Renderer().target;
    uint8_t* rows = static_cast<uint8_t*>(target->pixels);
    const int pitch = target->pitch;
    for (; row <= lastRow_; ++row) {
        FillRow(reinterpret_cast<uint16_t*>(rows + row * pitch), clip, span, source);
        StepEdges();
    }
}

bool QuadRasterizer::FindUnscaledRect(const int* xy, const int* uv, UnscaledRect& r) {
    r.x0 = std::min({xy[0], xy[2], xy[4], xy[6]});
    r.x1 = std::max({xy[0], xy[2], xy[4], xy[6]});
    r.y0 = std::min({xy[1], xy[3], xy[5], xy[7]});
    r.y1 = std::max({xy[1], xy[3], xy[5], xy[7]});
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w < 1 || h < 1) return false;
    // The bottom right corner sets bit 3, and four different corners give 15. A repeated corner
    // leaves a bit clear, so the shape is refused below.
    int corners = 0;  // bit (right + 2 * bottom) of each corner given
    int uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    for (int i = 0; i < 4; ++i) {
        const int x = xy[2 * i], y = xy[2 * i + 1];
        if ((x != r.x0 && x != r.x1) || (y != r.y0 && y != r.y1)) return false;
        corners |= 1 << ((x == r.x1) + 2 * (y == r.y1));
        (x == r.x0 ? uLeft : uRight) = uv[2 * i];
        (y == r.y0 ? vTop : vBottom) = uv[2 * i + 1];
    }
    if (corners != 15) return false;
    // Equal sizes mean one source pixel per target pixel; anything scaled goes through the edge
    // chains.
    if (std::abs(uRight - uLeft) != w || std::abs(vBottom - vTop) != h) return false;
    r.u0 = uLeft;
    r.v0 = vTop;
    r.stepU = uRight > uLeft ? 1 : -1;
    r.stepV = vBottom > vTop ? 1 : -1;
    // The first loop keeps just the last u or v seen on each side, so two corners of one side may
    // still disagree, as in a sprite turned by 90 degrees. This pass refuses those.
    for (int i = 0; i < 4; ++i) {  // each corner carries its own source corner
        const int x = xy[2 * i], y = xy[2 * i + 1];
        if (uv[2 * i] != r.u0 + r.stepU * (x - r.x0) || uv[2 * i + 1] != r.v0 + r.stepV * (y - r.y0)) return false;
    }
    return true;
}

void QuadRasterizer::FillUnscaledRect(const UnscaledRect& r, const ClipBox& clip, const SpanSource& source) {
    // x1 and y1 are exclusive while the clip is inclusive, hence the - 1.
    const int top = std::max(r.y0, clip.top), bottom = std::min(r.y1 - 1, clip.bottom);
    const int left = std::max(r.x0, clip.left), right = std::min(r.x1 - 1, clip.right);
    if (top > bottom || left > right) return;
    SDL_Surface* target = Renderer().target;
    // The source start moves along with the clipped corner: a sprite at x0 = -4 with u0 = 0 and
    // stepU = 1, clipped at 0, starts at source column 4.
    CopyCachedRows(TargetRow(target, top) + left, target->pitch, bottom - top + 1, right - left + 1,
                   r.u0 + r.stepU * (left - r.x0), r.stepU, r.v0 + r.stepV * (top - r.y0), r.stepV, source);
}

// Reports a quad as outside only when all four corners lie past the same side. One that passes a
// corner of the clip diagonally is let through, and the row clipping removes its pixels.
bool QuadRasterizer::IsOutside(const int* xy, const ClipBox& clip) {
    bool right = true, below = true, leftOf = true, above = true;
    for (int i = 0; i < 4; ++i) {
        const int x = xy[2 * i], y = xy[2 * i + 1];
        right = right && x > clip.right;
        below = below && y > clip.bottom;
        leftOf = leftOf && x < clip.left;
        above = above && y < clip.top;
    }
    return right || below || leftOf || above;
}

void QuadRasterizer::Setup(const int* xy, const int* uv, const ClipBox& clip) {
    for (int i = 0; i < 4; ++i) {
        // y stays in whole pixels because the edges advance one row at a time; the other values
        // need a fraction for their steps.
        vertex_[i] = {xy[2 * i] * 65536, xy[2 * i + 1], uv[2 * i] * 65536, uv[2 * i + 1] * 65536};
    }
    const Vertex* s[4] = {&vertex_[0], &vertex_[1], &vertex_[2], &vertex_[3]};
    // The three pairs with 0 bring the topmost vertex to the front, the two with 1 settle the
    // second, and the last orders the bottom two. Only pointers are swapped.
    static const int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& p : kPairs) {
        if (s[p[1]]->y < s[p[0]]->y) std::swap(s[p[0]], s[p[1]]);
    }
    sorted_[0] = s[0];
    sorted_[1] = s[1];
    sorted_[2] = s[2];
    sorted_[3] = s[3];
    // The chains need the sorted vertices, and the edges can load their first segment only once
    // the chains exist.
    BuildChains();
    NextLeftEdge();
    NextRightEdge();
    firstRow_ = s[0]->y;
    // The bottom vertex's row is left out: y from 10 to 20 fills rows 10 to 19. A quad of no
    // height gets a last row above its first and draws nothing.
    lastRow_ = std::min(s[3]->y - 1, clip.bottom);
}

bool QuadRasterizer::LeftOfLine(const Vertex& p, const Vertex& top, const Vertex& bottom) {
    long long h = bottom.y - top.y;
    // With no height, p is at the top's y as well, so the fraction is 0 and the line's x is simply
    // top.x.
    if (h == 0) h = 1;
    const long long fraction = (static_cast<long long>(p.y - top.y) * 65536) / h;
    // The x difference goes back to whole pixels because the fraction is already 16.16. From (0,
    // 0) to (10, 20) at y = 10: 32768 * 10 = 327680, which is 5.0.
    const long long lineX = fraction * ((static_cast<long long>(bottom.x) - top.x) / 65536) + top.x;
    return lineX - p.x >= 0;
}

// Splits the outline into a left and a right chain by the side of the line T-Z on which A and B
// lie. With one on each side, each chain has one middle vertex; with both on one side, the other
// chain is T-Z itself.
void QuadRasterizer::BuildChains() {
    const Vertex *t = sorted_[0], *a = sorted_[1], *b = sorted_[2], *z = sorted_[3];
    const auto set = [](Edge& e, std::initializer_list<const Vertex*> chain) {
        // Clears the segment and line counts left by the previous quad.
        e = Edge{};
        for (const Vertex* v : chain) e.chain[e.count++] = v;
    };
    const bool aLeft = LeftOfLine(*a, *t, *z), bLeft = LeftOfLine(*b, *t, *z);
    if (!aLeft && bLeft) {
        set(left_, {t, b, z});
        set(right_, {t, a, z});
    } else if (aLeft && !bLeft) {
        set(left_, {t, a, z});
        set(right_, {t, b, z});
    } else if (!aLeft) {  // both right of T-Z
        set(left_, {t, z});
        // A vertex that lies inward of the line past it would dent the outline, so the chain skips
        // it: A against T-B first, then B against A-Z. If neither does, the chain runs through
        // both.
        if (LeftOfLine(*a, *t, *b)) set(right_, {t, b, z});
        else if (LeftOfLine(*b, *a, *z)) set(right_, {t, a, z});
        else set(right_, {t, a, b, z});
    } else {  // both left of T-Z
        set(right_, {t, z});
        // The mirror image of the case above: here a vertex to the right of the line is the inward
        // one.
        if (!LeftOfLine(*a, *t, *b)) set(left_, {t, b, z});
        else if (!LeftOfLine(*b, *a, *z)) set(left_, {t, a, z});
        else set(left_, {t, a, b, z});
    }
}

// Loads the current segment, or the next one below it that has height, and returns its row count;
// 0 means that the chain is used up.
int QuadRasterizer::NextEdge(Edge& e) {
    for (; e.segment + 1 < e.count; ++e.segment) {
        const Vertex& p = *e.chain[e.segment];
        const Vertex& q = *e.chain[e.segment + 1];
        const int h = q.y - p.y;
        e.lines = h;
        e.x = p.x;
        e.u = p.u;
        e.v = p.v;
        // A flat segment covers no rows and would divide by zero, so the loop moves on, as it does
        // for the top side of an upright rectangle.
        if (h != 0) {
            e.dx = (q.x - p.x) / h;
            e.du = (q.u - p.u) / h;
            e.dv = (q.v - p.v) / h;
            return h;
        }
    }
    e.lines = 0;
    return 0;
}

inline void QuadRasterizer::StepEdge(Edge& e) {
    if (e.lines <= 0) return;
    // After a segment's last row the next one is loaded from its own vertex instead of being
    // stepped to, so the rounding of dx, du and dv does not carry past a vertex.
    if (--e.lines > 0) {
        e.x += e.dx;
        e.u += e.du;
        e.v += e.dv;
        return;
    }
    ++e.segment;
    NextEdge(e);
}

inline void QuadRasterizer::StepEdges() {
    StepEdge(left_);
    StepEdge(right_);
}

// The same as `rows` calls of StepEdge, in at most one step per segment.
void QuadRasterizer::SkipRows(Edge& e, long long rows) {
    while (rows > 0 && e.lines > 0) {
        // Inside a segment the steps are multiplied out. When rows equals e.lines the branch is
        // not taken and the next segment is loaded, just as StepEdge would do.
        if (rows < e.lines) {
            e.lines -= static_cast<int>(rows);
            e.x += static_cast<int32_t>(rows * e.dx);
            e.u += static_cast<int32_t>(rows * e.du);
            e.v += static_cast<int32_t>(rows * e.dv);
            return;
        }
        rows -= e.lines;
        ++e.segment;
        NextEdge(e);
    }
}

// Rows of a sprite mostly repeat the last row's division; it is kept and reused.
inline int32_t QuadRasterizer::StepDivide(int32_t numerator, int width, StepCache& cache) {
    if (numerator == 0) return 0;
    // The cache starts with width 0, which FillRow never passes, so the first nonzero numerator is
    // really divided.
    if (numerator != cache.numerator || width != cache.width) {
        cache.numerator = numerator;
        cache.width = width;
        cache.step = numerator / width;
    }
    return cache.step;
}

inline void QuadRasterizer::FillRow(uint16_t* targetRow, const ClipBox& clip, SpanFunction span,
                                    const SpanSource& source) {
    // The shift rounds down left of zero too: -0.5 becomes column -1, where a division would give
    // 0.
    const int xL = left_.x >> 16, xR = right_.x >> 16;
    if (xR < xL) return;
    // Width 1 only guards the division; a row with xR == xL has end <= start below and draws
    // nothing.
    const int width = xR == xL ? 1 : xR - xL;
    const int32_t du = StepDivide(right_.u - left_.u, width, uStep_);
    const int32_t dv = StepDivide(right_.v - left_.v, width, vStep_);
    int start = xL;
    int32_t u = left_.u, v = left_.v;
    if (xL < clip.left) {
        // The source position advances by the k columns cut off, so the texture does not slide at
        // the clip's edge. The product is formed in 64 bits.
        const long long k = static_cast<long long>(clip.left) - xL;
        u = static_cast<int32_t>(u + k * du);
        v = static_cast<int32_t>(v + k * dv);
        start = clip.left;
    }
    const int end = std::min(xR, clip.right + 1);
    if (end <= start) return;
    span(targetRow + start, end - start, u, du, v, dv, source);
}

void QuadRasterizer::Plot(int x, int y, int u, int v) {
    const RendererGlobals& g = Renderer();
    if (!g.target || !g.target->pixels) return;
    // Only the target's bounds are tested here; DrawLine tests the clip before it calls.
    if (x < 0 || y < 0 || x >= g.target->w || y >= g.target->h) return;
    u = std::max(u, 0);
    v = std::max(v, 0);
    if (g.source) {
        // SetSourceSprite admits only surfaces of at least 1 by 1, so the upper bounds are never
        // negative.
        u = std::min(u, g.source->w - 1);
        v = std::min(v, g.source->h - 1);
    }
    GetActivePlot()(x, y, u, v);
}

void CreateRasterizer() { rasterizer = std::make_unique<QuadRasterizer>(); }

void FreeRasterizer() { rasterizer.reset(); }

QuadRasterizer* GetRasterizer() { return rasterizer.get(); }

void DrawTexturedQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float u0,
                      float v0, float u1, float v1, float u2, float v2, float u3, float v3) {
    // The check below is negated so that NaN, which fails every comparison, is refused too.
    // 16383.9 passes and becomes 16383.
    const float values[16] = {x0, y0, x1, y1, x2, y2, x3, y3, u0, v0, u1, v1, u2, v2, u3, v3};
    int n[16];
    for (int i = 0; i < 16; ++i) {
        // Checked before the cast, so the truncation is always defined.
        if (!(std::fabs(values[i]) < QuadRasterizer::kMaxCoordinate + 1.0f)) return;
        n[i] = static_cast<int>(values[i]);
    }
    if (!rasterizer) return;
    // The locks come before Fill because a surface that needs locking may have no valid pixels
    // until then; they end when the function returns.
    SurfaceLock target(Renderer().target), source(Renderer().source);
    rasterizer->Fill(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14],
                     n[15]);
}

void DrawLine(int x0, int y0, int x1, int y1) {
    SurfaceLock target(Renderer().target), source(Renderer().source);  // pixels are valid from here
    const QuadRasterizer::ClipBox clip = QuadRasterizer::CurrentClip();
    if (clip.left > clip.right || clip.top > clip.bottom) return;
    // Values wrap at 16 bits, so 65535 becomes -1, and the loops below stay at no more than 65536
    // points.
    int x = static_cast<int16_t>(x0), y = static_cast<int16_t>(y0);
    const int ex = static_cast<int16_t>(x1), ey = static_cast<int16_t>(y1);
    const int dx = std::abs(ex - x), dy = std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    const auto plot = [&clip](int px, int py) {
        if (px >= clip.left && px <= clip.right && py >= clip.top && py <= clip.bottom) {
            QuadRasterizer::Plot(px, py, 0, 0);
        }
    };
    // The longer axis moves every step and err decides when the other follows; doubling avoids
    // halves. From (0, 0) to (2, 4) this plots (0, 0), (1, 1), (1, 2), (2, 3), (2, 4).
    if (dx < dy) {
        for (int i = 0, err = -dy; i <= dy; ++i) {
            plot(x, y);
            err += 2 * dx;
            if (err >= 0) x += sx;
            y += sy;
            if (err >= 0) err -= 2 * dy;
        }
    } else {
        // Equal end points arrive here with dx = 0, and the loop plots that one pixel.
        for (int i = 0, err = -dx; i <= dx; ++i) {
            plot(x, y);
            err += 2 * dy;
            x += sx;
            if (err >= 0) {
                y += sy;
                err -= 2 * dx;
            }
        }
    }
}

void FillRect(int x, int y, int w, int h) {
    // Must come before the span function is fetched, since the mask takes part in choosing the
    // active entry.
    SetMaskMode(false);
    SurfaceLock target(Renderer().target), source(Renderer().source);  // pixels are valid from here
    const QuadRasterizer::ClipBox clip = QuadRasterizer::CurrentClip();
    // The sums are widened so that a large y + h cannot overflow. A width or height of zero or
    // less puts the end before the start and draws nothing.
    const long long top = std::max<long long>(y, clip.top), bottom = std::min<long long>(y + (long long)h - 1, clip.bottom);
    const long long left = std::max<long long>(x, clip.left), right = std::min<long long>(x + (long long)w - 1, clip.right);
    if (top > bottom || left > right) return;
    const SpanFunction span = GetActiveSpan();
    const SpanSource src = CurrentSpanSource();
    for (int row = static_cast<int>(top); row <= bottom; ++row) {
        // All steps are 0, so the source position stays at (0, 0) along the row.
        span(TargetRow(Renderer().target, row) + left, static_cast<int>(right - left + 1), 0, 0, 0, 0, src);
    }
}

void DrawPoint(int x, int y, int u, int v) {
    SurfaceLock target(Renderer().target), source(Renderer().source);
    QuadRasterizer::Plot(x, y, u, v);
}
