// The target controllers on a running match: an attacker (team 1) whose target list
// holds two live opponents hit with ids 5 and 7, a dead one and one deleted earlier;
// each row's lines are compiled by the real converter and run by the attacker.
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/system/GameType.h"
#include "engine/script/CompiledScript.h"
#include "tests/actors/controllers/ConvertedStates.h"
#include "tests/support/SceneCharacters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the whole scene in its constructor, so each case gets untouched targets. The attacker's
// list mixes usable and unusable entries under both ids, which lets one row test the id filter and
// the skipping of dead or deleted targets together.
class TargetMatch {
public:
    TargetMatch() {
        // The life case without ABSOLUTE depends on this 50: with it a change of -100 takes off 66
        // points, and with ABSOLUTE the full 100.
        targetScript.constants.SetSlot(scCONST_DATA_FALL_DEFENCE_MUL, Value::MakeFloat(50.0f));
        scene.MakeCurrent();
        attacker = Add(1);
        attacker->pos.x = 100.0f;
        t5 = Add(2);
        t7 = Add(2);
        dead = Add(2);
        Character* deleted = Add(2);
        // The start values are nonzero and lie inside their limits, so a sign flip, a sum and a
        // clamp at either end each give a different number in the checks.
        for (Character* t : {t5, t7, dead, deleted}) {
            t->script = &targetScript;
            t->facing = -1;
            t->life = 500;
            t->lifeMax = 1000;
            t->power = 1000;
            t->powerMax = 3000;
            t->vel.x = 2.0f;
            t->combat.getHit.xVel = -2.0f;
        }
        // The handles are taken while all four characters are still alive. The last entry
        // therefore goes stale only when its character is deleted below, and it stays in the list.
        attacker->combat.targets = {{5, Handle<Character>(t5), 0}, {7, Handle<Character>(t7), 0},
                                    {5, Handle<Character>(dead), 0}, {7, Handle<Character>(deleted), 0}};
        // The order matters: the sweep removes characters already killed, so `dead` is killed
        // after it. That leaves one target gone from the scene and one that is dead but still
        // held, whose pointer the checks can read.
        deleted->Kill();
        scene.DeleteDeadObjects();
        dead->Kill();
    }
    ~TargetMatch() { scene.Finish(); }

    Character* Add(int teamSide) { return AddTeamCharacter(scene, teamSide); }

    // Members are destroyed in reverse order of declaration, so declaring the script before the
    // scene keeps the targets' script pointers valid until the scene is gone.
    CompiledScript targetScript;  // constants only; outlives the scene's characters
    FightScene scene;
    Character* attacker = nullptr;
    Character* t5 = nullptr;
    Character* t7 = nullptr;
    Character* dead = nullptr;
};

// `arrange` changes the match before the row runs and `check` reads it afterwards. The case's
// place in the table is also the number of the state compiled from its lines.
struct TargetCase {
    const char* what;
    std::string lines;
    std::function<void(TargetMatch&)> arrange;
    std::function<void(TargetMatch&)> check;
};

void NoArrangement(TargetMatch&) {}

// The offsets are compared exactly, which works because the rows use whole numbers that a float
// holds without rounding. A bind facing of 0 is expected in every case.
bool BoundTo(const Character& target, const Character& owner, int32_t time, float x, float y) {
    return ResolveCharacterInMatch(target.bindTarget) == &owner && target.bindTime == time &&
           target.bindOffset.x == x && target.bindOffset.y == y && target.bindFacing == 0;
}

TEST(TargetControllers, ActOnTheLiveTargetsOfTheirId) {
    const std::vector<TargetCase> cases = {
        {"TARGETBIND binds every target to the character", "type = TargetBind\ntime = 30\npos = 10, -5", NoArrangement,
         [](TargetMatch& m) {
             EXPECT_TRUE(BoundTo(*m.t5, *m.attacker, 30, 10.0f, -5.0f));
             EXPECT_TRUE(BoundTo(*m.t7, *m.attacker, 30, 10.0f, -5.0f));
             EXPECT_EQ(m.t5->combat.getHit.bound, 1);
             EXPECT_EQ(m.dead->bindTime, 0) << "a dead target is passed over";
         }},
        {"TARGETBIND of one id", "type = TargetBind\nid = 7", NoArrangement,
         [](TargetMatch& m) {
             EXPECT_EQ(m.t5->bindTime, 0);
             EXPECT_TRUE(BoundTo(*m.t7, *m.attacker, 1, 0.0f, 0.0f)) << "TIME 1 and POS 0, 0 by default";
         }},
        {"TARGETBIND with TIME 0 clears ISBOUND", "type = TargetBind\ntime = 0",
         [](TargetMatch& m) { m.t5->combat.getHit.bound = 1; },
         [](TargetMatch& m) { EXPECT_EQ(m.t5->combat.getHit.bound, 0); }},
        {"TARGETDROP KEEPONE 0 keeps every target of the excluded id", "type = TargetDrop\nexcludeid = 5\nkeepone = 0",
         [](TargetMatch& m) { m.t7->bindTime = 4; },
         [](TargetMatch& m) {
             // Id 5 is excluded from the drop, so both entries with id 7 go and both with id 5
             // stay in their old order. The dead target stays too, because dropping here goes by
             // id and not by whether the target lives.
             ASSERT_EQ(m.attacker->combat.targets.size(), 2u);
             EXPECT_TRUE(m.attacker->combat.targets[0].target.Names(m.t5));
             EXPECT_TRUE(m.attacker->combat.targets[1].target.Names(m.dead));
             EXPECT_EQ(m.t7->bindTime, 0) << "a dropped target loses its bind";
         }},
        {"TARGETDROP drops every target by default", "type = TargetDrop", NoArrangement,
         [](TargetMatch& m) { EXPECT_TRUE(m.attacker->combat.targets.empty()); }},
        {"TARGETFACING 1 turns a target facing away", "type = TargetFacing\nvalue = 1",
         [](TargetMatch& m) { m.t7->facing = 1; },
         [](TargetMatch& m) {
             // The target started at facing -1 with velocity 2 and hit velocity -2. Turning it
             // negates all three, giving 1, -2 and 2.
             EXPECT_EQ(m.t5->facing, 1);
             EXPECT_EQ(m.t5->vel.x, -2.0f);
             EXPECT_EQ(m.t5->combat.getHit.xVel, 2.0f);
             EXPECT_EQ(m.t7->facing, 1) << "facing the character's way already";
             EXPECT_EQ(m.t7->vel.x, 2.0f);
         }},
        {"TARGETFACING -1 turns both targets facing the character's way", "type = TargetFacing\nvalue = -1",
         [](TargetMatch& m) { m.t5->facing = m.t7->facing = 1; },
         [](TargetMatch& m) {
             // Both targets were arranged to face 1, so they end at -1 and the velocity of 2
             // becomes -2. Without that arrangement they would already face -1 and the row would
             // prove nothing.
             EXPECT_EQ(m.t5->facing, -1);
             EXPECT_EQ(m.t7->facing, -1);
             EXPECT_EQ(m.t7->vel.x, -2.0f);
         }},
        {"TARGETFACING 0 does nothing", "type = TargetFacing\nvalue = 0", NoArrangement,
         [](TargetMatch& m) { EXPECT_EQ(m.t5->facing, -1); }},
        {"TARGETLIFEADD scales by the target's fall defence", "type = TargetLifeAdd\nvalue = -100", NoArrangement,
         [](TargetMatch& m) {
             // The loss of 66.67 is cut to 66, so 500 - 66 = 434; rounding it would give 433.
             EXPECT_EQ(m.t5->life, 434) << "66.67 truncated";
             EXPECT_EQ(m.t7->life, 434);
         }},
        {"TARGETLIFEADD ABSOLUTE", "type = TargetLifeAdd\nvalue = -100\nabsolute = 1\nid = 5", NoArrangement,
         [](TargetMatch& m) {
             EXPECT_EQ(m.t5->life, 400);
             EXPECT_EQ(m.t7->life, 500);
         }},
        {"TARGETLIFEADD may kill", "type = TargetLifeAdd\nvalue = -900\nabsolute = 1", NoArrangement,
         [](TargetMatch& m) { EXPECT_EQ(m.t5->life, 0); }},
        {"TARGETLIFEADD with KILL 0 leaves 1", "type = TargetLifeAdd\nvalue = -900\nabsolute = 1\nkill = 0",
         NoArrangement, [](TargetMatch& m) { EXPECT_EQ(m.t5->life, 1); }},
        {"TARGETLIFEADD stops at the maximum", "type = TargetLifeAdd\nvalue = 2147483647\nabsolute = 1", NoArrangement,
         [](TargetMatch& m) { EXPECT_EQ(m.t5->life, 1000); }},
        {"TARGETPOWERADD is limited to 0..powerMax", "type = TargetPowerAdd\nvalue = 2500\nid = 5", NoArrangement,
         [](TargetMatch& m) {
             // 1000 + 2500 = 3500 is cut to powerMax, 3000. The other target keeps its 1000
             // because of the id.
             EXPECT_EQ(m.t5->power, 3000);
             EXPECT_EQ(m.t7->power, 1000);
         }},
        {"TARGETPOWERADD below 0 is 0", "type = TargetPowerAdd\nvalue = -2147483647", NoArrangement,
         [](TargetMatch& m) { EXPECT_EQ(m.t7->power, 0); }},
        {"TARGETSTATE sends the targets to the character's states", "type = TargetState\nvalue = 3000",
         NoArrangement,
         [](TargetMatch& m) {
             // The new state is only noted as the next one. The owner is the attacker, so state
             // 3000 is looked up among the attacker's states and not the target's.
             EXPECT_EQ(m.t5->nextStateNo, 3000);
             EXPECT_EQ(m.t5->CustomStateOwner(), m.attacker);
             EXPECT_EQ(m.t5->context.stateChanged, 0);
             EXPECT_EQ(m.t7->CustomStateOwner(), m.attacker);
         }},
        {"TARGETVELADD", "type = TargetVelAdd\nx = 1.5\ny = -2", NoArrangement,
         [](TargetMatch& m) {
             // 2 + 1.5 = 3.5, and both parts have exact float values, so EXPECT_EQ is enough.
             EXPECT_EQ(m.t5->vel.x, 3.5f);
             EXPECT_EQ(m.t5->vel.y, -2.0f);
         }},
        {"TARGETVELSET of one id", "type = TargetVelSet\nid = 7\nx = 9", NoArrangement,
         [](TargetMatch& m) {
             EXPECT_EQ(m.t5->vel.x, 2.0f);
             EXPECT_EQ(m.t7->vel.x, 9.0f);
             EXPECT_EQ(m.t7->vel.y, 0.0f);
         }},
        {"TARGETVELSET with an ID below -1 sets all", "type = TargetVelSet\nid = -5\ny = -3", NoArrangement,
         [](TargetMatch& m) {
             // Only Y is given, so X keeps its starting 2: an axis without a line is left alone
             // and not set to 0.
             EXPECT_EQ(m.t5->vel.x, 2.0f);
             EXPECT_EQ(m.t5->vel.y, -3.0f);
             EXPECT_EQ(m.t7->vel.y, -3.0f);
         }},
    };
    RegisterStateControllers();
    std::vector<std::string> rows;
    for (const TargetCase& k : cases) rows.push_back(k.lines);
    // All rows are compiled together, and row i becomes state i. The vectors must keep the same
    // order, or a case would check the effect of another row.
    ConvertedStates states(rows);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        TargetMatch m;
        cases[i].arrange(m);
        // Every row must report success, including those that change nothing, because a false
        // result would end the state's run.
        EXPECT_TRUE(states.Run(*m.attacker, static_cast<int>(i)));
        cases[i].check(m);
    }
}

TEST(TargetControllers, WithoutTargetsChangeNothingAndSucceed) {
    RegisterStateControllers();
    // The eight rows match the bound of 8 in both loops below; a row added here needs both loops
    // extended.
    ConvertedStates states({"type = TargetBind", "type = TargetDrop", "type = TargetFacing\nvalue = 1",
                            "type = TargetLifeAdd\nvalue = -10", "type = TargetPowerAdd\nvalue = 10",
                            "type = TargetState\nvalue = 5", "type = TargetVelAdd\nx = 1", "type = TargetVelSet\nx = 1"});
    ASSERT_TRUE(states.Ok());
    TargetMatch m;
    m.attacker->combat.targets.clear();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(states.Run(*m.attacker, i)) << i;
    EXPECT_EQ(m.t5->life, 500);
    EXPECT_EQ(m.t5->vel.x, 2.0f);
    EXPECT_EQ(m.t5->nextStateNo, 0);
    // This character was never added to the scene, although one is current, so it also covers a
    // character with an empty target list of its own.
    Character loner;  // outside a match no target is found either
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(states.Run(loner, i)) << i;
}

TEST(TargetControllers, TargetStateFromAHelperUsesItsRootAndSelfStateReturnsTheTarget) {
    RegisterStateControllers();
    ConvertedStates states({"type = TargetState\nvalue = 3000", "type = SelfState\nvalue = 0"});
    ASSERT_TRUE(states.Ok());
    TargetMatch m;
    std::unique_ptr<Character> owned = m.attacker->MakeHelper();
    // The reference is taken before ownership moves into the scene. It stays good because the
    // scene then keeps the same object alive.
    Character& helper = *owned;
    m.scene.AddObject(std::move(owned));
    // The helper gets its own target list, so the row works on the helper's target while the owner
    // of the states is taken from further up, at its root.
    helper.combat.targets = {{5, Handle<Character>(m.t5), 0}};
    EXPECT_TRUE(states.Run(helper, 0));
    EXPECT_EQ(m.t5->CustomStateOwner(), m.attacker) << "the helper's root owns the states";
    // The target itself runs SelfState here, which ends the borrowing that state 0 started.
    EXPECT_TRUE(states.Run(*m.t5, 1));
    EXPECT_TRUE(m.t5->IsInOwnStates());
}

}  // namespace
