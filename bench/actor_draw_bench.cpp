// Actor drawing speed: a 640x480 frame of four characters, each with a 60-frame
// after-image trail, a palette effect at colour 128, a shadow and a reflection; and the
// after-image tick step that ages such a trail.
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/AfterImageStep.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/system/EngineSettings.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A match with a ground line and a reflecting floor.
class BenchScene : public FightScene {
public:
    BenchScene() {
        stageSettings.reflectionIntensity = 64;
    }
    float StageZOffset() const override { return 400.0f; }
};

// Holds everything both benchmarks need. The animation points at the action, the action's element
// points at the sprite entry, and the entry at the surface, so all of them must stay in place
// while the fighters are in use; the fighters list holds plain pointers to objects handed to the
// scene.
struct Frame {
    SDL_Surface* target;
    SDL_Surface* sprite;  // 64x96
    SpriteEntry entry;
    AnimAction action;
    BenchScene scene;
    std::vector<Character*> fighters;

    Frame() {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
        sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 96, 8, 0, 0, 0, 0);
        SDL_Color colours[256];
        // The blue channel wraps at 256: entry 40 gives 280, stored as 24.
        for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 0};
        SDL_SetColors(sprite, colours, 0, 256);
        // Adding 1 keeps index 0 out of the sprite: the first pixel is 1 and the last, at u = 63
        // and v = 95, is 159.
        for (int v = 0; v < 96; ++v)
            for (int u = 0; u < 64; ++u) static_cast<Uint8*>(sprite->pixels)[v * sprite->pitch + u] = Uint8(1 + (u + v) % 255);
        entry.surface = sprite;
        // The axis is the middle of the sprite's bottom edge, half of 64 across and the full 96
        // down.
        entry.axisX = 32;
        entry.axisY = 96;
        entry.BuildQuad();
        auto element = std::make_unique<AnimElement>();
        element->endTick = 10;
        element->sprite = &entry;
        action.elements.push_back(std::move(element));
        SetTargetSurface(target);
        ResetRenderer();
        CreateRasterizer();
        GetEngineSettings().drawShadows = true;
        GetEngineSettings().afterImageMax = 60;
        scene.MakeCurrent();
        // Start positions are 100, 240, 380 and 520, with ids 1 to 4; the warm-up ticks then move
        // each fighter 64 to the right, still within the 640 width.
        for (int i = 0; i < 4; ++i) fighters.push_back(Fighter(100.0f + 140.0f * static_cast<float>(i), i + 1));
        // 64 ticks exceed the trail length of 60 at a frame gap of 1.
        for (int tick = 0; tick < 64; ++tick) Tick();  // fill every trail
    }
    // The scene finishes while the surfaces still exist, and the target is detached before it is
    // freed. Resetting the settings keeps this frame's shadow and trail limits from carrying over
    // into the next benchmark.
    ~Frame() {
        scene.Finish();
        FreeRasterizer();
        SetTargetSurface(nullptr);
        SDL_FreeSurface(sprite);
        SDL_FreeSurface(target);
        ResetEngineSettings();
    }

    Character* Fighter(float x, int id) {
        auto c = std::make_unique<Character>();
        c->id = id;
        c->pos.Set(x, 0.0f, 0.0f);
        c->SetAnimPlayer(std::make_unique<AnimPlayer>());
        c->GetAnimPlayer()->SetAction(&action);
        c->palFx.time = -1;
        c->palFx.color = 128;
        AfterImageParams trail;
        trail.time = -1;
        trail.length = 60;
        trail.frameGap = 1;
        trail.blend = kBlendAdd;
        trail.sourceWeight = 128;
        trail.destWeight = 128;
        c->SetAfterImageParams(trail);
        // The unique_ptr is empty after the move, so the pointer to keep is the one AddObject
        // returns.
        return static_cast<Character*>(scene.AddObject(std::move(c)));
    }
    // The position and draw transform are updated before the trail steps, and the one-unit move
    // shifts the fighter between successive steps.
    void Tick() {
        for (Character* c : fighters) {
            c->pos.x += 1.0f;
            c->ComputeDrawTransform();
            StepAfterImages(*c);
        }
    }
    // Passes form the outer loop, so every fighter finishes one pass before any starts the next.
    void Draw() {
        for (int pass = 0; pass < 4; ++pass)
            for (Character* c : fighters) c->Draw(target, pass);
    }
};

void BM_ActorFrame640Trails(benchmark::State& state) {
    // Built outside the timed loop, so surface set-up and the warm-up ticks are not measured. The
    // loop never ticks, so positions stay the same from frame to frame.
    Frame frame;
    for (auto _ : state) {
        frame.Draw();
        // Makes the compiler treat the written pixels as observed, so the drawing cannot be
        // optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ActorFrame640Trails)->Unit(benchmark::kMillisecond);

void BM_AfterImageStepFourTrails(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        // The trails are already full here, so the figure is for full-length trails; it covers all
        // four fighters and includes their draw transforms.
        frame.Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AfterImageStepFourTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
