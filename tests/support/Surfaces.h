// Surfaces.h -- small SDL surfaces for drawing tests: 8-bit sprites with a known palette
// and 16-bit 565 targets. SDL software surfaces need no SDL_Init.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The test palette: every index has its own colour, and its own 565 value:
// red = (i & 31) * 8, green = (i >> 5) * 32, blue = 128.
SDL_Color TestPaletteColour(int index);
uint16_t TestPalette565(int index);

// An 8-bit w x h sprite with the test palette; every pixel index 0.
SurfacePtr MakeSprite8(int w, int h);

// An 8-bit sprite whose pixel (u, v) has index v * w + u (w * h at most 256), so each
// drawn pixel shows which texel it came from.
SurfacePtr MakeTexelSprite(int w, int h);

// A 16-bit 565 w x h surface filled with `colour`.
SurfacePtr MakeTarget565(int w, int h, uint16_t colour = 0);

void SetIndex(SDL_Surface* sprite, int u, int v, uint8_t index);
uint16_t Pixel565(const SDL_Surface* target, int x, int y);
void Fill565(SDL_Surface* target, uint16_t colour);

// The w x h pixels of a 16-bit surface, row after row (no pitch padding).
std::vector<uint16_t> Pixels565(const SDL_Surface* target);

// FNV-1a over the visible 16-bit pixels.
uint64_t Checksum565(const SDL_Surface* target);
