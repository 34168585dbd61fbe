// BackgroundSetDraw.cpp -- drawing the clear colour and the elements of a background set.
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/BgCopyPlan.h"

#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Copies drawn along one axis at most; far more than any step of a pixel or more needs
// to cover the widest screen.
constexpr int kMaxTileCopies = 4096;

// Where the copies of one axis go.
struct TileSpan {
    double start = 0.0;
    double step = 0.0;
    int count = 0;
};

int ClampCount(double n) {
    if (!(n > 0.0)) return 0;
    return n > kMaxTileCopies ? kMaxTileCopies : static_cast<int>(n);
}

// The copies of one axis for `tile` (0 one copy, 1 repeated over [lo, hi], n > 1 n
// copies, negative none). Repeats start one step before the copy that holds `lo`
// (`fromBefore`) or at the step at or before `lo`; copies past `hi` are left out, as
// they cannot be seen.
TileSpan SpanOf(int tile, double base, double step, double lo, double hi, bool fromBefore) {
    TileSpan span;
    span.start = base;
    span.step = step;
    if (tile < 0 || !std::isfinite(base) || !std::isfinite(step)) return span;
    if (tile == 0) {
        span.count = 1;
        return span;
    }
    if (tile == 1) {
        if (!(step > 0.0)) return span;
        const double k = fromBefore ? static_cast<double>(SaturatingTrunc(static_cast<float>((lo - base) / step))) - 1.0
                                    : std::floor((lo - base) / step);
        span.start = base + step * k;
        span.count = span.start <= hi ? ClampCount(std::floor((hi - span.start) / step) + 1.0) : 0;
        return span;
    }
    if (step > 0.0) {
        const int visible = base <= hi ? ClampCount(std::floor((hi - base) / step) + 1.0) : 0;
        span.count = std::min(tile, visible);
    } else {
        span.count = std::min(tile, kMaxTileCopies);
    }
    return span;
}

float YOffset() {
    return static_cast<float>(GetScreenHeight() / 2 - 120) + GetCamera().shakeOffset;
}

// Locks the target and the source sprite for a run of plots.
class PlotLock {
public:
    explicit PlotLock(SDL_Surface* source) : target_(GetTargetSurface()), source_(source) {
        if (target_ && SDL_MUSTLOCK(target_)) lockedTarget_ = SDL_LockSurface(target_) == 0;
        if (source_ && SDL_MUSTLOCK(source_)) lockedSource_ = SDL_LockSurface(source_) == 0;
    }
    ~PlotLock() {
        if (lockedSource_) SDL_UnlockSurface(source_);
        if (lockedTarget_) SDL_UnlockSurface(target_);
    }
    PlotLock(const PlotLock&) = delete;
    PlotLock& operator=(const PlotLock&) = delete;

private:
    SDL_Surface* target_;
    SDL_Surface* source_;
    bool lockedTarget_ = false, lockedSource_ = false;
};

// One parallax element: rows of the sprite mapped onto lines whose ends move linearly
// from the top edge to the bottom edge.
struct ParallaxRows {
    int w = 0;                 // sprite width
    double firstRow = 0.0;     // screen y of row 0
    long long rows = 0;        // rows drawn
    double sourceStep = 0.0;   // source rows per drawn row
    double topLeft = 0.0, topRight = 0.0, bottomLeft = 0.0, bottomRight = 0.0;
};

int Trunc(double v) { return SaturatingTrunc(static_cast<float>(v)); }

void DrawParallaxRow(const BgElement& e, const ParallaxRows& p, int y, double t, int v,
                     const QuadRasterizer::ClipBox& clip) {
    const double left = p.topLeft + (p.bottomLeft - p.topLeft) * t;
    const double right = p.topRight + (p.bottomRight - p.topRight) * t;
    const double width = right - left;
    const double step = width != 0.0 ? p.w / width : 0.0;
    if (e.tileX == 1) {
        const int from = std::max(e.windowX1, clip.left);
        const int to = std::min(e.windowX2 - 1, clip.right);
        for (int x = from; x <= to; ++x) {
            double u = std::fmod((x - left) * step, static_cast<double>(p.w));
            if (u < 0.0) u += p.w;
            QuadRasterizer::Plot(x, y, Trunc(u), v);
        }
        return;
    }
    const int from = std::max({Trunc(std::max(left, 0.0)), e.windowX1, clip.left});
    const int to = std::min({Trunc(std::min(right, static_cast<double>(e.windowX2))), e.windowX2, clip.right});
    for (int x = from; x <= to; ++x) QuadRasterizer::Plot(x, y, Trunc((x - left) * step), v);
}

void DrawParallaxRows(const BgElement& e, const ParallaxRows& p) {
    if (p.rows <= 0 || !std::isfinite(p.firstRow)) return;
    const QuadRasterizer::ClipBox clip = QuadRasterizer::CurrentClip();
    const double top = std::max<double>(std::max(e.windowY1, clip.top), p.firstRow);
    const double bottom = std::min<double>(std::min(e.windowY2, clip.bottom), p.firstRow + p.rows - 1);
    if (top > bottom) return;
    PlotLock lock(e.sprite->surface);
    const long long firstIndex = static_cast<long long>(std::ceil(top - p.firstRow));
    for (long long i = firstIndex; p.firstRow + i <= bottom; ++i) {
        const double t = p.rows > 1 ? static_cast<double>(i) / static_cast<double>(p.rows) : 0.0;
        const int v = Trunc(i * p.sourceStep);
        DrawParallaxRow(e, p, static_cast<int>(p.firstRow + i), t, v, clip);
    }
}

long long RowCount(double rows) {
    if (!(rows > 0.0)) return 0;
    return rows > 1e9 ? 1000000000LL : static_cast<long long>(rows);
}

void DrawParallaxByScale(const BgElement& e) {
    const SpriteEntry& s = *e.sprite;
    const int h = s.Height();
    if (h == 0 || e.yscaleStart == 0.0f) return;
    const Camera& cam = GetCamera();
    const double scale = (e.yscaleStart - cam.y * e.yscaleDelta) / 100.0;
    ParallaxRows p;
    p.w = s.Width();
    p.rows = RowCount(scale * h);
    p.firstRow = e.y - (s.axisY + cam.y * e.deltaY) + YOffset();
    p.sourceStep = scale != 0.0 ? 1.0 / scale : 0.0;
    const double half = GetScreenWidth() / 2;
    p.topLeft = half - s.axisX - (cam.x + e.x) * e.xscaleTop * e.deltaX;
    p.topRight = p.topLeft + p.w;
    p.bottomLeft = half - s.axisX - (cam.x + e.x) * e.xscaleBottom * e.deltaX;
    p.bottomRight = p.bottomLeft + p.w;
    DrawParallaxRows(e, p);
}

void DrawParallaxByWidth(const BgElement& e) {
    const SpriteEntry& s = *e.sprite;
    const int h = s.Height();
    if (e.widthTop == 0.0f || e.yscaleStart == 0.0f || h == 0) return;
    ParallaxRows p;
    p.w = s.Width();
    p.rows = RowCount(h * 100.0 / e.yscaleStart);
    p.firstRow = e.y + YOffset();
    p.sourceStep = e.yscaleStart / 100.0;
    const double half = GetScreenWidth() / 2;
    p.topLeft = half - e.widthTop / 2.0 + e.x * e.deltaX;
    p.topRight = p.topLeft + e.widthTop;
    p.bottomLeft = half - e.widthBottom / 2.0 + e.x * e.widthBottom * e.deltaX / e.widthTop;
    p.bottomRight = p.bottomLeft + e.widthBottom;
    DrawParallaxRows(e, p);
}

// The pixel span of one copy on an axis: its corners' truncated coordinates, smallest
// and largest, and all of them for comparing copies.
struct AxisKey {
    int corners[4];
    int low, high;
    bool operator==(const AxisKey& o) const {
        return std::equal(std::begin(corners), std::end(corners), std::begin(o.corners));
    }
};

AxisKey KeyOf(const float (&coordinates)[4]) {
    AxisKey key;
    for (int i = 0; i < 4; ++i) {
        const float c = coordinates[i];
        // Out-of-range corners make the rasterizer draw nothing; they read as far away.
        key.corners[i] = std::fabs(c) < QuadRasterizer::kMaxCoordinate + 1.0f ? static_cast<int>(c) : INT32_MIN;
    }
    key.low = *std::min_element(std::begin(key.corners), std::end(key.corners));
    key.high = *std::max_element(std::begin(key.corners), std::end(key.corners));
    return key;
}

// The runs of `span` on an axis clipped to [clipLow, clipHigh]: `keyAt` gives a copy's key
// from its position. Copies whose pixels lie wholly outside the clip are left out (they
// cannot change the picture), so no more runs come back than the clip has pixels plus
// the copy's own size.
template <typename KeyAt>
std::vector<CopyRun> VisibleRuns(const TileSpan& span, int clipLow, int clipHigh, KeyAt keyAt) {
    std::vector<CopyRun> runs;
    bool haveLast = false;
    AxisKey last{};
    for (int i = 0; i < span.count; ++i) {
        const float position = static_cast<float>(span.start + span.step * i);
        const AxisKey key = keyAt(position);
        if (haveLast && key == last) {
            ++runs.back().count;
            continue;
        }
        haveLast = false;
        if (key.low == INT32_MIN || key.high < clipLow - 1 || key.low > clipHigh + 1) continue;
        runs.push_back({position, 1});
        last = key;
        haveLast = true;
    }
    return runs;
}

// Pixels of a 16-bit target hold at most 64 values per channel, and every blend mode
// maps a pixel's channel through a function that is monotone in it. Drawn again and again
// at one spot, a pixel therefore changes at most 63 times when that function rises, and
// settles into a cycle of at most 2 within 126 draws when it falls. So n copies at one
// spot show as the fewest copies of the same count parity past that point.
constexpr long long kSettledRepeats = 126;

bool RepeatIsIdempotent(int blendMode) {
    // Copy (and any mode out of range, which draws as Copy) and Fill ignore the destination.
    return blendMode == kBlendFill || blendMode < 0 || blendMode >= kBlendModeCount || blendMode == kBlendCopy;
}

long long SameSpotTotal(const CopyRun& row, const CopyRun& column) {
    return row.count > LLONG_MAX / column.count ? LLONG_MAX : row.count * column.count;
}

// Draws the plan's grid of copies, rows outside.
template <typename DrawOne>
void DrawRuns(const BgCopyPlan& plan, DrawOne draw) {
    for (const CopyRun& row : plan.rows) {
        if (plan.columns.size() == 1) {
            // Every copy of these rows lands on one spot, one after another.
            const CopyRun& column = plan.columns[0];
            for (long long k = plan.Repeats(SameSpotTotal(row, column)); k > 0; --k) draw(column.position, row.position);
            continue;
        }
        for (long long r = plan.Repeats(row.count); r > 0; --r) {
            for (const CopyRun& column : plan.columns) {
                for (long long k = plan.Repeats(column.count); k > 0; --k) draw(column.position, row.position);
            }
        }
    }
}

}  // namespace

long long BgCopyPlan::Repeats(long long n) const {
    if (n <= 0) return 0;
    if (RepeatIsIdempotent(blendMode)) return 1;
    return n <= kSettledRepeats + 1 ? n : kSettledRepeats + ((n - kSettledRepeats) & 1);
}

long long BgCopyPlan::Draws() const {
    long long draws = 0;
    for (const CopyRun& row : rows) {
        if (columns.size() == 1) {
            draws += Repeats(SameSpotTotal(row, columns[0]));
            continue;
        }
        long long perRow = 0;
        for (const CopyRun& column : columns) perRow += Repeats(column.count);
        draws += Repeats(row.count) * perRow;
    }
    return draws;
}

BgCopyPlan PlanNormalCopies(const BgElement& e) {
    BgCopyPlan plan;
    plan.blendMode = e.blendMode;
    if (!e.sprite || !e.sprite->surface) return plan;
    const SpriteEntry& s = *e.sprite;
    const Camera& cam = GetCamera();
    const double w = s.Width(), h = s.Height();
    const double baseX = GetScreenWidth() / 2 + e.x - s.axisX - cam.x * e.deltaX;
    const double baseY = e.y - s.axisY - cam.y * e.deltaY + YOffset();
    const TileSpan xs = SpanOf(e.tileX, baseX, w + e.tileSpacingX, e.windowX1, e.windowX2, true);
    const TileSpan ys = SpanOf(e.tileY, baseY, h + e.tileSpacingY, e.windowY1, e.windowY2, true);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const QuadRasterizer::ClipBox clip = QuadRasterizer::CurrentClip();
    if (clip.left > clip.right || clip.top > clip.bottom) return plan;
    plan.columns = VisibleRuns(xs, clip.left, clip.right, [fw](float x) { return KeyOf({x, x + fw, x + fw, x}); });
    plan.rows = VisibleRuns(ys, clip.top, clip.bottom, [fh](float y) { return KeyOf({y, y, y + fh, y + fh}); });
    return plan;
}

BgCopyPlan PlanAnimCopies(const BgElement& e) {
    BgCopyPlan plan;
    if (!e.player) return plan;
    const Camera& cam = GetCamera();
    const double baseX = e.x - cam.x * e.deltaX;
    const double baseY = e.y - cam.y * e.deltaY + cam.shakeOffset;
    // The window in the player's coordinates: x from the screen centre, y on the
    // 320x240 layout that DrawAt centres.
    const double centre = GetScreenWidth() / 2, layoutTop = (GetScreenHeight() - 240) / 2;
    const TileSpan xs = SpanOf(e.tileX, baseX, e.tileSpacingX, e.windowX1 - centre, e.windowX2 - centre, false);
    const TileSpan ys = SpanOf(e.tileY, baseY, e.tileSpacingY, e.windowY1 - layoutTop, e.windowY2 - layoutTop, false);
    // Every copy shows the same element, so one quad's corners tell where each copy lands:
    // x corners depend on x alone and y corners on y alone.
    Vec3 corners[4];
    const float x0 = static_cast<float>(xs.start), y0 = static_cast<float>(ys.start);
    if (!e.player->QuadAt(x0, y0, corners, plan.blendMode)) return plan;
    const QuadRasterizer::ClipBox clip = QuadRasterizer::CurrentClip();
    if (clip.left > clip.right || clip.top > clip.bottom) return plan;
    const AnimPlayer& player = *e.player;
    plan.columns = VisibleRuns(xs, clip.left, clip.right, [&player, y0](float x) {
        Vec3 c[4];
        int mode = 0;
        player.QuadAt(x, y0, c, mode);
        return KeyOf({c[0].x, c[1].x, c[2].x, c[3].x});
    });
    plan.rows = VisibleRuns(ys, clip.top, clip.bottom, [&player, x0](float y) {
        Vec3 c[4];
        int mode = 0;
        player.QuadAt(x0, y, c, mode);
        return KeyOf({c[0].y, c[1].y, c[2].y, c[3].y});
    });
    return plan;
}

namespace {

void DrawNormal(const BgElement& e) {
    const BgCopyPlan plan = PlanNormalCopies(e);
    const float fw = static_cast<float>(e.sprite->Width()), fh = static_cast<float>(e.sprite->Height());
    SetSourceSprite(e.sprite->surface);
    DrawRuns(plan, [fw, fh](float x, float y) {
        DrawTexturedQuad(x, y, x + fw, y, x + fw, y + fh, x, y + fh, 0.0f, 0.0f, fw, 0.0f, fw, fh, 0.0f, fh);
    });
}

void DrawAnim(const BgElement& e) {
    const BgCopyPlan plan = PlanAnimCopies(e);
    const AnimPlayer& player = *e.player;
    DrawRuns(plan, [&player](float x, float y) { player.DrawAt(x, y); });
}

int ClampToInt(long long v) {
    return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, v)));
}

}  // namespace

int BackgroundSet::Draw(SDL_Surface*, int pass) {
    if (pass != 0 && pass != 1 && pass != 3) return 0;
    if (match) {
        const uint32_t flags = match->AssertFlags();
        if (flags & kAssertNoBg) return 0;
        if (pass == 3 && (flags & kAssertNoFg)) return 0;
        if (pass != 3 && match->HasNegativeColorOverlay()) return 0;
    }
    if (darken) {
        SetTintColor(0, 0, 0);
        SetTintWeights(128, 0);
    }
    if (pass == 0) {
        if (clearEnabled) {
            RenderState saved;
            SaveRenderState(saved);
            SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
            SetBlendMode(kBlendFill, 255, static_cast<uint32_t>(clearColor));
            FillRect(0, 0, GetScreenWidth(), GetScreenHeight());
            RestoreRenderState(saved);
        }
        return 0;
    }
    for (BgElement& e : elements) {
        if (e.layerPass == pass) DrawElement(e);
    }
    if (darken) SetTintWeights(255, 0);
    return 0;
}

void BackgroundSet::DrawElement(BgElement& e) {
    if (!e.visible || !e.enabled) return;
    RenderState saved;
    SaveRenderState(saved);
    const long long w = static_cast<long long>(e.windowX2) - e.windowX1 + 1;
    const long long h = static_cast<long long>(e.windowY2) - e.windowY1 + 1;
    SetClipRect(e.windowX1, e.windowY1, ClampToInt(w), ClampToInt(h));
    SetSourceSprite(e.sprite ? e.sprite->surface : nullptr);
    SetBlendMode(e.blendMode, e.destWeight, static_cast<uint32_t>(e.srcWeight));
    SetMaskMode(e.mask);
    SpriteEntry* recoloured = (match && palFx.time != 0) ? RecolourSprite(e) : nullptr;
    SDL_Palette* palette = recoloured && recoloured->surface ? recoloured->surface->format->palette : nullptr;
    if (!palette) {
        DrawByType(e);
    } else {
        std::vector<SDL_Color> original(palette->colors, palette->colors + palette->ncolors);
        std::vector<SDL_Color> changed(original.size());
        PalFX effect = palFx;
        effect.ComputeEffectiveAdd(palFx.elapsed);
        for (size_t i = 0; i < original.size(); ++i) {
            changed[i] = effect.TransformColor(original[i].r, original[i].g, original[i].b);
        }
        SetSpritePalette(recoloured->surface, changed.data(), 0, static_cast<int>(changed.size()));
        DrawByType(e);
        SetSpritePalette(recoloured->surface, original.data(), 0, static_cast<int>(original.size()));
    }
    RestoreRenderState(saved);
}

SpriteEntry* BackgroundSet::RecolourSprite(const BgElement& e) const {
    if (e.type != kBgAnim) return e.sprite;
    if (!e.player || !e.player->action || e.player->action->elements.empty()) return nullptr;
    const auto& list = e.player->action->elements;
    const int index = e.player->displayedElement;
    const bool inRange = index >= 0 && static_cast<size_t>(index) < list.size();
    return (inRange ? list[static_cast<size_t>(index)] : list.front())->sprite;
}

void BackgroundSet::DrawByType(BgElement& e) {
    switch (e.type) {
        case kBgNormal:
            if (e.sprite && e.sprite->surface) DrawNormal(e);
            break;
        case kBgParallax:
            if (!e.sprite || !e.sprite->surface) break;
            if (e.hasWidth) DrawParallaxByWidth(e);
            else DrawParallaxByScale(e);
            break;
        case kBgAnim:
            if (e.player) DrawAnim(e);
            break;
        default: break;
    }
}
