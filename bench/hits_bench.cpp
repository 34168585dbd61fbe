// hits_bench.cpp -- one tick's hit collection and resolution: 4 players, 50 helpers and
// 50 projectiles, every one with 4 attack and 4 body boxes, all standing on one spot so
// every box touches every other (about 10,700 contacts a tick). Goal: under 100
// microseconds per tick.
//
// Every player and helper attacks (move type A, definition present) and every projectile
// attacks; the definitions are made present again before each tick. The argument says
// what resolution does with the contacts:
// - 0 refused: every receiver holds a NOTHITBY slot, so each contact runs the hit test
//   up to the slots and lands nothing;
// - 1 hit once: hit-once definitions, so every attacker lands its first accepted hit;
// - 2 every contact: plain definitions, so every accepted contact of the other team
//   lands (about 5,300 hits a tick, each writing targets, combo and the get-hit state).
// Sparks and sounds are off (spark numbers and sound groups -1), the damage is 0.
// BM_CollectHits is the collection alone.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "tests/support/AnimationFileWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPlayers = 4;
constexpr int kHelpers = 50;
constexpr int kProjectiles = 50;

std::unique_ptr<AnimationSet> FourBoxAnimation() {
    AirWriter w;
    w.Action(0)
        .Boxes(1, {{0, -50, 40, -30}, {0, -30, 30, -10}, {-10, -70, 20, -50}, {10, -20, 50, 0}})
        .Boxes(2, {{-15, -60, 15, 0}, {-10, -80, 10, -60}, {-20, -40, 20, -20}, {-5, -10, 5, 0}})
        .Element(0, 0, 0, 0, -1);
    auto set = std::make_unique<AnimationSet>();
    const std::string& text = w.Text();
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    set->ReadLines(stream);
    SDL_RWclose(stream);
    return set;
}

void PrepareAttack(Actor& actor, Character& owner, int mode) {
    HitDef& def = actor.combat.hitDef;
    def.hitFlags = 0x0F;
    def.sparkNo = def.guardSparkNo = -1;
    def.hitDamage = def.guardDamage = 0;
    def.hitOnce = mode == 1 ? 1 : 0;
    def.MarkPresent();
    actor.combat.hitOwner = ObjectHandle(&owner);
    actor.combat.jugglePoints = 15;
    if (mode == 0) {
        HitBySlot& slot = actor.combat.hitBy[0];
        slot.mode = kNotHitBy;
        slot.stateLetters = 7;  // standing, crouching and in the air
        slot.time = 1 << 30;
    }
}

class HitMatch {
public:
    explicit HitMatch(int mode) : animations_(FourBoxAnimation()) {
        ResetCamera();
        scene_.MakeCurrent();
        for (int i = 0; i < kPlayers; ++i) {
            auto c = std::make_unique<Character>();
            c->teamSide = i % 2 + 1;
            c->side = i % 2;
            c->facing = i % 2 == 0 ? 1 : -1;
            Character* raw = Place(std::move(c));
            scene_.SetPlayer(i, raw);
            players_.push_back(raw);
        }
        for (int i = 0; i < kHelpers; ++i) {
            Character* raw = Place(players_[i % kPlayers]->MakeHelper());
            raw->facing = players_[i % kPlayers]->facing;
        }
        for (int i = 0; i < kProjectiles; ++i) {
            auto p = std::make_unique<Projectile>(*players_[i % kPlayers]);
            p->hitsLeft = 1 << 30;
            p->combat.boxSource = ObjectHandle(p.get());
            Projectile* raw = p.get();
            scene_.AddObject(std::move(p));
            raw->PlayAction(0);
            raw->ComputeDrawTransform();
        }
        for (const auto& object : scene_.Objects()) {
            Actor* actor = dynamic_cast<Actor*>(object.get());
            Character* owner = dynamic_cast<Character*>(actor);
            if (!owner) owner = scene_.ResolveCharacter(actor->parent);
            PrepareAttack(*actor, *owner, mode);
            attackers_.push_back(actor);
        }
    }
    ~HitMatch() {
        scene_.DeleteAllMatchObjects();
        scene_.StopBeingCurrent();
    }

    // One tick's hit pipeline; the definitions are made present again first. Without
    // `resolve` only the collection runs (the pairs are dropped by an empty resolution).
    size_t Tick(bool resolve = true) {
        for (Actor* a : attackers_) a->combat.hitDef.present = 1;
        for (Character* c : characters_) c->moveType = 'A';
        scene_.CollectHits();
        const size_t pairs = scene_.HitPairs().size();
        if (resolve) scene_.ResolveHits();
        return pairs;
    }

private:
    Character* Place(std::unique_ptr<Character> c) {
        c->animations = animations_.get();
        c->moveType = 'A';
        c->frontWidth = c->backWidth = 0.0f;
        c->SetAnimPlayer(std::make_unique<AnimPlayer>());
        c->ChangeAnim(0, 1);
        c->ComputeDrawTransform();
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        characters_.push_back(raw);
        return raw;
    }

    std::unique_ptr<AnimationSet> animations_;  // outlives the scene's objects
    FightScene scene_;
    std::vector<Character*> players_;
    std::vector<Character*> characters_;  // players and helpers
    std::vector<Actor*> attackers_;
};

void BM_CollectAndResolveHits(benchmark::State& state) {
    HitMatch match(static_cast<int>(state.range(0)));
    size_t pairs = 0;
    for (auto _ : state) pairs = match.Tick();
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_CollectAndResolveHits)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The collection alone, for comparison.
void BM_CollectHits(benchmark::State& state) {
    HitMatch match(0);
    size_t pairs = 0;
    for (auto _ : state) pairs = match.Tick(false);
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_CollectHits)->Unit(benchmark::kMicrosecond);

}  // namespace
