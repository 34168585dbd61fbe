// Surfaces.cpp -- test surfaces.
#include "tests/support/Surfaces.h"

#include <cstring>

// Builds 8-bit and 565 surfaces and reads or writes their pixels. One palette formula feeds both
// the sprites and the expected 565 values, so a test can compare drawn pixels with TestPalette565.
// Pixel access steps rows by pitch and checks no bounds, so coordinates must lie inside the
// surface.
SDL_Color TestPaletteColour(int index) {
    SDL_Color c;
    c.r = static_cast<Uint8>((index & 31) * 8);
    c.g = static_cast<Uint8>((index >> 5) * 32);
    c.b = 128;
    c.unused = 0;
    return c;
}

uint16_t TestPalette565(int index) {
    const SDL_Color c = TestPaletteColour(index);
    // Red is a multiple of 8 and green of 32, so the dropped low bits are zero and no two indices
    // merge. Index 37 has red 40, green 32 and blue 128, giving 0x2910.
    return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

SurfacePtr MakeSprite8(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0));
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = TestPaletteColour(i);
    SDL_SetColors(s.get(), colours, 0, 256);
    // Clears row by row, because pitch can be larger than w.
    for (int v = 0; v < h; ++v) std::memset(static_cast<uint8_t*>(s->pixels) + v * s->pitch, 0, w);
    return s;
}

SurfacePtr MakeTexelSprite(int w, int h) {
    SurfacePtr s = MakeSprite8(w, h);
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) SetIndex(s.get(), u, v, static_cast<uint8_t>(v * w + u));
    }
    return s;
}

SurfacePtr MakeTarget565(int w, int h, uint16_t colour) {
    SurfacePtr s(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0));
    Fill565(s.get(), colour);
    return s;
}

void SetIndex(SDL_Surface* sprite, int u, int v, uint8_t index) {
    static_cast<uint8_t*>(sprite->pixels)[v * sprite->pitch + u] = index;
}

uint16_t Pixel565(const SDL_Surface* target, int x, int y) {
    uint16_t value;
    // x * 2 is a byte offset; memcpy reads the pixel without casting the byte pointer to a wider
    // type.
    std::memcpy(&value, static_cast<const uint8_t*>(target->pixels) + y * target->pitch + x * 2, 2);
    return value;
}

void Fill565(SDL_Surface* target, uint16_t colour) {
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch + x * 2, &colour, 2);
        }
    }
}

std::vector<uint16_t> Pixels565(const SDL_Surface* target) {
    std::vector<uint16_t> out;
    out.reserve(static_cast<size_t>(target->w) * target->h);
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) out.push_back(Pixel565(target, x, y));
    }
    return out;
}

uint64_t Checksum565(const SDL_Surface* target) {
    uint64_t hash = 1469598103934665603ULL;
    for (uint16_t p : Pixels565(target)) {
        // Each pixel goes in as two bytes taken by value, low one first, so the host's byte order
        // does not change the result.
        hash = (hash ^ (p & 0xFF)) * 1099511628211ULL;
        hash = (hash ^ (p >> 8)) * 1099511628211ULL;
    }
    return hash;
}
