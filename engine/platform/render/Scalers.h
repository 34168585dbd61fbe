// Scalers.h -- enlarging the logical screen into the window.
//
// Every scaler takes a 16-bit 565 source and a 16-bit destination. The widening
// scalers take their factors from the sizes: horizontally the destination width over
// the source width, vertically the destination height over the source height (a factor
// of 1 copies); each source row fills a group of that many destination rows. No scaler
// writes outside the destination. Both surfaces are locked while a scaler runs when SDL
// requires it.
#pragma once

#include <SDL.h>

#include <cstdint>

// Repeats each pixel across and each row down.
void ScaleX2(SDL_Surface* source, SDL_Surface* destination);
void ScaleX4(SDL_Surface* source, SDL_Surface* destination);

// As ScaleX2 and ScaleX4, but rows 1 and 3 of each group are black.
void ScaleX2Scanlines(SDL_Surface* source, SDL_Surface* destination);
void ScaleX4Scanlines(SDL_Surface* source, SDL_Surface* destination);

// The 2xSaI interpolation into an image twice as wide and twice as high, with pixels
// beyond the edges taken from the nearest edge row or column. Draws nothing unless the
// destination is exactly twice the source in both directions and the masks are set.
void ScaleTwoXSaI(SDL_Surface* source, SDL_Surface* destination);

// The four colour masks of 2xSaI (two pixels per 32-bit word).
struct TwoXSaIMasks {
    uint32_t colour = 0, lowPixel = 0, quarterColour = 0, quarterLowPixel = 0;
};

// Sets the masks from the surface's depth. Returns false (masks unchanged) unless the
// surface has 16 or 15 bits per pixel.
bool InitTwoXSaIMasks(const SDL_Surface* surface);
const TwoXSaIMasks& GetTwoXSaIMasks();
