// Sprite archive loading against bare SDL_image decoding of the same pictures.
#include "engine/platform/SpriteArchive.h"

#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 2000;

// Pictures of a character: mostly transparent runs with detail in the middle.
PcxPicture CharacterPicture(int seed) {
    PcxPicture p;
    p.width = 64 + seed % 32;
    p.height = 96;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int y = 16; y < 80; ++y)
        for (int x = 16; x < p.width - 16; ++x)
            p.pixels[static_cast<size_t>(y) * p.width + x] = static_cast<uint8_t>((x * 7 + y * 3 + seed) % 255 + 1);
    p.palette = MakeRampPalette(static_cast<uint8_t>(seed), 0, 0);
    return p;
}

struct Fixture {
    std::vector<std::string> pictures;
    std::string archive;
    size_t pictureBytes = 0;
    Fixture() {
        SffArchive file;
        for (int i = 0; i < kPictures; ++i) {
            SffSprite s;
            s.group = i / 10;
            s.image = i % 10;
            s.samePalette = i % 10 != 0;
            s.pcx = WritePcx(CharacterPicture(i));
            pictureBytes += s.pcx.size();
            pictures.push_back(s.pcx);
            file.sprites.push_back(std::move(s));
        }
        archive = WriteSpriteArchive(file);
    }
};

const Fixture& GetFixture() {
    static const Fixture fixture;
    return fixture;
}

void BM_DecodePicturesWithSdlImage(benchmark::State& state) {
    const Fixture& f = GetFixture();
    // Like a loaded archive, the decoded pictures stay alive until all are decoded.
    std::vector<SDL_Surface*> surfaces(f.pictures.size());
    for (auto _ : state) {
        for (size_t i = 0; i < f.pictures.size(); ++i) {
            const std::string& pcx = f.pictures[i];
            SDL_RWops* rw = SDL_RWFromConstMem(pcx.data(), static_cast<int>(pcx.size()));
            surfaces[i] = IMG_LoadPCX_RW(rw);
            SDL_RWclose(rw);
        }
        benchmark::DoNotOptimize(surfaces.data());
        for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.archive.size());
}
BENCHMARK(BM_DecodePicturesWithSdlImage)->Unit(benchmark::kMillisecond);

void BM_ReadSpriteArchive(benchmark::State& state) {
    const Fixture& f = GetFixture();
    for (auto _ : state) {
        SpriteArchive archive;
        SDL_RWops* rw = SDL_RWFromConstMem(f.archive.data(), static_cast<int>(f.archive.size()));
        benchmark::DoNotOptimize(archive.Read(rw, true));
        SDL_RWclose(rw);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.archive.size());
}
BENCHMARK(BM_ReadSpriteArchive)->Unit(benchmark::kMillisecond);

}  // namespace
