// Renderer speed: a sprite's Copy against SDL's own 8-bit blits to the same 565 target, in
// the same run, and the other modes over the full screen.
//
// The sprite is 64x64, its corners index 0 around an opaque disc, drawn unscaled at the
// centre of a 320x240 565 target the way a character is drawn: through its archive entry
// (with the draw cache the archive makes at load), mirrored or not. The masked Copy is
// compared with SDL's colour-keyed blit (key index 0), the opaque Copy with SDL's plain
// blit. Each comparison (BM_Versus...) draws a batch with the renderer and then a batch
// with SDL, again and again, so both see the same machine, and gives the median of the
// batch ratios. After the usual table the program prints the comparisons with the
// ratios they should reach, then every single figure in Mpx/s; with repetitions the
// figures are the medians (also under --benchmark_report_aggregates_only=true).
#include "bench/support/FigureReporter.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/SpriteEntry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

SDL_Surface* MakeSprite(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 0};
    SDL_SetColors(s, colours, 0, 256);
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            const int dx = u - w / 2, dy = v - h / 2;
            const bool inside = dx * dx + dy * dy < (w / 2) * (h / 2);
            static_cast<Uint8*>(s->pixels)[v * s->pitch + u] = inside ? Uint8(1 + (u + v) % 255) : 0;
        }
    }
    return s;
}

struct Scene {
    SDL_Surface* target;
    SpriteEntry sprite;  // 64x64, owns its picture
    SDL_Surface* screenSprite;  // 320x240

    Scene() {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        sprite.surface = MakeSprite(64, 64);
        sprite.BuildDrawCache();
        sprite.BuildQuad();
        screenSprite = MakeSprite(320, 240);
        SetTargetSurface(target);
        ResetRenderer();
        CreateRasterizer();
    }
    ~Scene() {
        FreeRasterizer();
        SetTargetSurface(nullptr);
        sprite.FreeSurface();
        SDL_FreeSurface(screenSprite);
        SDL_FreeSurface(target);
    }
};

void ReportPixels(benchmark::State& state, double pixelsPerIteration) {
    state.counters["px"] = benchmark::Counter(pixelsPerIteration * state.iterations(), benchmark::Counter::kIsRate);
}

// The entry drawn at the centre of the target, its top left corner at (128, 88) with
// its axis at 0, 0 (DrawAt places x from the screen's horizontal centre).
void DrawSprite(benchmark::State& state, bool masked, bool flipH, bool flipV) {
    Scene scene;
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(masked);
    scene.sprite.flipH = flipH;
    scene.sprite.flipV = flipV;
    const float x = flipH ? 32.0f : -32.0f, y = flipV ? 152.0f : 88.0f;
    for (auto _ : state) {
        scene.sprite.DrawAt(x, y);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 64 * 64);
}

void BM_RendererCopyMasked64(benchmark::State& state) { DrawSprite(state, true, false, false); }
BENCHMARK(BM_RendererCopyMasked64);
void BM_RendererCopyMaskedFlipX64(benchmark::State& state) { DrawSprite(state, true, true, false); }
BENCHMARK(BM_RendererCopyMaskedFlipX64);
void BM_RendererCopyMaskedFlipXY64(benchmark::State& state) { DrawSprite(state, true, true, true); }
BENCHMARK(BM_RendererCopyMaskedFlipXY64);
void BM_RendererCopyOpaque64(benchmark::State& state) { DrawSprite(state, false, false, false); }
BENCHMARK(BM_RendererCopyOpaque64);
void BM_RendererCopyOpaqueFlipX64(benchmark::State& state) { DrawSprite(state, false, true, false); }
BENCHMARK(BM_RendererCopyOpaqueFlipX64);

// SDL_BlitSurface of the same 8-bit picture to the same place, colour-keyed on index 0
// or opaque.
void SdlBlit(benchmark::State& state, bool keyed) {
    Scene scene;
    SDL_SetColorKey(scene.sprite.surface, keyed ? SDL_SRCCOLORKEY : 0, 0);
    const SDL_Rect at{128, 88, 64, 64};
    for (auto _ : state) {
        SDL_Rect dst = at;
        SDL_BlitSurface(scene.sprite.surface, nullptr, scene.target, &dst);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 64 * 64);
}

void BM_SdlBlitColorKey64(benchmark::State& state) { SdlBlit(state, true); }
BENCHMARK(BM_SdlBlitColorKey64);
void BM_SdlBlitOpaque64(benchmark::State& state) { SdlBlit(state, false); }
BENCHMARK(BM_SdlBlitOpaque64);

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The renderer's Copy of the sprite against SDL's blit of it (colour-keyed when masked),
// batch after batch; "ratio" is the median of SDL's batch time over the renderer's.
void Versus(benchmark::State& state, bool masked, bool flipH, bool flipV) {
    constexpr int kBatch = 64;
    Scene scene;
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(masked);
    scene.sprite.flipH = flipH;
    scene.sprite.flipV = flipV;
    SDL_SetColorKey(scene.sprite.surface, masked ? SDL_SRCCOLORKEY : 0, 0);
    const float x = flipH ? 32.0f : -32.0f, y = flipV ? 152.0f : 88.0f;
    const SDL_Rect at{128, 88, 64, 64};
    std::vector<double> ratios;
    double ours = 0, theirs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            scene.sprite.DrawAt(x, y);
            benchmark::ClobberMemory();
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            SDL_Rect dst = at;
            SDL_BlitSurface(scene.sprite.surface, nullptr, scene.target, &dst);
            benchmark::ClobberMemory();
        }
        const auto end = Clock::now();
        const double a = std::chrono::duration<double>(middle - start).count();
        const double b = std::chrono::duration<double>(end - middle).count();
        ours += a, theirs += b;
        if (a > 0) ratios.push_back(b / a);
    }
    const double pixels = 64.0 * 64.0 * kBatch * static_cast<double>(state.iterations());
    state.counters["ratio"] = Median(ratios);
    state.counters["renderer_Mpx/s"] = ours > 0 ? pixels / ours / 1e6 : 0.0;
    state.counters["sdl_Mpx/s"] = theirs > 0 ? pixels / theirs / 1e6 : 0.0;
}

void BM_VersusMasked64(benchmark::State& state) { Versus(state, true, false, false); }
BENCHMARK(BM_VersusMasked64);
void BM_VersusMaskedFlipX64(benchmark::State& state) { Versus(state, true, true, false); }
BENCHMARK(BM_VersusMaskedFlipX64);
void BM_VersusMaskedFlipXY64(benchmark::State& state) { Versus(state, true, true, true); }
BENCHMARK(BM_VersusMaskedFlipXY64);
void BM_VersusOpaque64(benchmark::State& state) { Versus(state, false, false, false); }
BENCHMARK(BM_VersusOpaque64);
void BM_VersusOpaqueFlipX64(benchmark::State& state) { Versus(state, false, true, false); }
BENCHMARK(BM_VersusOpaqueFlipX64);

// Turned by 30 degrees and scaled by 1.5: the general path, no cache.
void BM_RendererScaledRotated64(benchmark::State& state) {
    Scene scene;
    SetSourceSprite(scene.sprite.surface);
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(true);
    const float c = std::cos(0.5235988f) * 1.5f, s = std::sin(0.5235988f) * 1.5f;
    float x[4], y[4];
    const float corners[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
    for (int i = 0; i < 4; ++i) {
        x[i] = 160 + c * corners[i][0] + s * corners[i][1];
        y[i] = 120 - s * corners[i][0] + c * corners[i][1];
    }
    for (auto _ : state) {
        DrawTexturedQuad(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], 0, 0, 64, 0, 64, 64, 0, 64);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 64 * 64 * 2.25);
}
BENCHMARK(BM_RendererScaledRotated64);

// A 320x240 picture without a draw cache over the whole target.
void FullScreenQuad(benchmark::State& state, int mode, bool masked, int destWeight, uint32_t third) {
    Scene scene;
    SetSourceSprite(scene.screenSprite);
    SetBlendMode(mode, destWeight, third);
    SetMaskMode(masked);
    for (auto _ : state) {
        DrawTexturedQuad(0, 0, 320, 0, 320, 240, 0, 240, 0, 0, 320, 0, 320, 240, 0, 240);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 320 * 240);
}

void BM_FullScreenAdd(benchmark::State& state) { FullScreenQuad(state, kBlendAdd, false, 255, 255); }
BENCHMARK(BM_FullScreenAdd);
void BM_FullScreenSub(benchmark::State& state) { FullScreenQuad(state, kBlendSub, false, 255, 255); }
BENCHMARK(BM_FullScreenSub);
void BM_FullScreenAddColor(benchmark::State& state) { FullScreenQuad(state, kBlendAddColor, false, 128, 0x102030); }
BENCHMARK(BM_FullScreenAddColor);
void BM_FullScreenCopyMasked(benchmark::State& state) { FullScreenQuad(state, kBlendCopy, true, 0, 0); }
BENCHMARK(BM_FullScreenCopyMasked);

// The comparisons and the ratio each should reach.
struct Goal {
    const char* comparison;
    const char* what;
    double ratio;
};
constexpr Goal kGoals[] = {
    {"BM_VersusMasked64", "masked Copy / SDL colour-keyed blit", 1.5},
    {"BM_VersusMaskedFlipX64", "masked Copy mirrored in x / SDL colour-keyed blit", 1.5},
    {"BM_VersusMaskedFlipXY64", "masked Copy mirrored in x and y / SDL colour-keyed blit", 1.5},
    {"BM_VersusOpaque64", "opaque Copy / SDL opaque blit", 1.2},
    {"BM_VersusOpaqueFlipX64", "opaque Copy mirrored in x / SDL opaque blit", 1.2},
};

// The single figures, each beside the SDL figure of its kind.
struct Figure {
    const char* name;
    const char* baseline;
};
constexpr Figure kFigures[] = {
    {"BM_RendererCopyMasked64", "BM_SdlBlitColorKey64"},   {"BM_RendererCopyMaskedFlipX64", "BM_SdlBlitColorKey64"},
    {"BM_RendererCopyMaskedFlipXY64", "BM_SdlBlitColorKey64"}, {"BM_RendererCopyOpaque64", "BM_SdlBlitOpaque64"},
    {"BM_RendererCopyOpaqueFlipX64", "BM_SdlBlitOpaque64"}, {"BM_SdlBlitColorKey64", "BM_SdlBlitColorKey64"},
    {"BM_SdlBlitOpaque64", "BM_SdlBlitOpaque64"},           {"BM_RendererScaledRotated64", "BM_SdlBlitColorKey64"},
    {"BM_FullScreenAdd", "BM_SdlBlitOpaque64"},             {"BM_FullScreenSub", "BM_SdlBlitOpaque64"},
    {"BM_FullScreenAddColor", "BM_SdlBlitOpaque64"},        {"BM_FullScreenCopyMasked", "BM_SdlBlitColorKey64"},
};

// After the usual table: the comparisons with the ratios they should reach, then the
// single figures. A counter is its median over the repetitions when they were
// aggregated, else the last run's.
void PrintComparisons(const BenchFigures& figures) {
    std::printf("\n%-58s %8s %6s\n", "comparison (same batches, median ratio)", "ratio", "goal");
    for (const Goal& g : kGoals) {
        const double ratio = figures.Get(g.comparison, "ratio");
        if (ratio < 0) continue;  // filtered out of this run
        std::printf("%-58s %8.2f %6.2f %s\n", g.what, ratio, g.ratio, ratio >= g.ratio ? "reached" : "NOT REACHED");
    }
    std::printf("\n%-32s %10s %-22s %8s\n", "figure", "Mpx/s", "beside", "ratio");
    for (const Figure& f : kFigures) {
        const double rate = figures.Get(f.name, "px"), base = figures.Get(f.baseline, "px");
        if (rate < 0) continue;
        std::printf("%-32s %10.1f %-22s", f.name, rate / 1e6, f.baseline);
        if (base > 0) std::printf(" %8.2f", rate / base);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithSummary(argc, argv, PrintComparisons); }
