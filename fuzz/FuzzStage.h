// FuzzStage.h -- what the stage fuzz targets share: the input split into a definition
// and a sprite file, a software draw target, and a stage ticked and drawn through every
// layer.
#pragma once

#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

// A stage input: a u16 length of the definition, the definition (cut short to what
// follows), then the sprite file.
struct StageInput {
    const uint8_t* def;
    size_t defSize;
    const uint8_t* sprites;
    size_t spritesSize;
};

// Splits `data`; false when it is too short to hold the length.
inline bool SplitStageInput(const uint8_t* data, size_t size, StageInput& out) {
    if (size < 2) return false;
    size_t defSize = data[0] | (static_cast<size_t>(data[1]) << 8);
    data += 2;
    size -= 2;
    if (defSize > size) defSize = size;
    out = {data, defSize, data + defSize, size - defSize};
    return true;
}

// A 320x240 16-bit software surface, made once per process with the rasterizer.
inline SDL_Surface* StageDrawTarget() {
    static SDL_Surface* target = [] {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        CreateRasterizer();
        return s;
    }();
    return target;
}

// Resets the renderer and points it at the draw target, ready for a stage to draw.
inline void PrepareStageDraw() {
    ResetRenderer();
    SetTargetSurface(StageDrawTarget());
}

// Ticks `stage` `ticks` times, drawing all four layers after each tick.
inline void TickAndDrawStage(BackgroundSet& stage, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        stage.Update(0);
        stage.UpdateCamera();
        for (int pass = 0; pass < 4; ++pass) stage.Draw(StageDrawTarget(), pass);
    }
    stage.GetZOffset();
}
