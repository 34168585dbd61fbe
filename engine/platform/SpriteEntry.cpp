// SpriteEntry.cpp -- sprite pictures.
#include "engine/platform/SpriteEntry.h"

#include "engine/platform/Renderer.h"

#include <cstdint>

namespace {

// Releases sprite surfaces and copies regions of them onto the current drawing target.
bool FitsRectCoordinate(long long v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

void SpriteEntry::FreeSurface() {
    // A shared surface is not freed here, only forgotten; the cleared pointer makes a second call
    // harmless.
    if (surface && !sharedSurface) SDL_FreeSurface(surface);
    surface = nullptr;
    sharedSurface = 0;
}

void SpriteEntry::BlitRegion(int x, int y, int w, int h, int sourceX, int sourceY) const {
    SDL_Surface* target = GetTargetSurface();
    if (!surface || !target || w <= 0 || h <= 0) return;
    // Centres a 320 by 240 area on the target: at 640 wide, x moves by 160. The 64-bit sum cannot
    // overflow before the range check.
    const long long dx = static_cast<long long>(x) + (target->w - 320) / 2;
    const long long dy = static_cast<long long>(y) + (target->h - 240) / 2;
    // SDL rectangles hold 16-bit positions; anything beyond them lies off every screen.
    if (!FitsRectCoordinate(dx) || !FitsRectCoordinate(dy) || !FitsRectCoordinate(sourceX) ||
        !FitsRectCoordinate(sourceY))
        return;
    // Sizes are capped because a width of 65536 would wrap to 0 in 16 bits.
    SDL_Rect source = {static_cast<Sint16>(sourceX), static_cast<Sint16>(sourceY),
                       static_cast<Uint16>(w > 65535 ? 65535 : w), static_cast<Uint16>(h > 65535 ? 65535 : h)};
    SDL_Rect place = {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0};
    SDL_UpperBlit(surface, &source, target, &place);
}
