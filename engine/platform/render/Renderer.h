// Renderer.h -- the 16-bit software renderer's global state.
//
// All drawing goes pixel by pixel into one 16-bit 565 target surface. Sprites are 8-bit
// palette surfaces; their colours are mapped once per source change through a 256-entry
// palette cache. The state (blend mode, mask, clip, tint, source sprite, view matrix) is
// global: every drawing caller sets what it needs, and a caller that changes it for a
// while saves and restores a RenderState around the change.
#pragma once

#include "engine/platform/render/Matrix3.h"

#include <SDL.h>

#include <cstdint>

class SpriteDrawCache;

enum BlendMode : int {
    kBlendCopy = 0,            // the source colour
    kBlendAdd = 1,             // source times srcWeight plus destination times destWeight, /256
    kBlendSub = 2,             // destination times destWeight minus source times srcWeight, /255
    kBlendReverseSub = 3,      // source times srcWeight minus destination times destWeight, /255
    kBlendFill = 4,            // the constant colour
    kBlendAddColor = 5,        // constant colour plus destination times destWeight / 256
    kBlendSubColor = 6,        // destination times destWeight / 256 minus the constant colour
    kBlendColorMinusDest = 7,  // constant colour minus destination times destWeight / 256
};
constexpr int kBlendModeCount = 8;

// What SaveRenderState copies out and RestoreRenderState copies back.
struct RenderState {
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // inclusive
    int blendMode = kBlendCopy;
    int destWeight = 0;
    uint32_t srcWeightOrColour = 0;
    bool maskEnabled = true;
};

// The surface all drawing goes to (the logical screen); null before the video starts.
SDL_Surface* GetTargetSurface();

// Makes `surface` the drawing target. Drawing happens only into a 16-bit surface; any
// other surface (or null) makes every primitive draw nothing.
void SetTargetSurface(SDL_Surface* surface);

// Puts the whole state back to its start: clip = the whole target (or empty without
// one), Copy with weights 0 and colour 0, mask on, palette cache 0, no source, tint
// weights 255 and 0 with a black tint, identity view. InitVideo calls it; so do tests.
void ResetRenderer();

// Mode 0..7 (any other value draws as Copy); destination weight; the third argument is
// both the source weight (modes 0..3) and the colour 0xRRGGBB (modes 4..7, top byte
// ignored). Weights are clamped to 0..256 for the packed modes (Copy, Add, the tint)
// and to +-2^20 for the expanded ones, so no product can overflow.
void SetBlendMode(int mode, int destWeight, uint32_t srcWeightOrColour);

// With the mask on, source pixels with palette index 0 are not written.
void SetMaskMode(bool on);
bool IsMaskEnabled();

// The tint colour mixed into finished colours while the tint is in force (tintWeight
// not 0 or keepWeight not 255).
void SetTintColor(int r, int g, int b);
void SetTintWeights(int keepWeight, int tintWeight);

// Clip rectangle left = x, top = y, right = x + w - 1, bottom = y + h - 1, intersected
// with the target surface (so no drawing can leave the frame buffer), and set on the
// target with SDL_SetClipRect for SDL's own blits. An empty result draws nothing.
void SetClipRect(int x, int y, int w, int h);

void SaveRenderState(RenderState& state);
// Restores clip, mode, weights and mask; neither re-applies the clip to the SDL surface
// nor changes the stored constant colour.
void RestoreRenderState(const RenderState& state);

// Makes `surface` (an 8-bit palette surface, or null) the source sprite. The palette
// cache is refilled when the surface differs from the current source, or when any
// palette changed through SetSpritePalette since the last fill, and a target exists. A
// surface that is not 8-bit is taken as no source; without a source every plot reads
// palette index 0. `cache`, when given, is the surface's draw cache (kept by its owner
// while the surface lives): the unscaled Copy then reads it, with the same result.
void SetSourceSprite(SDL_Surface* surface, SpriteDrawCache* cache = nullptr);
SDL_Surface* GetSourceSprite();

// Forgets the source sprite, so the next SetSourceSprite refills the palette cache.
void ClearSourceSprite();

// The one way palettes of sprite surfaces change (SDL_SetColors), so the palette cache
// notices the change. Returns SDL_SetColors' result.
int SetSpritePalette(SDL_Surface* surface, const SDL_Color* colours, int first, int count);

// The global view matrix (the camera writes it every frame).
const Matrix3& GetViewMatrix();
void SetViewMatrix(const Matrix3& matrix);

// The palette cache entry of a palette index (the source colour in the target format).
uint16_t GetPaletteCacheEntry(int index);
