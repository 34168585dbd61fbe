// SpritePaletteSwap.h -- a sprite surface's colours changed for one draw.
//
// Sprite surfaces are shared (by every actor of a root, by linked sprites), so a
// palette changed for one draw is put back as soon as that draw is done: the swap
// restores the surface's own colours when it goes out of scope. The saved colours live
// in the object (1 KiB), so a swap on the stack allocates nothing.
#pragma once

#include <SDL.h>

class SpritePaletteSwap {
public:
    SpritePaletteSwap() = default;
    // Apply(surface, colours) at once.
    SpritePaletteSwap(SDL_Surface* surface, const SDL_Color* colours) { Apply(surface, colours); }
    ~SpritePaletteSwap() { Restore(); }
    SpritePaletteSwap(const SpritePaletteSwap&) = delete;
    SpritePaletteSwap& operator=(const SpritePaletteSwap&) = delete;

    // Saves the surface's colours and sets `colours` (as many as the palette holds, at
    // most 256) through SetSpritePalette. Nothing for a null surface or colours, a
    // surface without a palette, or while an earlier Apply is still in force.
    void Apply(SDL_Surface* surface, const SDL_Color* colours);
    // Puts the saved colours back (nothing when none are held).
    void Restore();
    bool Active() const { return surface_ != nullptr; }

private:
    SDL_Surface* surface_ = nullptr;
    int count_ = 0;
    SDL_Color saved_[256] = {};
};

// The number of colours of a sprite surface's palette that a swap covers (at most 256);
// 0 for null or a surface without a palette.
int SpritePaletteSize(const SDL_Surface* surface);
