// wav_convert_bench.cpp -- load-time cost of resampling sounds whose rate the mixer cannot take.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/platform/sound/WavConvert.h"

namespace {

// A mono 16-bit WAV image of `frames` frames at `rate`.
std::vector<uint8_t> MonoWave(uint32_t rate, uint32_t frames) {
    std::vector<uint8_t> image;
    auto u16 = [&](uint32_t v) {
        image.push_back(static_cast<uint8_t>(v));
        image.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) { image.insert(image.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16((i * 37) & 0xFFFF);
    return image;
}

// One second of 8000 Hz sound, as most converted sounds are.
void BM_ConvertOneSecondAt8000(benchmark::State& state) {
    const std::vector<uint8_t> image = MonoWave(8000, 8000);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        ConvertWaveRate(image.data(), image.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_ConvertOneSecondAt8000);

}  // namespace
