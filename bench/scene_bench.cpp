// Fight scene object core: resolving handles on a crowded match.
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/fight/FightScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times two queries on a scene of 662 live objects: whether a handle's object is alive, and how
// many helpers a player has. The crowded match is built before the timed loop and keeps its
// handles in creation order, so the first belongs to player one and the last 50 to explods already
// killed.
class Flying : public GameObject {
public:
    Flying() { SetKind(kKindProjectile); }
    int Update(int) override { return 0; }
    int Draw(SDL_Surface*, int) override { return 0; }
};

// 2 players, 60 helpers, 100 projectiles and 500 explods, with a handle to each.
struct CrowdedMatch {
    FightScene scene;
    std::vector<ObjectHandle> handles;

    CrowdedMatch() {
        scene.MakeCurrent();
        Character* players[2];
        for (int i = 0; i < 2; ++i) {
            players[i] = static_cast<Character*>(scene.AddObject(std::make_unique<Character>()));
            handles.emplace_back(players[i]);
        }
        // i & 1 alternates the owner, so each player gets 30 helpers.
        for (int i = 0; i < 60; ++i) handles.emplace_back(scene.AddObject(players[i & 1]->MakeHelper()));
        for (int i = 0; i < 100; ++i) handles.emplace_back(scene.AddObject(std::make_unique<Flying>()));
        for (int i = 0; i < 500; ++i) handles.emplace_back(scene.AddObject(std::make_unique<Explod>()));
        // Some references outlive their objects.
        for (int i = 0; i < 50; ++i) {
            GameObject* gone = scene.AddObject(std::make_unique<Explod>());
            handles.emplace_back(gone);
            gone->Kill();
        }
        scene.DeleteDeadObjects();
    }
    ~CrowdedMatch() { scene.Finish(); }
};

void BM_IsObjectAlive(benchmark::State& state) {
    CrowdedMatch match;
    size_t i = 0;
    const size_t n = match.handles.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(match.scene.IsObjectAlive(match.handles[i]));
        // Steps through all 712 handles in turn, live and dead, and wraps from 711 to 0 without a
        // division.
        i = i + 1 == n ? 0 : i + 1;
    }
}
BENCHMARK(BM_IsObjectAlive);

void BM_NumHelperQuery(benchmark::State& state) {
    CrowdedMatch match;
    // handles[0] is the first player, which is not killed here, so the dereference relies on it
    // resolving.
    const Character& p1 = *match.scene.ResolveCharacter(match.handles[0]);
    for (auto _ : state) benchmark::DoNotOptimize(match.scene.NumHelper(p1, 0));
}
BENCHMARK(BM_NumHelperQuery);

}  // namespace
