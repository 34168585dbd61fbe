// fuzz_background.cpp -- a stage definition and sprite file from a peer, built, ticked and drawn.
//
// Input: a u16 length of the definition, the definition, then the sprite file.
#include "engine/match/stage/BackgroundSet.h"
#include "fuzz/FuzzStage.h"
#include "fuzz/FuzzSupport.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StageInput in;
    if (!SplitStageInput(data, size, in)) return 0;
    SilenceStandardOutput();
    PrepareStageDraw();
    SDL_RWops* def = SDL_RWFromConstMem(in.def, static_cast<int>(in.defSize));
    SDL_RWops* spr = SDL_RWFromConstMem(in.sprites, static_cast<int>(in.spritesSize));
    BackgroundSet set;
    set.LoadStageFromStreams(def, spr, kBgBuildAll);
    SDL_RWclose(def);
    SDL_RWclose(spr);
    TickAndDrawStage(set, 3);
    return 0;
}
