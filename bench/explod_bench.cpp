// Explods of a busy frame: 200 animated explods with shadows, half of them bound to
// their owner, updated and drawn into a 320x240 frame (goal: under 2 ms per frame).
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// MakeExplod lays the explods out 20 to a row, so this count fills ten rows; it also scales the
// items-per-second figure.
constexpr int kExplods = 200;

class StageScene : public FightScene {
public:
    bool HasStage() const override { return true; }
    float StageZOffset() const override { return 200.0f; }
};

// A 48x48 effect picture: a disc of colours on a transparent ground.
PcxPicture EffectPicture(int seed) {
    // Index 0 is kept for the ground: the disc's colours are (x + y + seed) % 255 + 1, so they run
    // from 1 to 255 and never reach 0. At the centre with seed 0, 48 % 255 + 1 gives 49.
    PcxPicture p;
    p.width = p.height = 48;
    p.pixels.assign(48 * 48, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x - 24) * (x - 24) + (y - 24) * (y - 24) < 22 * 22)
                p.pixels[static_cast<size_t>(y) * 48 + x] = static_cast<uint8_t>((x + y + seed) % 255 + 1);
    p.palette = MakeRampPalette(static_cast<uint8_t>(seed * 16), 64, 128);
    return p;
}

// The scene owns the character and the explods through AddObject; `owner` and `explods` are plain
// pointers into it and dangle once the scene deletes its objects.
struct Frame {
    StageScene scene;
    SpriteArchive sprites;
    AnimationSet animations;
    std::string bytes;
    SDL_Surface* target = nullptr;
    Character* owner = nullptr;
    std::vector<Explod*> explods;

    Frame() {
        SffArchive file;
        for (int i = 0; i < 4; ++i) {
            SffSprite s;
            s.image = i;
            // The axis is the centre of the 48x48 picture, which is also the centre of the disc.
            s.axisX = s.axisY = 24;
            s.pcx = WritePcx(EffectPicture(i));
            file.sprites.push_back(std::move(s));
        }
        bytes = WriteSpriteArchive(file);
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        sprites.Read(rw, true);
        SDL_RWclose(rw);
        // The four elements name images 0 to 3 of group 0, the numbers given to the sprites above,
        // so the two lists must change together. At 3 ticks each, one round takes 12 ticks.
        const std::string air = "[Begin Action 0]\n0,0, 0,0, 3\n0,1, 0,0, 3\n0,2, 0,0, 3\n0,3, 0,0, 3\n";
        rw = SDL_RWFromConstMem(air.data(), static_cast<int>(air.size()));
        animations.ReadLines(rw);
        SDL_RWclose(rw);
        animations.SetSpriteArchive(&sprites);

        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
        SetTargetSurface(target);
        ResetRenderer();
        CreateRasterizer();
        scene.MakeCurrent();
        auto c = std::make_unique<Character>();
        c->pos.Set(160.0f, 0.0f, 0.0f);
        owner = static_cast<Character*>(scene.AddObject(std::move(c)));
        for (int i = 0; i < kExplods; ++i) explods.push_back(MakeExplod(i));
    }
    // The objects go first, while the sprites and animations they point to still exist. The
    // renderer is made to drop the target before the surface is freed, so it never holds a freed
    // pointer.
    ~Frame() {
        scene.DeleteAllMatchObjects();
        scene.StopBeingCurrent();
        FreeRasterizer();
        SetTargetSurface(nullptr);
        SDL_FreeSurface(target);
    }

    Explod* MakeExplod(int i) {
        auto e = std::make_unique<Explod>(owner);
        e->sprites = &sprites;
        e->animations = &animations;
        e->StartAction(0);
        // The timed loop calls the explods through plain pointers, so none may expire and the load
        // must stay at 200.
        e->removeTime = kExplodRemoveNever;
        e->ignoreHitPause = 1;
        // The grid runs from -160 to 144 across and from -200 to -20 down. For i = 47, column 7
        // gives 112 - 160 = -48 and row 2 gives 40 - 200 = -160; with the owner at x = 160 the
        // explod starts at x = 112.
        e->offset.Set(static_cast<float>(i % 20 * 16 - 160), static_cast<float>(i / 20 * 20 - 200), 0.0f);
        e->pos.Set(owner->pos.x + e->offset.x, e->offset.y, 0.0f);
        e->vel.Set(0.25f, 0.0f, 0.0f);
        e->bindTime = i % 2 == 0 ? -1 : 0;
        e->shadowSettings.color = 0x202020;
        e->shadowSettings.yScale = 0.4f;
        // Indices 0, 3, 6 up to 198 take type 2, which makes 67 explods; the other 133 take -1.
        e->transType = i % 3 == 0 ? 2 : -1;
        e->transBlend = kBlendAdd;
        e->transSrc = e->transDst = 255;
        return static_cast<Explod*>(scene.AddObject(std::move(e)));
    }
};

void BM_UpdateAndDrawExplods(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        for (Explod* e : frame.explods) e->Update(0);
        for (int pass = 0; pass < 4; ++pass)
            for (Explod* e : frame.explods) e->Draw(frame.target, pass);
        benchmark::DoNotOptimize(frame.target->pixels);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kExplods);
}
BENCHMARK(BM_UpdateAndDrawExplods)->Unit(benchmark::kMillisecond);

}  // namespace
