// BlendPlot.cpp -- the sixteen plot functions and their span forms.
//
// Packed arithmetic (Copy, Add, the tint) works on the 565 fields directly: each field is
// min(max, (p a + q b) >> 8). Expanded arithmetic (the other modes) works on 8-bit
// channels taken out of the 565 pixel (red and blue in steps of 8, green in steps of 4),
// clamps each channel to 0..255 and packs it again.
#include "engine/platform/render/BlendPlot.h"

#include "engine/platform/render/RendererSpriteCache.h"
#include "engine/platform/render/Renderer_local.h"

#include <algorithm>
#include <cstring>

namespace {

inline uint16_t PackedMix(uint16_t p, int a, uint16_t q, int b) {
    const int r = std::min(31, (((p >> 11) & 31) * a + ((q >> 11) & 31) * b) >> 8);
    const int g = std::min(63, (((p >> 5) & 63) * a + ((q >> 5) & 63) * b) >> 8);
    const int bl = std::min(31, ((p & 31) * a + (q & 31) * b) >> 8);
    return static_cast<uint16_t>((r << 11) | (g << 5) | bl);
}

inline int Clamp255(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// Destination times its weight minus source times its weight, over 255 (truncating).
inline int WeightedDiff255(int a, int wa, int b, int wb) { return Clamp255((a * wa - b * wb) / 255); }

// Destination channel d weighted against the constant k: (sign k 256 + d w) / 256.
inline int ColourSum(int k256, int d, int w) { return Clamp255((k256 + d * w) / 256); }

template <int Mode>
inline uint16_t Blend(uint16_t d, uint8_t i, const RendererGlobals& g) {
    const int ws = g.expandedSrcWeight, wd = g.expandedDestWeight;
    switch (Mode) {
    case kBlendCopy: return g.paletteCache[i];
    case kBlendAdd: return PackedMix(g.paletteCache[i], g.packedSrcWeight, d, g.packedDestWeight);
    case kBlendSub:
        return Pack565(WeightedDiff255(Red565(d), wd, g.sourceRed[i], ws),
                       WeightedDiff255(Green565(d), wd, g.sourceGreen[i], ws),
                       WeightedDiff255(Blue565(d), wd, g.sourceBlue[i], ws));
    case kBlendReverseSub:
        return Pack565(WeightedDiff255(g.sourceRed[i], ws, Red565(d), wd),
                       WeightedDiff255(g.sourceGreen[i], ws, Green565(d), wd),
                       WeightedDiff255(g.sourceBlue[i], ws, Blue565(d), wd));
    case kBlendFill: return g.constant565;
    case kBlendAddColor:
        return Pack565(ColourSum(g.constantRed * 256, Red565(d), wd), ColourSum(g.constantGreen * 256, Green565(d), wd),
                       ColourSum(g.constantBlue * 256, Blue565(d), wd));
    case kBlendSubColor:
        return Pack565(ColourSum(-g.constantRed * 256, Red565(d), wd),
                       ColourSum(-g.constantGreen * 256, Green565(d), wd),
                       ColourSum(-g.constantBlue * 256, Blue565(d), wd));
    default:  // kBlendColorMinusDest
        return Pack565(ColourSum(g.constantRed * 256, Red565(d), -wd),
                       ColourSum(g.constantGreen * 256, Green565(d), -wd),
                       ColourSum(g.constantBlue * 256, Blue565(d), -wd));
    }
}

// The constant-colour modes take the tint only in their masked (sprite-shaped) form.
template <int Mode, bool Masked>
constexpr bool kTinted = Mode < kBlendFill || Masked;

// Whether the result depends on the source index at all.
template <int Mode, bool Masked>
constexpr bool kReadsSource = Mode < kBlendFill || Masked;

inline uint16_t ApplyTint(uint16_t c, const RendererGlobals& g) {
    return PackedMix(g.tint565, g.packedTintWeight, c, g.packedKeepWeight);
}

inline uint8_t SourceIndex(const RendererGlobals& g, int u, int v) {
    const SDL_Surface* s = g.source;
    if (!s || !s->pixels) return 0;
    return static_cast<const uint8_t*>(s->pixels)[v * s->pitch + u];
}

template <int Mode, bool Masked>
void PlotPixel(int x, int y, int u, int v) {
    const RendererGlobals& g = Renderer();
    const uint8_t i = kReadsSource<Mode, Masked> ? SourceIndex(g, u, v) : 0;
    if (Masked && i == 0) return;
    uint16_t* p = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(g.target->pixels) + y * g.target->pitch) + x;
    uint16_t c = Blend<Mode>(*p, i, g);
    if (kTinted<Mode, Masked> && g.tintInForce) c = ApplyTint(c, g);
    *p = c;
}

template <int Mode, bool Masked, bool Tint>
inline void Put(uint16_t* p, uint8_t i, const RendererGlobals& g) {
    if (Masked && i == 0) return;
    uint16_t c = Blend<Mode>(*p, i, g);
    if (Tint) c = ApplyTint(c, g);
    *p = c;
}

// The unscaled copy, the most common span of all: eight texels at a time, so a run of
// opaque or of transparent texels costs one test per eight pixels.
inline bool HasZeroByte(uint64_t w) { return ((w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) != 0; }

template <bool Masked>
void CopyRun(uint16_t* __restrict dst, const uint8_t* __restrict texel, int count, const uint16_t* __restrict cache) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, texel + i, sizeof word);
        if (Masked && word == 0) continue;
        if (!Masked || !HasZeroByte(word)) {
            for (int k = 0; k < 8; ++k) dst[i + k] = cache[texel[i + k]];
            continue;
        }
        for (int k = 0; k < 8; ++k) {  // a block at an edge
            const uint8_t index = texel[i + k];
            if (index != 0) dst[i + k] = cache[index];
        }
    }
    for (; i < count; ++i) {
        if (!Masked || texel[i] != 0) dst[i] = cache[texel[i]];
    }
}

inline int ClampTo(int value, int max) { return value < 0 ? 0 : (value > max ? max : value); }

template <int Mode, bool Masked, bool Tint>
__attribute__((noinline)) void PlotSpanGeneral(uint16_t* dst, int count, int32_t u, int32_t du, int32_t v,
                                               int32_t dv, const SpanSource& s) {
    const RendererGlobals& g = Renderer();
    if (!kReadsSource<Mode, Masked> || !s.pixels) {
        for (int i = 0; i < count; ++i) Put<Mode, Masked, Tint>(dst + i, 0, g);
        return;
    }
    if (dv == 0) {  // one source row per target row
        const uint8_t* row = s.pixels + ClampTo(v >> 16, s.maxV) * s.pitch;
        const long long uLast = u + static_cast<long long>(count - 1) * du;
        if (u >= 0 && uLast >= 0 && (u >> 16) <= s.maxU && (uLast >> 16) <= s.maxU) {
            // u moves linearly, so both ends inside means every pixel is: no clamping.
            for (int i = 0; i < count; ++i, u += du) Put<Mode, Masked, Tint>(dst + i, row[u >> 16], g);
            return;
        }
        for (int i = 0; i < count; ++i, u += du) Put<Mode, Masked, Tint>(dst + i, row[ClampTo(u >> 16, s.maxU)], g);
        return;
    }
    for (int i = 0; i < count; ++i, u += du, v += dv) {
        const uint8_t index = s.pixels[ClampTo(v >> 16, s.maxV) * s.pitch + ClampTo(u >> 16, s.maxU)];
        Put<Mode, Masked, Tint>(dst + i, index, g);
    }
}

// Target pixels [i0, i1) of a span, all reading one column (the span's ends clamped
// into the row): its palette index and its colour.
template <bool Masked>
void CopyEdge(uint16_t* dst, int i0, int i1, uint8_t index, uint16_t colour) {
    if (Masked && index == 0) return;
    for (int i = i0; i < i1; ++i) dst[i] = colour;
}

// Where the pixels of an unscaled span read, pixel i reading column first + i * step
// (step 1 or -1) clamped into 0 .. maxU: pixels [inBegin, inEnd) read the columns
// [c0, c1) inside the row, those before read `beforeColumn`, those after `afterColumn`.
// The same for every row of a rectangle, so it is placed once.
struct CachedSpan {
    int count, first, step;
    int inBegin, inEnd;
    int c0, c1;
    int beforeColumn, afterColumn;
};

CachedSpan PlaceSpan(int count, int first, int step, int maxU) {
    CachedSpan sp;
    sp.count = count;
    sp.first = first;
    sp.step = step;
    const long long lo = step > 0 ? -static_cast<long long>(first) : static_cast<long long>(first) - maxU;
    const long long hi = step > 0 ? static_cast<long long>(maxU) - first + 1 : static_cast<long long>(first) + 1;
    sp.inBegin = static_cast<int>(std::clamp<long long>(lo, 0, count));
    sp.inEnd = static_cast<int>(std::clamp<long long>(hi, sp.inBegin, count));
    sp.c0 = step > 0 ? first + sp.inBegin : first - sp.inEnd + 1;
    sp.c1 = step > 0 ? first + sp.inEnd : first - sp.inBegin + 1;
    sp.beforeColumn = step > 0 ? 0 : maxU;
    sp.afterColumn = step > 0 ? maxU : 0;
    return sp;
}

// The first run of a row that ends after column c0 (rows of a character hold a few runs;
// a row of many is searched by halves).
inline const SpriteRun* FirstRunAfter(const SpriteRun* run, const SpriteRun* end, int c0) {
    if (end - run > 8) return std::partition_point(run, end, [c0](const SpriteRun& r) { return r.end <= c0; });
    while (run != end && run->end <= c0) ++run;
    return run;
}

// Columns [c0, c1) of the span to the target; masked, only the opaque runs. A mirrored
// span copies from the mirrored row, where its columns lie in the target's order:
// column c sits at width - 1 - c.
template <bool Masked>
void CopyColumns(uint16_t* dst, const CachedSpan& sp, const uint16_t* colours, int width,
                 const SpriteDrawCache& cache, int row) {
    const int first = sp.first, c0 = sp.c0, c1 = sp.c1;
    const auto copy = [&](int a, int b) {  // columns [a, b)
        if (sp.step > 0) std::memcpy(dst + (a - first), colours + a, sizeof(uint16_t) * (b - a));
        else std::memcpy(dst + (first - b + 1), colours + (width - b), sizeof(uint16_t) * (b - a));
    };
    if (!Masked) return copy(c0, c1);
    const SpriteRun* end = cache.RunsEnd(row);
    for (const SpriteRun* run = FirstRunAfter(cache.RunsBegin(row), end, c0); run != end && run->begin < c1; ++run)
        copy(std::max(run->begin, c0), std::min(run->end, c1));
}

// The unscaled (or mirrored) untinted Copy of one span from source row `row` through the
// source's draw cache: what the general form writes for the same source pixels.
template <bool Masked>
void CopyCachedRow(uint16_t* dst, const CachedSpan& sp, int row, SpriteDrawCache& cache, const SpanSource& s) {
    const int width = s.maxU + 1;
    const uint8_t* indices = s.pixels + row * s.pitch;
    const uint16_t* colours = sp.step > 0 ? cache.Row(row) : cache.MirroredRow(row);
    if (!colours) {  // no memory for the rows: the same pixels from the picture itself
        const uint16_t* palette = cache.Palette();
        for (int i = 0, column = sp.first; i < sp.count; ++i, column += sp.step) {
            const uint8_t index = indices[ClampTo(column, s.maxU)];
            if (!Masked || index != 0) dst[i] = palette[index];
        }
        return;
    }
    if (sp.inBegin > 0 || sp.inEnd < sp.count) {
        const auto at = [&](int column) { return sp.step > 0 ? column : width - 1 - column; };
        CopyEdge<Masked>(dst, 0, sp.inBegin, indices[sp.beforeColumn], colours[at(sp.beforeColumn)]);
        CopyEdge<Masked>(dst, sp.inEnd, sp.count, indices[sp.afterColumn], colours[at(sp.afterColumn)]);
    }
    if (sp.c0 < sp.c1) CopyColumns<Masked>(dst, sp, colours, width, cache, row);
}

template <bool Masked>
void CopyCachedRect(uint8_t* at, int pitch, int rows, const CachedSpan& sp, int row, int stepV,
                    const SpanSource& s) {
    SpriteDrawCache& cache = *s.cache;
    for (int k = 0; k < rows; ++k, row += stepV, at += pitch)
        CopyCachedRow<Masked>(reinterpret_cast<uint16_t*>(at), sp, ClampTo(row, s.maxV), cache, s);
}

// The span entry. The untinted Copy of an unscaled row (mirrored or not) goes through the
// source's draw cache when it has one; without one, a row that stays inside the source
// goes straight to CopyRun. Everything else takes the general form.
template <int Mode, bool Masked, bool Tint>
void PlotSpan(uint16_t* dst, int count, int32_t u, int32_t du, int32_t v, int32_t dv, const SpanSource& s) {
    if (Mode == kBlendCopy && !Tint && dv == 0 && s.pixels) {
        SpriteDrawCache* cache = s.cache;
        if (cache && (du == 65536 || du == -65536) && (!Masked || cache->HasRuns())) {
            const CachedSpan sp = PlaceSpan(count, u >> 16, du > 0 ? 1 : -1, s.maxU);
            CopyCachedRow<Masked>(dst, sp, ClampTo(v >> 16, s.maxV), *cache, s);
            return;
        }
        const int first = u >> 16, row = v >> 16;
        if (du == 65536 && u >= 0 && v >= 0 && row <= s.maxV && first + count - 1 <= s.maxU) {
            CopyRun<Masked>(dst, s.pixels + row * s.pitch + first, count, Renderer().paletteCache);
            return;
        }
    }
    PlotSpanGeneral<Mode, Masked, Tint>(dst, count, u, du, v, dv, s);
}

template <int Mode, bool Masked>
constexpr BlitEntry Entry(const char* name) {
    return {name, Mode, Masked, PlotPixel<Mode, Masked>, PlotSpan<Mode, Masked, false>,
            PlotSpan<Mode, Masked, kTinted<Mode, Masked>>};
}

// Row i is mode i % 8, masked when i >= 8.
constexpr BlitEntry kBlitTable[kBlitTableSize] = {
    Entry<kBlendCopy, false>("BlitPlotCopy"),
    Entry<kBlendAdd, false>("BlitPlotAdd"),
    Entry<kBlendSub, false>("BlitPlotSub"),
    Entry<kBlendReverseSub, false>("BlitPlotReverseSub"),
    Entry<kBlendFill, false>("BlitPlotFill"),
    Entry<kBlendAddColor, false>("BlitPlotAddColor"),
    Entry<kBlendSubColor, false>("BlitPlotSubColor"),
    Entry<kBlendColorMinusDest, false>("BlitPlotColorMinusDest"),
    Entry<kBlendCopy, true>("BlitPlotCopyMasked"),
    Entry<kBlendAdd, true>("BlitPlotAddMasked"),
    Entry<kBlendSub, true>("BlitPlotSubMasked"),
    Entry<kBlendReverseSub, true>("BlitPlotReverseSubMasked"),
    Entry<kBlendFill, true>("BlitPlotFillMasked"),
    Entry<kBlendAddColor, true>("BlitPlotAddColorMasked"),
    Entry<kBlendSubColor, true>("BlitPlotSubColorMasked"),
    Entry<kBlendColorMinusDest, true>("BlitPlotColorMinusDestMasked"),
};

constexpr bool RowsInOrder() {
    for (int i = 0; i < kBlitTableSize; ++i) {
        if (kBlitTable[i].mode != i % kBlendModeCount || kBlitTable[i].masked != (i >= kBlendModeCount)) return false;
    }
    return true;
}
static_assert(RowsInOrder(), "blit table row i must describe entry i");

}  // namespace

const BlitEntry& GetBlitEntry(int entry) { return kBlitTable[entry & (kBlitTableSize - 1)]; }

PlotFunction GetActivePlot() { return GetBlitEntry(ActivePlotEntry()).plot; }

SpanFunction GetActiveSpan() {
    const BlitEntry& e = GetBlitEntry(ActivePlotEntry());
    return Renderer().tintInForce ? e.tintedSpan : e.span;
}

bool CanCopyCachedRows(const SpanSource& source) {
    return source.cache && source.pixels && (!Renderer().state.maskEnabled || source.cache->HasRuns());
}

void CopyCachedRows(uint16_t* dst, int pitch, int rows, int count, int first, int stepU, int firstRow, int stepV,
                    const SpanSource& source) {
    const CachedSpan sp = PlaceSpan(count, first, stepU, source.maxU);
    uint8_t* at = reinterpret_cast<uint8_t*>(dst);
    if (Renderer().state.maskEnabled) CopyCachedRect<true>(at, pitch, rows, sp, firstRow, stepV, source);
    else CopyCachedRect<false>(at, pitch, rows, sp, firstRow, stepV, source);
}

SpanSource CurrentSpanSource() {
    SpanSource s;
    RendererGlobals& g = Renderer();
    const SDL_Surface* src = g.source;
    if (!src || !src->pixels) return s;
    s.pixels = static_cast<const uint8_t*>(src->pixels);
    s.pitch = src->pitch;
    s.maxU = src->w - 1;
    s.maxV = src->h - 1;
    const bool copy = ActivePlotEntry() % kBlendModeCount == kBlendCopy && !g.tintInForce;
    if (copy && g.sourceCache && g.sourceCache->IsFor(src)) {
        g.sourceCache->UsePalette(g.paletteCache, g.paletteSerial);
        s.cache = g.sourceCache;
    }
    return s;
}
