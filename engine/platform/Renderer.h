// Renderer.h -- the 16-bit software renderer's global state.
#pragma once

#include <SDL.h>

// The surface all drawing goes to (the logical screen); null before the video starts.
SDL_Surface* GetTargetSurface();

// Makes `surface` the drawing target.
void SetTargetSurface(SDL_Surface* surface);

// Forgets the source sprite, so the next sprite drawn refills the palette cache.
void ClearSourceSprite();
