// Renderer speed: sprite quads against SDL's own colour-keyed blit, and full-screen modes.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Scene {
    SDL_Surface* target;
    SDL_Surface* sprite;  // 64x64, index 0 around a disc
    SDL_Surface* screenSprite;  // 320x240

    Scene() {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        sprite = MakeSprite(64, 64);
        screenSprite = MakeSprite(320, 240);
        SetTargetSurface(target);
        ResetRenderer();
        CreateRasterizer();
    }
    ~Scene() {
        FreeRasterizer();
        SetTargetSurface(nullptr);
        SDL_FreeSurface(sprite);
        SDL_FreeSurface(screenSprite);
        SDL_FreeSurface(target);
    }
    static SDL_Surface* MakeSprite(int w, int h) {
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
};

void ReportPixels(benchmark::State& state, double pixelsPerIteration) {
    state.counters["Mpx/s"] =
        benchmark::Counter(pixelsPerIteration * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_RendererCopyMasked64(benchmark::State& state) {
    Scene scene;
    SetSourceSprite(scene.sprite);
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(true);
    for (auto _ : state) {
        DrawTexturedQuad(128, 88, 192, 88, 192, 152, 128, 152, 0, 0, 64, 0, 64, 64, 0, 64);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 64 * 64);
}
BENCHMARK(BM_RendererCopyMasked64);

void BM_SdlBlitColorKey64(benchmark::State& state) {
    Scene scene;
    SDL_SetColorKey(scene.sprite, SDL_SRCCOLORKEY, 0);
    SDL_Rect at{128, 88, 64, 64};
    for (auto _ : state) {
        SDL_Rect dst = at;
        SDL_BlitSurface(scene.sprite, nullptr, scene.target, &dst);
        benchmark::ClobberMemory();
    }
    ReportPixels(state, 64 * 64);
}
BENCHMARK(BM_SdlBlitColorKey64);

void BM_RendererScaledRotated64(benchmark::State& state) {
    Scene scene;
    SetSourceSprite(scene.sprite);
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

// Prints the usual table, then every figure in Mpx/s beside its ratio to SDL's own
// colour-keyed blit of the same sprite, measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("Mpx/s");
            if (it != run.counters.end() && run.run_type == Run::RT_Iteration) {
                rates_.emplace_back(run.benchmark_name(), it->second.value);  // already Mpx/s
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double sdl = 0.0;
        for (const auto& r : rates_) {
            if (r.first.rfind("BM_SdlBlitColorKey64", 0) == 0) sdl = r.second;
        }
        std::printf("\n%-34s %12s %14s\n", "figure", "Mpx/s", "x SDL blit");
        for (const auto& r : rates_) {
            std::printf("%-34s %12.1f %14.2f\n", r.first.c_str(), r.second, sdl > 0.0 ? r.second / sdl : 0.0);
        }
    }

private:
    std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
