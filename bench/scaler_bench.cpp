// Scaler speed: one 320x240 frame into each scaler's window.
#include "engine/platform/render/Scalers.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

namespace {

// Times scaler calls on 565 surfaces held in memory, from a 320x240 source into a window of two or
// four times its width and height. Each benchmark hands its scaler and window size to one shared
// runner, which builds and frees both surfaces outside the timed loop.
SDL_Surface* Make565(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    for (int y = 0; y < h; ++y) {
        Uint16* row = reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Blocks are 7 pixels wide and 5 high: x = 14, y = 5 gives 0x1082 ^ 0x1003 = 0x0081. The
        // cast keeps the low 16 bits.
        for (int x = 0; x < w; ++x) row[x] = static_cast<Uint16>((x / 7 * 0x0841) ^ (y / 5 * 0x1003));
    }
    return s;
}

void RunScaler(benchmark::State& state, void (*scaler)(SDL_Surface*, SDL_Surface*), int w, int h) {
    SDL_Surface* source = Make565(320, 240);
    SDL_Surface* window = Make565(w, h);
    InitTwoXSaIMasks(window);
    for (auto _ : state) {
        scaler(source, window);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(window);
}

void BM_ScaleX2(benchmark::State& state) { RunScaler(state, ScaleX2, 640, 480); }
BENCHMARK(BM_ScaleX2);
void BM_ScaleX4(benchmark::State& state) { RunScaler(state, ScaleX4, 1280, 960); }
BENCHMARK(BM_ScaleX4);
void BM_ScaleX2Scanlines(benchmark::State& state) { RunScaler(state, ScaleX2Scanlines, 640, 480); }
BENCHMARK(BM_ScaleX2Scanlines);
void BM_ScaleX4Scanlines(benchmark::State& state) { RunScaler(state, ScaleX4Scanlines, 1280, 960); }
BENCHMARK(BM_ScaleX4Scanlines);
void BM_ScaleTwoXSaI(benchmark::State& state) { RunScaler(state, ScaleTwoXSaI, 640, 480); }
BENCHMARK(BM_ScaleTwoXSaI);

}  // namespace
