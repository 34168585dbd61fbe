// fuzz_background.cpp -- a stage definition and sprite file from a peer, built, ticked and drawn.
//
// Input: a u16 length of the definition, the definition, then the sprite file.
#include <cstddef>
#include <cstdint>

#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "fuzz/FuzzSupport.h"

namespace {

SDL_Surface* Target() {
    static SDL_Surface* target = [] {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        CreateRasterizer();
        return s;
    }();
    return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SilenceStandardOutput();
    size_t defSize = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (defSize > size) defSize = size;
    ResetRenderer();
    SetTargetSurface(Target());
    SDL_RWops* def = SDL_RWFromConstMem(data, static_cast<int>(defSize));
    SDL_RWops* spr = SDL_RWFromConstMem(data + defSize, static_cast<int>(size - defSize));
    BackgroundSet set;
    set.LoadStageFromStreams(def, spr, kBgBuildAll);
    SDL_RWclose(def);
    SDL_RWclose(spr);
    for (int tick = 0; tick < 3; ++tick) {
        set.Update(0);
        set.UpdateCamera();
        for (int pass = 0; pass < 4; ++pass) set.Draw(Target(), pass);
    }
    set.GetZOffset();
    return 0;
}
