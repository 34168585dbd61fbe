// Video.cpp -- video output.
#include "engine/platform/Video.h"

#include "engine/platform/Renderer.h"

#include <SDL.h>

// Opens a 320 by 240, 16-bit software surface, makes it the drawing target and flips it to show
// frames.
bool InitVideo() {
    SDL_Surface* window = SDL_SetVideoMode(320, 240, 16, SDL_SWSURFACE);
    SetTargetSurface(window);
    return window != nullptr;
}

void PresentFrame() {
    if (SDL_Surface* window = SDL_GetVideoSurface()) SDL_Flip(window);
}

void SaveScreenshot(const std::string&) {}
