// The font reader on arbitrary bytes, then text measured and drawn in a few banks.
#include "engine/platform/sprites/Font.h"
#include "engine/platform/render/Renderer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SetTargetSurface(target);
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    Font font;
    font.LoadFromStream(rw);
    SDL_RWclose(rw);
    const char* text = "Round 1\nFIGHT!\r\xE9\xFF";
    font.TextWidth(text);
    for (int bank : {0, 1, 2, 7, 300}) {
        font.SelectBank(bank);
        font.DrawCentered(160, 120, text);
        font.DrawRight(-30000, 30000, text);
    }
    return 0;
}
