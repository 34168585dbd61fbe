// Renderer.cpp -- the renderer's global state.
#include "engine/platform/Renderer.h"

namespace {
// Holds the current drawing surface; setting another does not free the one before.
SDL_Surface* targetSurface = nullptr;
}

SDL_Surface* GetTargetSurface() { return targetSurface; }

void SetTargetSurface(SDL_Surface* surface) { targetSurface = surface; }

void ClearSourceSprite() {}
