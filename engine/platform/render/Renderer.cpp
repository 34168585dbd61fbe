// Renderer.cpp -- the renderer's global state.
#include "engine/platform/render/Renderer.h"

#include "engine/platform/render/Renderer_local.h"

#include <algorithm>

namespace renderer_detail {
// Keeps the state that the drawing code reads: target, clip, blend mode, mask, tint, view matrix,
// and the source sprite with its palette mapped to the target's format. The setters store the
// given values and work out clamped or packed forms at once, which spares the pixel loops that
// work. The target should be set before ResetRenderer, because the clip and the mapped tint are
// taken from it. Palette changes go through SetSpritePalette, whose version count tells
// SetSourceSprite that its cached colours are out of date.
RendererGlobals globals;
}

namespace {

using renderer_detail::globals;
uint32_t paletteVersion = 0;  // bumped by every SetSpritePalette

// Products of an 8-bit channel and an expanded weight stay far inside an int.
constexpr int kExpandedWeightLimit = 1 << 20;

// Derives two forms of each weight: the packed one is held to 0..256, the expanded one keeps its
// sign and excess. A destWeight of 300 gives 256 and 300; -40 gives 0 and -40.
void UpdateWeights() {
    RendererGlobals& g = globals;
    const RenderState& s = g.state;
    const int third = static_cast<int32_t>(s.srcWeightOrColour);  // as a weight it is signed
    g.packedSrcWeight = std::clamp(third, 0, 256);
    g.packedDestWeight = std::clamp(s.destWeight, 0, 256);
    g.expandedSrcWeight = std::clamp(third, -kExpandedWeightLimit, kExpandedWeightLimit);
    g.expandedDestWeight = std::clamp(s.destWeight, -kExpandedWeightLimit, kExpandedWeightLimit);
}

void UpdateTint() {
    RendererGlobals& g = globals;
    g.packedKeepWeight = std::clamp(g.keepWeight, 0, 256);
    g.packedTintWeight = std::clamp(g.tintWeight, 0, 256);
    // Keep 255 with tint 0 is the neutral pair that ResetRenderer sets; any other pair switches
    // the tint on.
    g.tintInForce = g.tintWeight != 0 || g.keepWeight != 255;
}

// SDL_MapRGB of a format without a palette (every 16-bit target), without the call.
inline uint16_t MapTrueColour(const SDL_PixelFormat* f, const SDL_Color& c) {
    // Each channel drops its low bits and moves into place: in a 5-6-5 format with red on top, red
    // 255 becomes 31 << 11 = 0xF800.
    return static_cast<uint16_t>(((c.r >> f->Rloss) << f->Rshift) | ((c.g >> f->Gloss) << f->Gshift) |
                                 ((c.b >> f->Bloss) << f->Bshift) | f->Amask);
}

void FillPaletteCache(SDL_Surface* surface) {
    RendererGlobals& g = globals;
    const SDL_Palette* palette = surface->format->palette;
    SDL_PixelFormat* format = g.target->format;
    const int count = palette ? std::min(palette->ncolors, 256) : 0;
    // All 256 entries are written, black beyond the palette's end, so every 8-bit pixel value
    // finds a defined colour.
    for (int i = 0; i < 256; ++i) {
        const SDL_Color c = i < count ? palette->colors[i] : SDL_Color{0, 0, 0, 0};
        g.sourceRed[i] = c.r;
        g.sourceGreen[i] = c.g;
        g.sourceBlue[i] = c.b;
        g.paletteCache[i] = format->palette ? static_cast<uint16_t>(SDL_MapRGB(format, c.r, c.g, c.b))
                                            : MapTrueColour(format, c);
    }
    // Marks the cache as current for this palette version; the serial gives each fill a new
    // number.
    g.cacheVersion = paletteVersion;
    ++g.paletteSerial;
}

bool IsPaletteSurface(const SDL_Surface* surface) {
    return surface && surface->format->BitsPerPixel == 8 && surface->w > 0 && surface->h > 0;
}

}  // namespace

int ActivePlotEntry() {
    const int mode = globals.state.blendMode;
    // An unknown mode counts as a plain copy. The masked entries follow the unmasked ones, so the
    // mask adds kBlendModeCount.
    const int base = mode >= 0 && mode < kBlendModeCount ? mode : kBlendCopy;
    return base + (globals.state.maskEnabled ? kBlendModeCount : 0);
}

SDL_Surface* GetTargetSurface() { return globals.target; }

void SetTargetSurface(SDL_Surface* surface) {
    // The rasterizer writes 16-bit pixels, so a surface of another depth becomes no target at all.
    globals.target = surface && surface->format->BytesPerPixel == 2 ? surface : nullptr;
}

void ResetRenderer() {
    SDL_Surface* target = globals.target;
    // Carried across the reset, since counting from 0 again could repeat a number that belonged to
    // other colours.
    const uint32_t serial = globals.paletteSerial;
    globals = RendererGlobals{};
    globals.target = target;
    globals.paletteSerial = serial + 1;  // the cache is all 0 now: a fill like any other
    const int w = target ? target->w : 0;
    const int h = target ? target->h : 0;
    SetClipRect(0, 0, w, h);
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(true);
    SetTintWeights(255, 0);
    SetTintColor(0, 0, 0);
    globals.viewMatrix.SetIdentity();
}

void SetBlendMode(int mode, int destWeight, uint32_t srcWeightOrColour) {
    RendererGlobals& g = globals;
    g.state.blendMode = mode;
    g.state.destWeight = destWeight;
    g.state.srcWeightOrColour = srcWeightOrColour;
    // The third argument is read both as 0xRRGGBB and as a weight, whatever the mode: 0xFF8000
    // gives red 255, green 128, blue 0.
    g.constantRed = static_cast<uint8_t>(srcWeightOrColour >> 16);
    g.constantGreen = static_cast<uint8_t>(srcWeightOrColour >> 8);
    g.constantBlue = static_cast<uint8_t>(srcWeightOrColour);
    g.constant565 = Pack565(g.constantRed, g.constantGreen, g.constantBlue);
    UpdateWeights();
}

void SetMaskMode(bool on) { globals.state.maskEnabled = on; }

bool IsMaskEnabled() { return globals.state.maskEnabled; }

void SetTintColor(int r, int g, int b) {
    globals.tintRed = static_cast<uint8_t>(r);
    globals.tintGreen = static_cast<uint8_t>(g);
    globals.tintBlue = static_cast<uint8_t>(b);
    // The mapping needs the target's pixel format; without a target tint565 keeps its value.
    if (globals.target) {
        globals.tint565 = static_cast<uint16_t>(
            SDL_MapRGB(globals.target->format, globals.tintRed, globals.tintGreen, globals.tintBlue));
    }
}

void SetTintWeights(int keepWeight, int tintWeight) {
    globals.keepWeight = keepWeight;
    globals.tintWeight = tintWeight;
    UpdateTint();
}

void SetClipRect(int x, int y, int w, int h) {
    // Computed wide, then cut to the target: values from files can be anything.
    long long left = x, top = y;
    // The edges are inclusive: x = -10 with w = 100 gives right = 89, and left is then cut to 0.
    long long right = left + w - 1, bottom = top + h - 1;
    SDL_Surface* target = globals.target;
    const long long maxX = target ? target->w - 1 : 32767, maxY = target ? target->h - 1 : 32767;
    // left may reach one past the last column and right may fall to -1, so a rectangle wholly
    // outside stays empty: x = 700 on a 640-wide target gives 640 to 639.
    left = std::clamp(left, 0LL, maxX + 1);
    top = std::clamp(top, 0LL, maxY + 1);
    right = std::clamp(right, -1LL, maxX);
    bottom = std::clamp(bottom, -1LL, maxY);
    RenderState& s = globals.state;
    s.clipLeft = static_cast<int>(left);
    s.clipTop = static_cast<int>(top);
    s.clipRight = static_cast<int>(right);
    s.clipBottom = static_cast<int>(bottom);
    if (target) {
        SDL_Rect rect;
        rect.x = static_cast<Sint16>(left);
        rect.y = static_cast<Sint16>(top);
        rect.w = static_cast<Uint16>(std::max(0LL, right - left + 1));
        rect.h = static_cast<Uint16>(std::max(0LL, bottom - top + 1));
        // Gives SDL's own clip for the target the same rectangle.
        SDL_SetClipRect(target, &rect);
    }
}

void SaveRenderState(RenderState& state) { state = globals.state; }

void RestoreRenderState(const RenderState& state) {
    globals.state = state;
    // The derived weights lie outside RenderState, so they are computed again from the restored
    // values.
    UpdateWeights();
}

void SetSourceSprite(SDL_Surface* surface, SpriteDrawCache* cache) {
    if (!IsPaletteSurface(surface)) surface = nullptr;
    RendererGlobals& g = globals;
    // The version is shared by all surfaces, so a palette change on any of them causes a refill
    // here, even for the same pointer. Repeated draws of one sprite otherwise reuse the cache.
    const bool changed = surface != g.source || g.cacheVersion != paletteVersion;
    if (surface && changed && g.target) FillPaletteCache(surface);
    g.source = surface;
    // The draw cache goes with its sprite, so it is dropped when the surface was refused.
    g.sourceCache = surface ? cache : nullptr;
}

SDL_Surface* GetSourceSprite() { return globals.source; }

void ClearSourceSprite() {
    globals.source = nullptr;
    globals.sourceCache = nullptr;
}

int SetSpritePalette(SDL_Surface* surface, const SDL_Color* colours, int first, int count) {
    if (!surface || !colours) return 0;
    ++paletteVersion;
    // SDL takes a non-const pointer here, hence the cast.
    return SDL_SetColors(surface, const_cast<SDL_Color*>(colours), first, count);
}

const Matrix3& GetViewMatrix() { return globals.viewMatrix; }

void SetViewMatrix(const Matrix3& matrix) { globals.viewMatrix.Copy(matrix); }

// The index wraps at 256: 256 reads entry 0 and -1 reads entry 255.
uint16_t GetPaletteCacheEntry(int index) { return globals.paletteCache[index & 255]; }
