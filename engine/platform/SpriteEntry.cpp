// SpriteEntry.cpp -- sprite pictures.
#include "engine/platform/SpriteEntry.h"

void SpriteEntry::FreeSurface() {
    if (surface && !sharedSurface) SDL_FreeSurface(surface);
    surface = nullptr;
    sharedSurface = 0;
}
