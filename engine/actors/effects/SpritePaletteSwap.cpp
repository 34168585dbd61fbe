// SpritePaletteSwap.cpp -- a sprite surface's colours changed for one draw.
#include "engine/actors/effects/SpritePaletteSwap.h"

#include "engine/platform/render/Renderer.h"

#include <algorithm>

int SpritePaletteSize(const SDL_Surface* surface) {
    const SDL_Palette* palette = surface && surface->format ? surface->format->palette : nullptr;
    // The upper limit matches the size of saved_, and a negative colour count is treated as no
    // palette.
    return palette && palette->colors ? std::clamp(palette->ncolors, 0, 256) : 0;
}

void SpritePaletteSwap::Apply(SDL_Surface* surface, const SDL_Color* colours) {
    const int count = SpritePaletteSize(surface);
    // A second Apply would save already changed colours over the originals, so it is refused until
    // Restore.
    if (surface_ || !colours || count == 0) return;
    std::copy(surface->format->palette->colors, surface->format->palette->colors + count, saved_);
    surface_ = surface;
    count_ = count;
    SetSpritePalette(surface, colours, 0, count);
}

void SpritePaletteSwap::Restore() {
    if (!surface_) return;
    SetSpritePalette(surface_, saved_, 0, count_);
    // Forgetting the surface makes the destructor harmless after an explicit Restore.
    surface_ = nullptr;
    count_ = 0;
}
