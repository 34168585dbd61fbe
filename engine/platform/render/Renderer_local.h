// Renderer_local.h -- the renderer's global state, shared by the renderer, the plot
// functions and the rasterizer only.
#pragma once

#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/RendererSpriteCache.h"

#include <cstdint>

// Everything a plot function reads, kept up to date by every state change.
struct RendererGlobals {
    SDL_Surface* target = nullptr;  // 16-bit only (see SetTargetSurface)
    SDL_Surface* source = nullptr;  // 8-bit only
    uint16_t paletteCache[256] = {};
    uint8_t sourceRed[256] = {}, sourceGreen[256] = {}, sourceBlue[256] = {};
    uint32_t cacheVersion = 0;  // paletteVersion at the last fill
    uint32_t paletteSerial = 0;  // bumped by every fill (and reset) of paletteCache
    SpriteDrawCache* sourceCache = nullptr;  // beside `source`, or null

    RenderState state;                   // clip, mode, weights as given, mask
    uint8_t constantRed = 0, constantGreen = 0, constantBlue = 0;
    uint16_t constant565 = 0;            // the constant colour packed
    int packedSrcWeight = 0, packedDestWeight = 0;      // clamped to 0..256
    int expandedSrcWeight = 0, expandedDestWeight = 0;  // clamped so products fit an int

    uint8_t tintRed = 0, tintGreen = 0, tintBlue = 0;
    uint16_t tint565 = 0;
    int keepWeight = 255, tintWeight = 0;  // as given
    int packedKeepWeight = 255, packedTintWeight = 0;
    bool tintInForce = false;

    Matrix3 viewMatrix;
};

namespace renderer_detail {
extern RendererGlobals globals;  // defined in Renderer.cpp; reach it through Renderer()
}

// The renderer's state (inline: plot functions read it for every span).
inline RendererGlobals& Renderer() { return renderer_detail::globals; }

// 565 packing and unpacking, identical to SDL_MapRGB and SDL_GetRGB on a 565 surface.
inline uint16_t Pack565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline int Red565(uint16_t c) { return ((c >> 11) & 31) << 3; }
inline int Green565(uint16_t c) { return ((c >> 5) & 63) << 2; }
inline int Blue565(uint16_t c) { return (c & 31) << 3; }

// The table entry of the current mode and mask: mode, plus 8 when masked.
int ActivePlotEntry();
