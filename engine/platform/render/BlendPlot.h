// BlendPlot.h -- the plot functions: one pixel (and one span of pixels) in each blend
// mode, with and without the mask.
//
// Table entry = blend mode for the unmasked form, mode + 8 for the masked form. Every
// pixel operation reads the renderer's global state. Callers guarantee that target
// pixels lie inside the target; source coordinates given to a plot function lie inside
// the source, span coordinates are clamped into it. Without a source, index 0 is read.
#pragma once

#include <cstdint>

class SpriteDrawCache;

// Writes target pixel (x, y) from source pixel (u, v).
using PlotFunction = void (*)(int x, int y, int u, int v);

// The source pixels a span reads (pixels null: every read gives index 0).
struct SpanSource {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int maxU = 0;  // width - 1
    int maxV = 0;  // height - 1
    // The source's draw cache, following the palette cache; set only while the untinted
    // Copy is active, so only its unscaled rows read it.
    SpriteDrawCache* cache = nullptr;
};

// Writes `count` target pixels from `dst` on; source coordinates u, v are 16.16 and step
// by du, dv per pixel, each pixel reading source (u >> 16, v >> 16) clamped into the
// source. Gives exactly what the plot function of the same entry gives per pixel.
using SpanFunction = void (*)(uint16_t* dst, int count, int32_t u, int32_t du, int32_t v, int32_t dv,
                              const SpanSource& source);

constexpr int kBlitTableSize = 16;

struct BlitEntry {
    const char* name;
    int mode;
    bool masked;
    PlotFunction plot;
    SpanFunction span;        // while the tint is not in force
    SpanFunction tintedSpan;  // while it is
};

// The entry 0..15 of the table.
const BlitEntry& GetBlitEntry(int entry);

// The plot function of the current mode and mask.
PlotFunction GetActivePlot();

// The span function of the current mode, mask and tint.
SpanFunction GetActiveSpan();

// True when CopyCachedRows can draw from `source` in the current state: the untinted
// Copy is active (so the source has its draw cache set) and, with the mask on, the cache
// holds the opaque runs.
bool CanCopyCachedRows(const SpanSource& source);

// The untinted Copy, masked as the mask is set, of `rows` target rows of `count` pixels
// each, the first at `dst` and each `pitch` bytes below the last, through the source's
// draw cache: pixel i of row k reads source column first + i * stepU and source row
// firstRow + k * stepV (steps 1 or -1), each clamped into the source, so it writes what
// the span function of a row with those source pixels writes. Needs CanCopyCachedRows.
void CopyCachedRows(uint16_t* dst, int pitch, int rows, int count, int first, int stepU, int firstRow, int stepV,
                    const SpanSource& source);

// The source of the current source sprite, read where the caller has locked it; brings
// the source's draw cache up to the palette cache when the untinted Copy is active.
SpanSource CurrentSpanSource();
