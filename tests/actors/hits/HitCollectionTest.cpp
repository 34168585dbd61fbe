// Hit collection against a plain reference: random crowds of players, helpers and
// projectiles, some attacking, some reversing, some without boxes, whose recorded pairs
// must be exactly what testing every ordered pair one by one gives, in the same order;
// and the search for the pair of the other direction must agree with that reference.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitBoxes.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "tests/support/AnimationFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Action 0: a body box; 1: two attack and two body boxes; 2: an attack box only; 3: an
// element without boxes.
void ReadCrowdAnimations(AnimationSet& set) {
    AirWriter w;
    w.Action(0).Boxes(2, {{-15, -60, 15, 0}}).Element(0, 0, 0, 0, -1);
    w.Action(1)
        .Boxes(1, {{0, -50, 40, -30}, {10, -20, 50, 0}})
        .Boxes(2, {{-15, -60, 15, 0}, {-10, -80, 10, -60}})
        .Element(1, 0, 0, 0, -1);
    w.Action(2).Boxes(1, {{-5, -40, 25, -20}}).Element(2, 0, 0, 0, -1);
    w.Action(3).Element(3, 0, 0, 0, -1);
    const std::string& text = w.Text();
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    set.ReadLines(stream);
    SDL_RWclose(stream);
}

class HitCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCamera();
        ReadCrowdAnimations(animations_);
        scene_.MakeCurrent();
    }
    void TearDown() override {
        scene_.DeleteAllMatchObjects();
        scene_.StopBeingCurrent();
    }

    // A crowd of 2 to 4 players, up to 8 helpers and up to 8 projectiles at random
    // places within 80 pixels, so that some touch and some do not.
    void MakeCrowd(std::mt19937& random) {
        auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<Character*> players;
        const int playerCount = pick(2, 4);
        for (int i = 0; i < playerCount; ++i) {
            auto c = std::make_unique<Character>();
            c->teamSide = i % 2 + 1;
            c->side = i % 2;
            players.push_back(Place(std::move(c), random));
            scene_.SetPlayer(i, players.back());
        }
        const int helpers = pick(0, 8);
        for (int i = 0; i < helpers; ++i) Place(players[pick(0, playerCount - 1)]->MakeHelper(), random);
        const int projectiles = pick(0, 8);
        for (int i = 0; i < projectiles; ++i) {
            Character& owner = *players[pick(0, playerCount - 1)];
            auto p = std::make_unique<Projectile>(owner);
            // Most use their own boxes; some borrow their owner's.
            if (pick(0, 3) != 0) p->combat.boxSource = ObjectHandle(p.get());
            p->combat.hitOwner = ObjectHandle(&owner);
            p->combat.hitDef.present = static_cast<uint8_t>(pick(0, 1));
            p->pos.Set(static_cast<float>(pick(0, 80)), static_cast<float>(-pick(0, 60)), 0.0f);
            Projectile* raw = p.get();
            scene_.AddObject(std::move(p));
            raw->PlayAction(pick(0, 3));
            raw->ComputeDrawTransform();
        }
    }

    std::vector<Actor*> Fighters() const {
        std::vector<Actor*> out;
        scene_.CollectFighters(out);
        return out;
    }

    // A player of `teamSide` on the origin showing two attack and two body boxes.
    Character* Stand(int index, int teamSide, int32_t moveType) {
        auto c = std::make_unique<Character>();
        c->teamSide = teamSide;
        c->side = teamSide - 1;
        c->animations = &animations_;
        c->moveType = moveType;
        c->combat.hitOwner = ObjectHandle(c.get());
        c->SetAnimPlayer(std::make_unique<AnimPlayer>());
        c->ChangeAnim(1, 1);
        c->ComputeDrawTransform();
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        scene_.SetPlayer(index, raw);
        return raw;
    }

    FightScene scene_;

private:
    Character* Place(std::unique_ptr<Character> c, std::mt19937& random) {
        auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        c->animations = &animations_;
        c->facing = pick(0, 1) == 0 ? 1 : -1;
        c->moveType = pick(0, 2) == 0 ? 'I' : 'A';
        c->pos.Set(static_cast<float>(pick(0, 80)), 0.0f, 0.0f);
        c->combat.hitOwner = ObjectHandle(c.get());
        c->combat.hitDef.present = static_cast<uint8_t>(pick(0, 1));
        c->combat.reversalActive = static_cast<uint8_t>(pick(0, 3) == 0);
        c->SetAnimPlayer(std::make_unique<AnimPlayer>());
        c->ChangeAnim(pick(0, 3), 1);
        c->ComputeDrawTransform();
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        return raw;
    }

    AnimationSet animations_;  // outlives the scene's objects
};

// What collection must find for one ordered pair: nothing unless the attacker attacks (a
// projectile always, a character in move type A with its attack present or its reversal
// active), else what the box test of that one pair gives.
int32_t ReferenceBits(const Actor& attacker, const Actor& receiver) {
    const bool projectile = attacker.GetKind() == kKindProjectile;
    const auto* c = dynamic_cast<const Character*>(&attacker);
    const bool attacks =
        projectile || (c && c->moveType == 'A' && (c->combat.hitDef.present || c->combat.reversalActive));
    return attacks ? TestHitBoxes(attacker.combat, receiver) : 0;
}

TEST_F(HitCollectionTest, PairsMatchTestingEveryOrderedPair) {
    std::mt19937 random(20261227);
    size_t contacts = 0;
    size_t mutual = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        MakeCrowd(random);
        const std::vector<Actor*> fighters = Fighters();
        const int32_t count = static_cast<int32_t>(fighters.size());
        HitTickState expected;
        expected.firstPair.assign(static_cast<size_t>(count) + 1, 0);
        for (int32_t a = 0; a < count; ++a) {
            expected.firstPair[a] = static_cast<int32_t>(expected.pairs.size());
            for (int32_t r = 0; r < count; ++r) {
                const int32_t bits = r == a ? 0 : ReferenceBits(*fighters[a], *fighters[r]);
                if (bits != 0) expected.pairs.push_back(HitPair{r, a, bits});
            }
        }
        expected.firstPair[count] = static_cast<int32_t>(expected.pairs.size());

        scene_.CollectHits();
        const std::vector<HitPair>& pairs = scene_.HitPairs();
        ASSERT_EQ(pairs.size(), expected.pairs.size());
        for (size_t k = 0; k < pairs.size(); ++k) {
            EXPECT_EQ(pairs[k].attacker, expected.pairs[k].attacker) << k;
            EXPECT_EQ(pairs[k].receiver, expected.pairs[k].receiver) << k;
            EXPECT_EQ(pairs[k].bits, expected.pairs[k].bits) << k;
        }
        // The search for a pair finds every recorded one and no other.
        for (int32_t a = 0; a < count; ++a) {
            for (int32_t r = 0; r < count; ++r) {
                const int32_t bits = r == a ? 0 : ReferenceBits(*fighters[a], *fighters[r]);
                EXPECT_EQ(expected.PairBits(a, r), bits) << a << " on " << r;
                if (bits != 0 && a < r && ReferenceBits(*fighters[r], *fighters[a]) != 0) ++mutual;
            }
        }
        contacts += pairs.size();
        scene_.DeleteAllMatchObjects();  // the next collection starts afresh
    }
    // The crowds are mixed enough to mean something.
    EXPECT_GT(contacts, 400u);
    EXPECT_GT(mutual, 20u);
}

// Resolution skips what a receiver's state refuses without asking it, but a hit that
// lands changes that state for the attackers after it in the same tick: here the first
// hit puts the receiver in a get-hit move, which the second attack (hitting only a
// character already being hit) needs.
TEST_F(HitCollectionTest, AHitLandedEarlierInTheTickCountsForTheNextAttacker) {
    Character* first = Stand(0, 1, 'A');
    Character* second = Stand(1, 1, 'A');
    Character* receiver = Stand(2, 2, 'I');
    const int32_t flags[] = {0x02, 0x80};  // high; "+" (in a hit) only
    Character* attackers[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        HitDef& def = attackers[i]->combat.hitDef;
        def.hitFlags = flags[i];
        def.sparkNo = def.guardSparkNo = -1;
        def.hitDamage = def.guardDamage = 0;
        def.id = 10 + i;
        def.MarkPresent();
        attackers[i]->combat.jugglePoints = 15;
    }
    scene_.CollectHits();
    scene_.ResolveHits();
    EXPECT_EQ(receiver->moveType, 'H');
    EXPECT_EQ(receiver->combat.getHit.hitId, 11) << "the second attack landed after the first";
    EXPECT_EQ(second->combat.hitDef.present, 0) << "its definition was used";
}

}  // namespace
