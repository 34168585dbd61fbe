// Sprite archive reading on arbitrary bytes, with and without all images.
#include "engine/platform/sprites/SpriteArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (bool allImages : {true, false}) {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        SpriteArchive archive;
        archive.Read(rw, allImages);
        SDL_RWclose(rw);
        archive.Find(0, 0);
        SDL_Color colours[256] = {};
        archive.ApplyPalette(colours);
    }
    return 0;
}
