// Whether a reversal takes an attack, and the team, chain, priority and juggle tests it
// shares with the hit test, on characters of a running match.
#include "converter/ScriptKeywordValues.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/match/fight/FightScene.h"
#include "tests/support/SceneCharacters.h"
#include "tests/support/StubProjectile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Leaves a single word in the list: -1 ends an attribute list, so old words in later entries no
// longer count.
void OnlyWord(ReversalDef& reversal, int32_t word) {
    reversal.attributes[0] = word;
    reversal.attributes[1] = -1;
}

// A reverser on team 1 whose reversal takes any attack, and an attacker on team 2
// standing with a present standing normal attack.
class ReversalTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_.MakeCurrent();
        reverser_ = Add(1);
        attacker_ = Add(2);
        CombatState& r = reverser_->combat;
        r.reversalActive = 1;
        // CanBeReversedBy is given only the combat state, so the reverser is reached through this
        // handle. With an empty handle the reversal is refused.
        r.hitOwner = ObjectHandle(reverser_);
        r.jugglePoints = 10;
        attacker_->stateType = 'S';
        attacker_->combat.hitDef.present = 1;
        // The upper four bits of an attribute are the attack's type and the lower four its class,
        // so 0x11 is class 1 of type 0x10.
        attacker_->combat.hitDef.attribute = 0x11;
    }
    void TearDown() override { scene_.Finish(); }

    Character* Add(int teamSide) { return AddTeamCharacter(scene_, teamSide); }

    FightScene scene_;
    // Borrowed pointers: the scene deletes its characters, so a pointer is dead once
    // DeleteDeadObjects has removed the character it names.
    Character* reverser_ = nullptr;
    Character* attacker_ = nullptr;
};

// Each row starts from a pair for which the reversal works, which the first row confirms, and
// changes only what its name says. A result of 0 can therefore be traced to that one change.
TEST_F(ReversalTest, EachTestRefusesAtItsTurn) {
    struct Row {
        const char* what;
        std::function<void(Character& reverser, Character& attacker)> setup;
        int result;
    };
    // State letters are bits: S is 1, C is 2 and A is 4. Letters 6 thus refuse a standing attacker
    // and take a crouching one, while a lying attacker is refused even with 7. Among the words,
    // 0x12 misses the attack 0x11 by its class, and 0x18 takes every class of type 0x10.
    const std::vector<Row> rows = {
        {"a reversal that takes any attack", [](Character&, Character&) {}, 1},
        {"no active reversal", [](Character& r, Character&) { r.combat.reversalActive = 0; }, 0},
        {"no hit owner", [](Character& r, Character&) { r.combat.hitOwner = ObjectHandle(); }, 0},
        {"affect team E against its own side", [](Character&, Character& a) { a.teamSide = 1; }, 0},
        {"affect team F against its own side",
         [](Character& r, Character& a) { r.combat.hitDef.affectTeam = 'F'; a.teamSide = 1; }, 1},
        {"affect team B", [](Character& r, Character&) { r.combat.hitDef.affectTeam = 'B'; }, 1},
        {"a chain id the attacker was not hit with",
         [](Character& r, Character& a) { r.combat.hitDef.chainId = 5; a.combat.getHit.hitId = 3; }, 0},
        {"a chain id the attacker was hit with",
         [](Character& r, Character& a) { r.combat.hitDef.chainId = 5; a.combat.getHit.hitId = 5; }, 1},
        {"a no-chain id of the last hit by the reverser",
         [](Character& r, Character& a) {
             // The id sits in the second entry to show that the list is searched past its first.
             // Refusal needs both a matching hit id and the reverser as the one who landed that
             // hit.
             r.combat.hitDef.noChainId[1] = 6;
             a.combat.getHit.hitId = 6;
             a.combat.getHit.attacker = Handle<Character>(&r);
         },
         0},
        {"a no-chain id of somebody else's hit",
         [](Character& r, Character& a) {
             // Same ids as the row above, but the attacker of the last hit is left unset, so the
             // no-chain id does not apply.
             r.combat.hitDef.noChainId[1] = 6;
             a.combat.getHit.hitId = 6;
         },
         1},
        {"juggle points short of the cost",
         [](Character& r, Character&) { r.combat.stateJuggleCost = 8; r.combat.hitDef.airJuggle = 3; }, 0},
        {"juggle points short, but no juggle check",
         [](Character& r, Character&) {
             // The state's cost and the air juggle cost are added: 8 and 3 each fit the 10 points,
             // but together they make 11. The flag on the reverser lifts that refusal.
             r.combat.stateJuggleCost = 8;
             r.combat.hitDef.airJuggle = 3;
             r.assertFlags = scASSERT_NOJUGGLECHECK;
         },
         1},
        {"letters without the attacker's state type",
         [](Character& r, Character&) { r.combat.reversal.stateLetters = 6; }, 0},
        {"letters with the attacker's state type",
         [](Character& r, Character& a) { r.combat.reversal.stateLetters = 6; a.stateType = 'C'; }, 1},
        {"a lying attacker and letters",
         [](Character& r, Character& a) { r.combat.reversal.stateLetters = 7; a.stateType = 'L'; }, 0},
        {"words that miss the attack", [](Character& r, Character&) { OnlyWord(r.combat.reversal, 0x12); }, 0},
        {"any class of the attack's type", [](Character& r, Character&) { OnlyWord(r.combat.reversal, 0x18); }, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh pair for each row, since a setup changes fields that no one restores.
        Character& r = *Add(1);
        Character& a = *Add(2);
        r.combat.reversalActive = 1;
        r.combat.hitOwner = ObjectHandle(&r);
        r.combat.jugglePoints = 10;
        a.stateType = 'S';
        a.combat.hitDef.present = 1;
        a.combat.hitDef.attribute = 0x11;
        // Must run after the working values are in place, or they would overwrite the row's
        // change.
        row.setup(r, a);
        EXPECT_EQ(a.CanBeReversedBy(&r.combat, 0), row.result);
    }
    EXPECT_EQ(attacker_->CanBeReversedBy(nullptr, 0), 0);
}

// The pause protects the attacker only when it both owns the superpause and has its unhittable
// flag set. The three steps drop one condition at a time.
TEST_F(ReversalTest, TheReversersOwnSuperpauseDoesNotProtectTheAttacker) {
    scene_.pauseType = kPauseSuperPause;
    scene_.superPauseOwner = ObjectHandle(attacker_);
    attacker_->superPauseUnhittable = 1;
    EXPECT_EQ(attacker_->CanBeReversedBy(&reverser_->combat, 0), 0) << "the attacker owns an unhittable superpause";
    attacker_->superPauseUnhittable = 0;
    EXPECT_EQ(attacker_->CanBeReversedBy(&reverser_->combat, 0), 1);
    scene_.superPauseOwner = ObjectHandle(reverser_);
    attacker_->superPauseUnhittable = 1;
    EXPECT_EQ(attacker_->CanBeReversedBy(&reverser_->combat, 0), 1) << "another owner's pause protects nobody else";
}

TEST_F(ReversalTest, ATradeComparesPrioritiesWhenTheDefenderCouldHitBack) {
    auto owned = std::make_unique<StubProjectile>();
    // The raw pointer is taken before ownership moves to the scene, so the loop can still switch
    // the projectile's hittable flag.
    StubProjectile* probe = owned.get();
    scene_.AddObject(std::move(owned));
    CombatState attack;
    attack.hitOwner = ObjectHandle(reverser_);
    attack.boxSource = ObjectHandle(probe);
    // A higher priority wins whatever the types: 5 with Dodge beats 4 with Hit. At equal priority
    // the type decides: Hit passes against Hit or Miss but not against Dodge, and an attack of
    // type Dodge or Miss fails.
    struct Row { int aPriority, aType, dPriority, dType; bool passes; } rows[] = {
        {4, kPriorityHit, 4, kPriorityHit, true},    {3, kPriorityHit, 4, kPriorityHit, false},
        {5, kPriorityDodge, 4, kPriorityHit, true},  {4, kPriorityHit, 4, kPriorityDodge, false},
        {4, kPriorityDodge, 4, kPriorityHit, false}, {4, kPriorityMiss, 4, kPriorityHit, false},
        {4, kPriorityHit, 4, kPriorityMiss, true},   {4, kPriorityMiss, 4, kPriorityMiss, false},
    };
    for (const Row& r : rows) {
        attack.hitDef.priority = r.aPriority;
        attack.hitDef.priorityType = r.aType;
        attacker_->combat.hitDef.priority = r.dPriority;
        attacker_->combat.hitDef.priorityType = r.dType;
        probe->hittable = 1;
        EXPECT_EQ(PassesTradePriority(attack, *attacker_), r.passes)
            << r.aPriority << "/" << r.aType << " against " << r.dPriority << "/" << r.dType;
        // With the box source no longer hittable the priorities are not compared, so even 3
        // against 4 passes.
        probe->hittable = 0;
        EXPECT_TRUE(PassesTradePriority(attack, *attacker_)) << "a defender that cannot hit back trades nothing";
    }
}

TEST_F(ReversalTest, AnAttackerWhoseHitOwnerIsGonePassesNothing) {
    CombatState attack;
    attack.hitOwner = ObjectHandle(reverser_);
    // Both tests pass while the owner lives, so the later refusals can only come from its
    // deletion.
    EXPECT_TRUE(PassesOpeningTests(attack, *attacker_));
    EXPECT_TRUE(PassesJuggle(attack, *attacker_));
    // From the deletion on, reverser_ dangles and must not be used. The handle in attack notices
    // the loss by itself and yields null, which both tests must treat as a refusal.
    reverser_->Kill();
    scene_.DeleteDeadObjects();
    EXPECT_EQ(HitOwnerOf(attack), nullptr);
    EXPECT_FALSE(PassesOpeningTests(attack, *attacker_));
    EXPECT_FALSE(PassesJuggle(attack, *attacker_));
}

}  // namespace
