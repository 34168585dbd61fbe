// The target list through handles: adding, juggle points, pruning and clearing, with
// targets that are dead, deleted or no longer hit.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/CombatState.h"
#include "engine/match/fight/FightScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each test builds its characters in a real scene, because targets are held by handle and
// resolving a handle depends on the character still being in the current scene. Tests change the
// list through the attacker's combat state and then read both the list and the fields that
// releasing a target resets.
class TargetsTest : public ::testing::Test {
protected:
    void SetUp() override { scene_.MakeCurrent(); }
    void TearDown() override { scene_.Finish(); }

    // The scene owns the character; the returned pointer is good only until the character is
    // killed and DeleteDeadObjects has run. The default 'H' is the move type that pruning keeps.
    Character* Add(int32_t moveType = 'H') {
        auto c = std::make_unique<Character>();
        c->moveType = moveType;
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        return raw;
    }

    static HitDef Def(int32_t id) {
        HitDef def;
        def.id = id;
        return def;
    }

    // Marks what PruneTargets resets, so the test sees whether it was touched.
    static void MarkHit(Character& c) {
        // Every value differs from what a reset leaves, so none can pass for reset by chance. The
        // character is named as its own attacker merely to have a handle that is not empty.
        GetHitState& hit = c.combat.getHit;
        hit.hitId = 5;
        hit.attacker = Handle<Character>(&c);
        hit.fallEnvShakeTime = 7;
        hit.fallCount = 2;
        c.bindTime = 9;
    }

    // Not the opposite of Reset: a character with only some fields cleared fails both checks.
    static bool Untouched(const Character& c) {
        const GetHitState& hit = c.combat.getHit;
        return hit.hitId == 5 && !hit.attacker.IsEmpty() && hit.fallEnvShakeTime == 7 && hit.fallCount == 2 &&
               c.bindTime == 9;
    }

    static bool Reset(const Character& c) {
        const GetHitState& hit = c.combat.getHit;
        return hit.hitId == 0 && hit.attacker.IsEmpty() && hit.fallEnvShakeTime == 0 && hit.fallCount == 0 &&
               c.bindTime == 0;
    }

    FightScene scene_;
};

TEST_F(TargetsTest, ASecondHitKeepsTheFirstHitsIdAndJugglePoints) {
    Character& attacker = *Add('A');
    Character& target = *Add();
    attacker.combat.jugglePoints = 15;
    EXPECT_FALSE(attacker.combat.AddTarget(target, Def(3)));
    attacker.combat.SpendTargetJuggle(target, 4);
    // Changed between the two adds on purpose. If the second add took the points anew the target
    // would have 2; the expected 11 is the first 15 less the 4 spent.
    attacker.combat.jugglePoints = 2;
    EXPECT_TRUE(attacker.combat.AddTarget(target, Def(8))) << "already listed";
    ASSERT_EQ(attacker.combat.targets.size(), 1u);
    EXPECT_EQ(attacker.combat.targets[0].hitId, 3);
    EXPECT_EQ(attacker.combat.GetTargetJuggle(target), 11);
}

// The listed target gets its own copy of the 6 points: 6 - 4 = 2, and spending 4 again stops at 0
// instead of -2. The attacker's own 6 stay as they were.
TEST_F(TargetsTest, JugglePointsAreSpentPerTargetAndNeverBelowZero) {
    Character& attacker = *Add('A');
    Character& listed = *Add();
    Character& other = *Add();
    attacker.combat.jugglePoints = 6;
    attacker.combat.AddTarget(listed, Def(1));
    EXPECT_EQ(attacker.combat.GetTargetJuggle(other), 6) << "an unlisted target has the state's own points";
    attacker.combat.SpendTargetJuggle(other, 4);
    EXPECT_EQ(attacker.combat.GetTargetJuggle(other), 6) << "spending on an unlisted target does nothing";
    attacker.combat.SpendTargetJuggle(listed, 4);
    EXPECT_EQ(attacker.combat.GetTargetJuggle(listed), 2);
    attacker.combat.SpendTargetJuggle(listed, 4);
    EXPECT_EQ(attacker.combat.GetTargetJuggle(listed), 0);
    EXPECT_EQ(attacker.combat.jugglePoints, 6);
}

TEST_F(TargetsTest, PruningDropsTargetsThatAreGoneDeadOrNoLongerHitAndTouchesOnlyHeldOnes) {
    Character& attacker = *Add('A');
    Character& hit = *Add('H');
    Character& recovered = *Add('I');
    Character& dead = *Add('H');
    Character* deleted = Add('H');
    // All four are listed in the same way, so what pruning does to each depends only on its later
    // state.
    for (Character* t : {&hit, &recovered, &dead, deleted}) {
        MarkHit(*t);
        attacker.combat.AddTarget(*t, Def(1));
    }
    scene_.AddObject(std::make_unique<Character>());  // a later object, so the address may be reused
    // The order makes two different cases: this one is killed and swept, so its handle resolves to
    // nothing and the raw pointer must not be used again, while `dead` is killed after the sweep
    // and still exists.
    deleted->Kill();
    scene_.DeleteDeadObjects();
    dead.Kill();  // killed in this tick: still held until the tick ends

    attacker.combat.PruneTargets();
    ASSERT_EQ(attacker.combat.targets.size(), 1u);
    EXPECT_TRUE(attacker.combat.targets[0].target.Names(&hit));
    EXPECT_TRUE(Untouched(hit));
    EXPECT_TRUE(Reset(recovered));
    // Pruning resets a dead target that still exists, unlike ClearTargets, which leaves a dead one
    // as it is.
    EXPECT_TRUE(Reset(dead));
}

TEST_F(TargetsTest, ClearingReleasesLiveTargetsOnly) {
    Character& attacker = *Add('A');
    Character& live = *Add();
    Character& dead = *Add();
    Character* deleted = Add();
    for (Character* t : {&live, &dead, deleted}) {
        // A bind time of 9 on each target shows which of them ClearTargets released: 0 means
        // released.
        t->bindTime = 9;
        attacker.combat.AddTarget(*t, Def(1));
    }
    // As in the pruning test, one target is gone from the scene and the other is dead but still
    // there; clearing must empty the list in both cases.
    deleted->Kill();
    scene_.DeleteDeadObjects();
    dead.Kill();
    attacker.combat.ClearTargets();
    EXPECT_TRUE(attacker.combat.targets.empty());
    EXPECT_EQ(live.bindTime, 0);
    EXPECT_EQ(dead.bindTime, 9) << "a dead target is not released";
}

TEST_F(TargetsTest, AnAttackerDeletedAfterItsTargetReleasesNothingItCannotResolve) {
    Character& attacker = *Add('A');
    Character* target = Add();
    Character& survivor = *Add();
    attacker.combat.AddTarget(*target, Def(1));
    attacker.combat.AddTarget(survivor, Def(1));
    // Set after the adds, so the 0 at the end can come only from the attacker's release.
    survivor.bindTime = 4;
    // The first target in the list must be gone before the attacker is, so that the destructor
    // meets an unresolvable handle and still goes on to the survivor.
    target->Kill();
    scene_.DeleteDeadObjects();
    attacker.Kill();
    scene_.DeleteDeadObjects();  // its destructor clears its targets through their handles
    EXPECT_EQ(survivor.bindTime, 0);
}

// Neither character is added to a scene, so the handle does not resolve. The target is dropped
// although its move type 'H' would keep it in a match, and its bind time stays 3 because there is
// no character to reach through the handle.
TEST(TargetsOutsideAMatch, PruningDropsEveryTargetWithoutTouchingIt) {
    Character attacker;
    auto target = std::make_unique<Character>();
    target->moveType = 'H';
    target->bindTime = 3;
    attacker.combat.AddTarget(*target, HitDef{});
    attacker.combat.PruneTargets();
    EXPECT_TRUE(attacker.combat.targets.empty());
    EXPECT_EQ(target->bindTime, 3);
}

}  // namespace
