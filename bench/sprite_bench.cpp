// Sprite archive loading against bare SDL_image decoding of the same pictures, and
// drawing a character's sprites.
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

namespace {

// Compares reading a 2000-picture sprite archive with decoding the same PCX pictures one by one
// through SDL_image, and separately times drawing 100 transformed sprites a frame. The two loading
// benchmarks share one constant fixture and report bytes against the same archive size, so their
// rates compare directly. The drawing benchmark builds its own ten-sprite archive and target, and
// sets up the shared renderer state before the loop and takes it down after.
constexpr int kPictures = 2000;

// Pictures of a character: mostly transparent runs with detail in the middle.
PcxPicture CharacterPicture(int seed) {
    PcxPicture p;
    // Widths run from 64 to 95: seed 40 gives 72.
    p.width = 64 + seed % 32;
    p.height = 96;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
    // Leaves a border of 16 pixels at index 0. Inside, % 255 + 1 keeps the index between 1 and
    // 255: seed 0 at (16, 16) gives 160 + 1 = 161.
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
            // Ten images to a group: i = 57 becomes group 5, image 7. The first image of each
            // group does not share a palette; the other nine do.
            s.group = i / 10;
            s.image = i % 10;
            s.samePalette = i % 10 != 0;
            s.pcx = WritePcx(CharacterPicture(i));
            pictureBytes += s.pcx.size();
            // Copied before the move below, which empties s.
            pictures.push_back(s.pcx);
            file.sprites.push_back(std::move(s));
        }
        archive = WriteSpriteArchive(file);
    }
};

const Fixture& GetFixture() {
    // Built on the first call and kept until exit. Both callers fetch it before their timed loop,
    // so building it is not measured.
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
            // SDL_image's PCX loader leaves the stream open, so it is closed here for each
            // picture.
            SDL_RWclose(rw);
        }
        benchmark::DoNotOptimize(surfaces.data());
        // Freeing is part of the timed work, as it is in the archive benchmark, where the archive
        // is destroyed at the end of each pass.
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

// 100 sprites of a character drawn per frame through DrawTransformed onto a 320x240
// 565 target, each under a different local transform.
void BM_DrawTransformed100Sprites(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    SetTargetSurface(target);
    ResetRenderer();
    CreateRasterizer();
    SffArchive file;
    for (int i = 0; i < 10; ++i) {
        SffSprite s;
        s.group = 0;
        s.image = i;
        s.axisX = 32;
        s.axisY = 90;
        s.samePalette = i > 0;
        s.pcx = WritePcx(CharacterPicture(i));
        file.sprites.push_back(std::move(s));
    }
    const std::string bytes = WriteSpriteArchive(file);
    SpriteArchive archive;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    archive.Read(rw, true);
    SDL_RWclose(rw);
    std::vector<Matrix3> locals(100);
    for (int i = 0; i < 100; ++i) {
        Vec3 scale, place;
        // Odd sprites are mirrored by a scale of -1 in x. Places stay within x 30 to 289 and y 100
        // to 239: i = 10 lands at (140, 230).
        locals[i].SetRotateScaleTranslate(0.0f, scale.Set(i % 2 ? -1.0f : 1.0f, 1.0f, 1.0f),
                                          place.Set(static_cast<float>(30 + (i * 37) % 260), static_cast<float>(100 + (i * 13) % 140), 1.0f));
    }
    for (auto _ : state) {
        ClearSourceSprite();
        // Find's result is used unchecked, which relies on images 0 to 9 of group 0 having been
        // read above.
        for (int i = 0; i < 100; ++i) archive.Find(0, i % 10)->DrawTransformed(locals[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
    archive.Clear();
    FreeRasterizer();
    // The renderer is detached from the target before the surface is freed, so it is not left with
    // a dangling pointer.
    SetTargetSurface(nullptr);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_DrawTransformed100Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
