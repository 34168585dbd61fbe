// Hits between characters of a running match whose states the real converter compiled:
// a standing light attack that hits, one that is guarded and one that whiffs, the guard
// rules, juggle points running out, a throw, a reversal, hit-by slots, hit overrides,
// trades, hit-once definitions, the cornered push and the damage rules.
#include "tests/actors/hits/HitScenario.h"

#include "engine/actors/hits/HitBoxes.h"

#include <cmath>
#include <limits>

namespace {

// These tests let characters hit each other and check what the hit leaves on both sides. SetUp
// converts the extra attack states, AddPlayer places fighters in chosen states, and updating the
// objects runs those states so that their attack definitions exist. CollectHits then lists the
// contacts as receiver and attacker pairs, and ResolveHits applies and empties that list; Tick
// goes through a whole round in one call. State changes mostly wait in nextStateNo for the
// following tick. HitDamageTest skips collection and passes a hand-filled definition straight to
// ApplyHit.
class HitApplicationTest : public HitScenario {
protected:
    // Attack variants: 201 guardable high only, 210 an air-falling juggle attack defined
    // every tick, 220 the light attack at priority 5, 230 a hit-once attack, 800 a throw.
    static constexpr const char* kExtraStates =
        "[Statedef 201]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
        "[State 201, hit]\ntype = HitDef\ntrigger1 = Time = 0\nattr = S, NA\ndamage = 23, 5\nguardflag = H\n"
        "hitflag = MAF\n"
        "[Statedef 210]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\njuggle = 2\n"
        "[State 210, hit]\ntype = HitDef\ntrigger1 = 1\nattr = S, NA\ndamage = 10\nhitflag = MAF\n"
        "air.juggle = 4\nair.fall = 1\nair.type = High\n"
        "[Statedef 220]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
        "[State 220, hit]\ntype = HitDef\ntrigger1 = Time = 0\nattr = S, NA\ndamage = 30\nhitflag = MAF\n"
        "priority = 5, Hit\n"
        "[Statedef 230]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
        "[State 230, hit]\ntype = HitDef\ntrigger1 = Time = 0\nattr = S, NA\ndamage = 20\nhitflag = MAF\n"
        "hitonce = 1\n"
        "[Statedef 800]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
        "[State 800, throw]\ntype = HitDef\ntrigger1 = Time = 0\nattr = S, NT\ndamage = 50\nhitflag = M-\n"
        "p1stateno = 810\np2stateno = 820\n";

    void SetUp() override {
        HitScenario::SetUp();
        // A failed conversion is fatal here, so the test body does not run. Tests that need
        // further states convert this text again together with their own.
        ASSERT_TRUE(Convert(kExtraStates));
    }
};

TEST_F(HitApplicationTest, AStandingLightAttackHits) {
    Character& p1 = AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    // The update has to come before the collection, because the attacker's definition is made by
    // its state run.
    UpdateObjects();
    scene.CollectHits();
    // This check is fatal because the next lines index the list. Receiver and attacker are numbers
    // in the order in which the players were added.
    ASSERT_EQ(scene.HitPairs().size(), 1u);
    EXPECT_EQ(scene.HitPairs()[0].receiver, 1);
    EXPECT_EQ(scene.HitPairs()[0].attacker, 0);
    EXPECT_EQ(scene.HitPairs()[0].bits, kContactHit);
    scene.ResolveHits();
    EXPECT_TRUE(scene.HitPairs().empty());

    // The defender: damage, power, get-hit record and the state of its next run.
    EXPECT_EQ(p2.life, 977);
    EXPECT_EQ(p2.power, 30);
    EXPECT_EQ(p2.ctrl, 0);
    EXPECT_EQ(p2.moveType, 'H');
    // The get-hit state is only scheduled here. The time of -1 becomes 0 when the next tick enters
    // state 5000, as the end of this test checks.
    EXPECT_EQ(p2.nextStateNo, 5000);
    EXPECT_EQ(p2.stateTime, -1);
    const GetHitState& h = p2.combat.getHit;
    EXPECT_EQ(h.damage, 23);
    EXPECT_EQ(h.hitId, 7);
    EXPECT_TRUE(h.attacker.Names(&p1));
    EXPECT_EQ(h.hitType, 1);
    EXPECT_EQ(h.hitShakeTime, 11);
    EXPECT_EQ(h.hitTime, 15);
    EXPECT_EQ(h.slideTime, 6);
    EXPECT_EQ(h.guarded, 0);
    EXPECT_EQ(h.hitTicks, -1);
    // The same push is kept twice with opposite signs: xVel is 4, while worldXVel is -4.
    EXPECT_FLOAT_EQ(h.xVel, 4.0f);  // -(attacker facing 1 x -4)
    EXPECT_FLOAT_EQ(h.worldXVel, -4.0f);
    EXPECT_FLOAT_EQ(h.yVel, 0.0f);
    EXPECT_EQ(p2.recoverTick, -1);

    // The attacker: pause, power, counters, target, combo; its definition is spent.
    EXPECT_EQ(p1.hitPause, 12);
    EXPECT_EQ(p1.power, 40);
    EXPECT_EQ(p1.combat.getHit.moveHit, 1);
    EXPECT_EQ(p1.combat.getHit.moveContact, 1);
    EXPECT_EQ(p1.combat.getHit.moveGuarded, 0);
    EXPECT_EQ(p1.hitCount, 1);
    EXPECT_EQ(p1.uniqueHitCount, 1);
    ASSERT_EQ(p1.combat.targets.size(), 1u);
    EXPECT_TRUE(p1.combat.targets[0].target.Names(&p2));
    EXPECT_EQ(p1.combat.targets[0].hitId, 7);
    EXPECT_EQ(scene.comboCounts[0], 1);
    // Once the definition is no longer present, the same swing cannot hit again, so life stays at
    // 977 through the following tick.
    EXPECT_EQ(p1.combat.hitDef.present, 0);

    // The sound from the attacker's archive, the defender's voice stopped, the spark.
    ASSERT_EQ(mixer.plays.size(), 1u);
    // The sound is recognised by its contents: the hit sound has the samples 0 and 100, and the
    // guard sound used further down has 0 and -100.
    EXPECT_EQ(mixer.plays[0].wav, WriteWav(WavSpec{}, Pcm16({0, 100})));
    EXPECT_NE(std::find(mixer.haltedChannels.begin(), mixer.haltedChannels.end(), 32), mixer.haltedChannels.end());
    const std::vector<Explod*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_TRUE(sparks[0]->parent.Names(&p2));
    EXPECT_EQ(sparks[0]->actionNo, 3);
    EXPECT_EQ(sparks[0]->useFightFx, 1);
    EXPECT_EQ(sparks[0]->facing, 1);  // the attacker's
    EXPECT_FLOAT_EQ(sparks[0]->pos.x, 40.0f);
    EXPECT_FLOAT_EQ(sparks[0]->pos.y, -50.0f);
    EXPECT_EQ(sparks[0]->GetPriority(), p1.GetPriority() + 131072);

    // The round is closed and another one is run, which carries out the waiting state change.
    EndTick();
    Tick();
    EXPECT_EQ(p2.stateNo, 5000);
    EXPECT_EQ(p2.stateTime, 0);
    EXPECT_EQ(p2.life, 977);  // the spent definition hits no more
}

// Runs `state`'s controllers on `c` as its state run does.
void RunControllers(CompiledScript& script, Character& c, int state) {
    // The character's context borrows this local array as its value stack for the run. The saved
    // pointer and capacity must be put back before returning, or the context would keep pointing
    // at memory that is gone.
    Value stack[64];
    Value* const saved = c.context.stack;
    const int savedCapacity = c.context.stackCapacity;
    c.context.stack = stack;
    c.context.stackCapacity = 64;
    c.context.top = 0;
    // The controllers act on the character named by self. The top is set to 0 before the run, so
    // evaluation starts on an empty stack, and again after it, so nothing from the local array
    // counts once the saved stack is back.
    c.context.self = &c;
    script.RunStateControllers(c.context, state);
    c.context.top = 0;
    c.context.stack = saved;
    c.context.stackCapacity = savedCapacity;
}

// Each line stores one trigger's value in var(10 + i) (fvar for the float ones).
std::string TriggerState(int state, const std::vector<std::string>& triggers, const char* kind = "v") {
    // For state 900 and the second trigger, MoveContact, the loop adds a VarSet headed "State 900,
    // 1" with v = 11 and value = MoveContact. With kind "fv" the same number picks a float
    // variable instead.
    std::string text = "[Statedef " + std::to_string(state) + "]\n";
    for (size_t i = 0; i < triggers.size(); ++i)
        text += "[State " + std::to_string(state) + ", " + std::to_string(i) + "]\ntype = VarSet\ntrigger1 = 1\n" +
                kind + " = " + std::to_string(10 + i) + "\nvalue = " + triggers[i] + "\n";
    return text;
}

TEST_F(HitApplicationTest, TriggersReadWhatTheHitLeft) {
    const std::vector<std::string> attacker = {"MoveHit", "MoveContact", "MoveGuarded", "HitCount",
                                               "UniqHitCount", "NumTarget", "NumTarget(7)", "NumTarget(8)",
                                               "HitPauseTime", "Power"};
    const std::vector<std::string> defender = {"GetHitVar(damage)", "GetHitVar(hitshaketime)", "GetHitVar(hittime)",
                                               "GetHitVar(slidetime)", "GetHitVar(chainid)", "GetHitVar(type)",
                                               "GetHitVar(guarded)", "HitShakeOver", "MoveType = H", "Life"};
    // The float triggers get a state of their own, because kind applies to a whole TriggerState
    // call.
    ASSERT_TRUE(Convert(std::string(kExtraStates) + TriggerState(900, attacker) + TriggerState(901, defender) +
                        TriggerState(902, {"GetHitVar(xvel)", "GetHitVar(yvel)"}, "fv")));
    Character& p1 = AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    UpdateObjects();
    CollectAndResolve();
    // The controllers run right after the hits are resolved, before another tick can count down
    // the pause or the shake.
    RunControllers(script, p1, 900);
    RunControllers(script, p2, 901);
    RunControllers(script, p2, 902);
    // The values match the trigger names by position. The attacker's only target was recorded with
    // hit id 7, so NumTarget(7) is 1 and NumTarget(8) is 0.
    const int32_t attackerValues[] = {1, 1, 0, 1, 1, 1, 1, 0, 12, 40};
    for (size_t i = 0; i < attacker.size(); ++i) EXPECT_EQ(p1.vars[10 + i].ToInt(), attackerValues[i]) << attacker[i];
    // HitShakeOver is 0 because the 11 ticks of shake have only just been set. The chain id is the
    // attack's hit id, 7.
    const int32_t defenderValues[] = {23, 11, 15, 6, 7, 1, 0, 0, 1, 977};
    for (size_t i = 0; i < defender.size(); ++i) EXPECT_EQ(p2.vars[10 + i].ToInt(), defenderValues[i]) << defender[i];
    // The script reads -4 although the record's xVel is 4, so the trigger has the sign of
    // worldXVel.
    EXPECT_FLOAT_EQ(p2.fvars[10].ToFloat(), -4.0f);
    EXPECT_FLOAT_EQ(p2.fvars[11].ToFloat(), 0.0f);
}

TEST_F(HitApplicationTest, HoldingBackWithControlGuards) {
    Character& p1 = AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    // The command is made active before the update and the resolution, so it is already there when
    // the guard is decided.
    p2.commands->activeNames = {"holdback"};
    UpdateObjects();
    CollectAndResolve();
    // Only the guard damage of 5 is taken: 1000 - 5 = 995.
    EXPECT_EQ(p2.life, 995);
    EXPECT_EQ(p2.power, 15);
    EXPECT_EQ(p1.power, 20);
    EXPECT_EQ(p1.hitPause, 10);
    const GetHitState& h = p2.combat.getHit;
    EXPECT_EQ(h.guarded, 1);
    EXPECT_EQ(h.damage, 5);
    EXPECT_EQ(h.hitShakeTime, 9);
    EXPECT_FLOAT_EQ(h.xVel, 5.0f);
    EXPECT_FLOAT_EQ(h.yVel, 0.0f);
    EXPECT_EQ(p2.nextStateNo, 150);
    EXPECT_EQ(p1.combat.getHit.moveGuarded, 1);
    EXPECT_EQ(p1.combat.getHit.moveHit, 0);
    // A guarded attack still counts as contact and leaves a target, but it adds nothing to the hit
    // count or to the side's combo.
    EXPECT_EQ(p1.hitCount, 0);
    EXPECT_EQ(p1.combat.targets.size(), 1u);
    EXPECT_EQ(scene.comboCounts[0], 0);
    ASSERT_EQ(mixer.plays.size(), 1u);
    EXPECT_EQ(mixer.plays[0].wav, WriteWav(WavSpec{}, Pcm16({0, -100})));
    const std::vector<Explod*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->actionNo, 41);
    EXPECT_FLOAT_EQ(sparks[0]->pos.x, 30.0f - (16.0f + 10.0f));  // the defender's front, facing left
    EXPECT_FLOAT_EQ(sparks[0]->pos.y, -50.0f);
    EndTick();
    Tick();
    EXPECT_EQ(p2.stateNo, 150);
}

TEST_F(HitApplicationTest, AnAttackOutOfReachWhiffs) {
    Character& p1 = AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 100.0f, 0);
    UpdateObjects();
    scene.CollectHits();
    EXPECT_TRUE(scene.HitPairs().empty());
    // Resolving an empty list has to leave everything alone. The definition stays present, so the
    // same attack could still connect on a later tick.
    scene.ResolveHits();
    EXPECT_EQ(p2.life, 1000);
    EXPECT_EQ(p1.combat.hitDef.present, 1);  // still waiting for a contact
    EXPECT_EQ(p1.hitPause, 0);
    EXPECT_TRUE(Sparks().empty());
}

TEST_F(HitApplicationTest, GuardingFollowsControlCommandStateAndGuardFlags) {
    struct Row {
        const char* what;
        int32_t attack;
        int32_t defenderState;
        bool holdBack;
        int32_t next;  // the defender's next state after the tick
    };
    // States 150, 152 and 154 are the standing, crouching and air guards, and 5000 and 5010 are
    // the standing and crouching get-hit states. Attack 201 has guard flag H, so the crouching
    // defender is hit although it holds back.
    const Row rows[] = {
        {"standing, holding back, mid attack", 200, 0, true, 150},
        {"crouching, holding back, mid attack", 200, 11, true, 152},
        {"in the air, holding back, guardable in the air", 200, 40, true, 154},
        {"crouching against a high-only guard", 201, 11, true, 5010},
        {"standing without holding back", 200, 0, false, 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from an empty match. The old fighters and the player bookkeeping go
        // first, so that the new pair is the only one that can make contact.
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        AddPlayer(0, 0.0f, row.attack);
        Character& p2 = AddPlayer(1, 30.0f, row.defenderState);
        if (row.holdBack) p2.commands->activeNames = {"holdback"};
        Tick();
        EXPECT_EQ(p2.nextStateNo, row.next);
    }
}

TEST_F(HitApplicationTest, AGuardingCharacterWithoutControlKeepsGuarding) {
    Character& p2 = AddPlayer(1, 30.0f, 0);
    Tick();
    // No command is held and control is gone, so from here the answer depends on the record. In
    // move type H the character is open to the hit while guarded is 0 and keeps guarding once it
    // is 1.
    p2.ctrl = 0;
    p2.moveType = 'H';
    HitDef def;
    def.guardFlags = 2;  // high
    EXPECT_TRUE(p2.IsHitUnguarded(def));
    p2.combat.getHit.guarded = 1;
    EXPECT_FALSE(p2.IsHitUnguarded(def));
    // The flags override a guard already in progress: guarded is still 1, yet the hit now gets
    // through. The second flag matters because this character is standing.
    p2.assertFlags = scASSERT_UNGUARDABLE;
    EXPECT_TRUE(p2.IsHitUnguarded(def));
    p2.assertFlags = scASSERT_NOSTANDGUARD;
    EXPECT_TRUE(p2.IsHitUnguarded(def));
    // The flags are cleared so that the move type alone explains the next answer: a guarded record
    // does not protect a character in move type A.
    p2.assertFlags = 0;
    p2.moveType = 'A';
    EXPECT_TRUE(p2.IsHitUnguarded(def));
}

TEST_F(HitApplicationTest, AirJugglePointsRunOut) {
    Character& p1 = AddPlayer(0, 0.0f, 210);
    Character& p2 = AddPlayer(1, 30.0f, 40);
    std::vector<int32_t> life, juggle;
    // State 210 sets its definition on every tick, so each round offers a new hit and only the
    // juggle points can stop the series.
    for (int tick = 0; tick < 5; ++tick) {
        Tick();
        life.push_back(p2.life);
        // A value of -1 stands for having no target yet, which keeps it apart from a target whose
        // points have run down.
        juggle.push_back(p1.combat.targets.empty() ? -1 : p1.combat.targets[0].jugglePoints);
    }
    // Each hit costs the state's 2 plus the attack's 4; only the attack's 4 is spent.
    EXPECT_EQ(life, (std::vector<int32_t>{990, 980, 970, 970, 970}));
    // The points go from 15 to 11, 7 and 3. A hit needs 2 + 4 = 6, so the third is allowed with 7
    // left and a fourth is refused with 3. Life therefore stops at 1000 - 3 x 10 = 970.
    EXPECT_EQ(juggle, (std::vector<int32_t>{11, 7, 3, 3, 3}));
    EXPECT_EQ(p2.stateNo, 5020);
    EXPECT_EQ(p2.combat.getHit.fall, 1);
    // The last hit falls in the third tick, and the two ticks after it bring the count to 2.
    EXPECT_EQ(p2.combat.getHit.hitTicks, 2);  // 0 from the last hit, counting up in move type H
}

TEST_F(HitApplicationTest, AThrowRunsBothCustomStatesAtOnce) {
    Character& p1 = AddPlayer(0, 0.0f, 800);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    UpdateObjects();
    CollectAndResolve();
    // The state numbers are read with no further tick in between: a throw enters both states while
    // the hit is resolved instead of leaving them in nextStateNo.
    EXPECT_EQ(p1.stateNo, 810);
    EXPECT_EQ(p1.vars[1].ToInt(), 810);
    EXPECT_EQ(p2.stateNo, 820);
    EXPECT_EQ(p2.vars[1].ToInt(), 820);
    // State 820 was named by the attacker's definition, so the defender records p1 as the owner of
    // the state it runs.
    EXPECT_TRUE(p2.customStateOwner.Names(&p1));
    EXPECT_EQ(p2.hitCheckPending, 0);
    EXPECT_EQ(p2.life, 950);
    EXPECT_EQ(p2.moveType, 'H');
}

TEST_F(HitApplicationTest, HitBySlotsDecideWhichAttacksHit) {
    struct Row {
        const char* slot;
        int32_t stateType;  // 0 standing, 11 crouching
        bool hit;
    };
    // The state letters are compared with the defender's state type: NotHitBy SA stops the attack
    // on a standing defender and lets it through on a crouching one. An attack attribute can stop
    // it as well: S, NA protects even the crouching defender, while S, HA does not.
    const Row rows[] = {
        {"type = HitBy\nvalue = SCA", 0, true},
        {"type = HitBy\nvalue = C", 0, false},
        {"type = HitBy\nvalue = SCA, NA", 0, true},
        {"type = HitBy\nvalue = SCA, SA", 0, false},
        {"type = HitBy\nvalue = SCA, AA", 0, true},
        {"type = NotHitBy\nvalue = SA", 0, false},
        {"type = NotHitBy\nvalue = SA", 11, true},
        {"type = NotHitBy\nvalue = S, HA", 11, true},
        {"type = NotHitBy\nvalue = S, NA", 11, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slot);
        // The slot is written into a standing state and a crouching state, and the row picks which
        // of them the defender uses.
        std::string states = kExtraStates;
        states += "[Statedef 600]\ntype = S\nmovetype = I\nphysics = S\nctrl = 0\n[State 600, slot]\n";
        states += std::string(row.slot) + "\ntrigger1 = 1\n";
        states += "[Statedef 611]\ntype = C\nmovetype = I\nphysics = C\nctrl = 0\n[State 611, slot]\n";
        states += std::string(row.slot) + "\ntrigger1 = 1\n";
        // The order matters for each row: the old fighters are removed, the row's text is
        // converted, and only then are new fighters added, so they start in states of that script.
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        ASSERT_TRUE(Convert(states));
        AddPlayer(0, 0.0f, 200);
        Character& p2 = AddPlayer(1, 30.0f, row.stateType == 0 ? 600 : 611);
        Tick();
        // Life is compared with the full 1000, so this checks whether the attack landed and not
        // how much it took.
        EXPECT_EQ(p2.life != 1000, row.hit);
    }
}

TEST_F(HitApplicationTest, AHitOverrideSendsTheCharacterToItsState) {
    ASSERT_TRUE(Convert(std::string(kExtraStates) +
                        "[Statedef 620]\ntype = S\nmovetype = I\nphysics = S\nctrl = 0\nanim = 0\n"
                        "[State 620, override]\ntype = HitOverride\ntrigger1 = 1\nattr = SA, NA\nstateno = 700\n"
                        "[Statedef 700]\ntype = S\nmovetype = H\nphysics = N\n"));
    AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 620);
    // The override changes the destination and not the damage: 23 is still taken, but the next
    // state is 700. No owner is recorded for it, unlike the state a throw imposes.
    Tick();
    EXPECT_EQ(p2.life, 977);
    EXPECT_EQ(p2.nextStateNo, 700);
    EXPECT_TRUE(p2.customStateOwner.IsEmpty());
    Tick();
    EXPECT_EQ(p2.stateNo, 700);
}

TEST_F(HitApplicationTest, AReversalSparesTheReverserAndSpendsItsDefinition) {
    ASSERT_TRUE(Convert(std::string(kExtraStates) +
                        "[Statedef 630]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
                        "[State 630, rev]\ntype = ReversalDef\ntrigger1 = Time = 0\nreversal.attr = SCA, AA\n"
                        "[State 630, hit]\ntype = HitDef\ntrigger1 = Time = 0\nattr = S, NA\ndamage = 60\n"
                        "hitflag = MAF\n"));
    Character& p1 = AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 630);
    // The update runs both controllers of state 630, so p2 holds a reversal and an ordinary
    // definition with 60 damage when contacts are collected.
    UpdateObjects();
    scene.CollectHits();
    // p1 hits p2's body; p2's attack boxes meet p1's: a hit and a reversal.
    ASSERT_EQ(scene.HitPairs().size(), 2u);
    EXPECT_EQ(scene.HitPairs()[1].receiver, 0);
    EXPECT_EQ(scene.HitPairs()[1].bits, kContactHit | kContactReversal);
    scene.ResolveHits();
    // Had the 60 damage of p2's own definition been applied, p1 would be at 940.
    EXPECT_EQ(p1.life, 1000);  // the reverser's own hit of that pair is not processed
    EXPECT_EQ(p2.combat.hitDef.present, 0);
    EXPECT_EQ(p2.combat.hitDef.used, 0);
    EXPECT_EQ(p2.life, 977);  // the reversal itself changes nothing of the attack
}

// Both attacks touch in the same tick, so priority decides. With 5 against 4, p1 keeps its 1000
// and p2 loses the 30 of attack 220; with equal priorities each side loses 23.
TEST_F(HitApplicationTest, TradesFollowPriority) {
    struct Row {
        int32_t p1Attack, p2Attack;
        int32_t p1Life, p2Life;
    };
    const Row rows[] = {
        {200, 200, 977, 977},   // equal HIT priorities: both are hit
        {220, 200, 1000, 970},  // priority 5 against 4: only the weaker is hit
    };
    for (const Row& row : rows) {
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        Character& p1 = AddPlayer(0, 0.0f, row.p1Attack);
        Character& p2 = AddPlayer(1, 30.0f, row.p2Attack);
        Tick();
        EXPECT_EQ(p1.life, row.p1Life);
        EXPECT_EQ(p2.life, row.p2Life);
    }
}

TEST_F(HitApplicationTest, AHitOnceDefinitionHitsOnlyTheFirstReceiver) {
    AddPlayer(0, 0.0f, 230);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    // This receiver stands nearer to the attacker but was added later. The hit goes to the one
    // added first, so it is the order of the players that counts here and not the distance.
    Character& p4 = AddPlayer(1, 25.0f, 0);
    Tick();
    EXPECT_EQ(p2.life, 980);
    EXPECT_EQ(p4.life, 1000);

    scene.DeleteAllMatchObjects();
    ResetPlayers();
    AddPlayer(0, 0.0f, 200);
    Character& q2 = AddPlayer(1, 30.0f, 0);
    Character& q4 = AddPlayer(1, 25.0f, 0);
    Tick();
    EXPECT_EQ(q2.life, 977);  // a normal definition hits every receiver it touched
    EXPECT_EQ(q4.life, 977);
}

// Every hit of the tick removes the receiver's explods marked for it, listed or pending,
// and no others; the second hit of the pass finds the first one's work done.
TEST_F(HitApplicationTest, HitsRemoveTheReceiversMarkedExplods) {
    Character& p1 = AddPlayer(0, 0.0f, 200);
    AddPlayer(0, 5.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    UpdateObjects();
    // The scene takes ownership of the explod, either in its list or among the pending objects.
    // The raw pointer is returned only so that the test can look at it afterwards.
    auto make = [&](const Character& owner, bool removeOnGetHit, bool pending) {
        auto e = std::make_unique<Explod>(&owner);
        e->removeOnGetHit = removeOnGetHit ? 1 : 0;
        Explod* raw = e.get();
        if (pending) scene.AddPendingObject(std::move(e));
        else scene.AddObject(std::move(e));
        return raw;
    };
    // The four explods differ in one respect each: listed or pending, marked for removal or not,
    // and owned by the receiver or by an attacker.
    Explod* listed = make(p2, true, false);
    Explod* pending = make(p2, true, true);
    Explod* kept = make(p2, false, false);
    Explod* attackers = make(p1, true, false);
    // Resolving the hits marks explods dead without freeing them, so the raw pointers can still be
    // read. These checks therefore stand before EndTick.
    CollectAndResolve();
    // Both attackers connect in the same pass: 1000 - 2 x 23 = 954.
    EXPECT_EQ(p2.life, 1000 - 2 * 23);
    EXPECT_TRUE(listed->IsDead());
    EXPECT_TRUE(pending->IsDead());
    EXPECT_FALSE(kept->IsDead());
    EXPECT_FALSE(attackers->IsDead());
    EndTick();
}

TEST_F(HitApplicationTest, ACorneredDefenderPushesTheAttackerBack) {
    Character& p1 = AddPlayer(0, 120.0f, 200);
    AddPlayer(1, 150.0f, 0);  // back width 15: 5 pixels past the right edge
    Tick();
    // The defender's back reaches 150 + 15 = 165, so the edge is at 160 and it has no room to
    // slide. The push goes to the attacker, with a negative speed that carries it away from the
    // right edge.
    EXPECT_FLOAT_EQ(p1.vel.x, -7.0f);
    EXPECT_FLOAT_EQ(p1.standFriction, 0.7f);
    EXPECT_FLOAT_EQ(p1.crouchFriction, 0.7f);
}

TEST_F(HitApplicationTest, AFighterWithoutAnElementNeitherHitsNorIsHit) {
    AddPlayer(0, 0.0f, 200);
    Character& p2 = AddPlayer(1, 30.0f, 0);
    UpdateObjects();
    // The action is taken away after the update, so the attacker's definition is already in place
    // and the defender's lack of a current element is all that prevents a pair.
    p2.GetAnimPlayer()->SetAction(nullptr);
    scene.CollectHits();
    EXPECT_TRUE(scene.HitPairs().empty());
    scene.ResolveHits();
}

// Damage, kill rules and the knockout launch, on a hand-made definition.
class HitDamageTest : public HitApplicationTest {
protected:
    void SetUp() override {
        HitApplicationTest::SetUp();
        p1 = &AddPlayer(0, 0.0f, 0);
        p2 = &AddPlayer(1, 30.0f, 0);
        // One tick runs before the definition is filled in, so the fighters have been through
        // their first state run and what is written next is not touched by it.
        Tick();
        CombatState& a = p1->combat;
        a.hitOwner = ObjectHandle(p1);
        // Every one of the low eight flag bits is set for both hitting and guarding, so the flags
        // do not turn away the hits of these tests. The spark numbers of -1 name no spark.
        a.hitDef.hitFlags = 0xFF;
        a.hitDef.guardFlags = 0xFF;
        a.hitDef.sparkNo = -1;
        a.hitDef.guardSparkNo = -1;
        a.hitDef.MarkPresent();
    }
    Character* p1 = nullptr;
    Character* p2 = nullptr;
};

TEST_F(HitDamageTest, DamageKillRulesAndDefence) {
    struct Row {
        const char* what;
        int32_t damage;
        int32_t kill;
        int gameType;
        float defenceMul;
        int32_t life;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Damage is divided by the defence: 101 / 2 is 50.5, cut to 50, which leaves 950. Defence 0
    // makes 10 infinite and kills, while 0 / 0 is not a number and takes nothing, like a NaN
    // defence. Defence -1 would give 1010, limited to 1000. The largest int divided by 0.5 does
    // not fit an int and must still end at 0 life.
    const Row rows[] = {
        {"plain", 100, 1, 0, 1.0f, 900},
        {"defence 2 halves, truncated", 101, 1, 0, 2.0f, 950},
        {"kill", 2000, 1, 0, 1.0f, 0},
        {"no kill", 2000, 0, 0, 1.0f, 1},
        {"training never kills", 2000, 1, kGameTraining, 1.0f, 1},
        {"zero damage with defence 0", 0, 1, 0, 0.0f, 1000},
        {"damage with defence 0", 10, 1, 0, 0.0f, 0},
        {"damage with defence NaN", 10, 1, 0, nan, 1000},
        {"damage with infinite defence", 10, 1, 0, inf, 1000},
        {"negative defence heals up to the maximum", 10, 1, 0, -1.0f, 1000},
        {"huge damage", 2147483647, 1, 0, 0.5f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The previous row's hit changed life, move type and control, so these are put back before
        // each row. Defence and game type are also set anew, which keeps the training rule out of
        // the rows after it.
        p2->life = 1000;
        p2->moveType = 'I';
        p2->ctrl = 1;
        p2->SetDefenceMul(row.defenceMul);
        SetGameType(row.gameType);
        p1->combat.hitDef.hitDamage = row.damage;
        p1->combat.hitDef.kill = row.kill;
        // ApplyHit reports 1 for every row, including those that take no life.
        EXPECT_EQ(p2->ApplyHit(&p1->combat, 0), 1);
        EXPECT_EQ(p2->life, row.life);
    }
    ResetGameType();
}

TEST_F(HitDamageTest, AKnockoutLaunchesTheCharacter) {
    HitDef& def = p1->combat.hitDef;
    // 2000 exceeds the full life of 1000, so the hit is a knockout whether it is guarded or not.
    def.hitDamage = 2000;
    def.guardDamage = 2000;
    def.groundVelX = -2.0f;
    def.guardVelX = -2.0f;
    p2->ApplyHit(&p1->combat, 0);
    EXPECT_FLOAT_EQ(p2->combat.getHit.yVel, -3.0f);
    EXPECT_FLOAT_EQ(p2->combat.getHit.xVel, 3.0f);  // -2 x 1.5, turned by the attacker's facing
    EXPECT_EQ(p2->nextStateNo, 5000);

    // The character is revived and given back control and move type I, since a second knockout
    // must start from a fighter able to guard.
    p2->life = 1000;
    p2->moveType = 'I';
    p2->ctrl = 1;
    p2->commands->activeNames = {"holdback"};
    p2->ApplyHit(&p1->combat, 0);
    EXPECT_EQ(p2->combat.getHit.guarded, 1);
    EXPECT_EQ(p2->life, 0);
    EXPECT_FLOAT_EQ(p2->combat.getHit.yVel, -4.0f);
    // The hit counts as guarded, but having no life left outweighs that: the next state is 5000
    // and not the standing guard 150.
    EXPECT_EQ(p2->nextStateNo, 5000);
    EXPECT_EQ(p2->stateTime, -1);
}

TEST_F(HitDamageTest, PowerSumsSaturateWithinTheirRange) {
    HitDef& def = p1->combat.hitDef;
    // 2900 plus the largest int would overflow an int, so the sum must be limited without
    // wrapping: the attacker stops at 3000 and the defender, at 100 minus nearly the same amount,
    // stops at 0.
    def.attackerPowerOnHit = 2147483647;
    def.defenderPowerOnHit = -2147483647;
    p1->power = 2900;
    p2->power = 100;
    p2->ApplyHit(&p1->combat, 0);
    EXPECT_EQ(p1->power, 3000);
    EXPECT_EQ(p2->power, 0);
}

TEST_F(HitDamageTest, FacingsAndPlacementFollowTheAttacker) {
    HitDef& def = p1->combat.hitDef;
    def.p2Facing = 1;  // the defender faces away from the attacker's facing
    def.snapGiven = 1;
    def.snapX = 20;
    def.snapY = -5;
    p2->ApplyHit(&p1->combat, 0);
    EXPECT_EQ(p2->facing, -1);
    // The attacker stands at x = 0 facing 1, so a snap of 20 and -5 puts the defender at exactly
    // those coordinates.
    EXPECT_FLOAT_EQ(p2->pos.x, 20.0f);
    EXPECT_FLOAT_EQ(p2->pos.y, -5.0f);

    def.snapGiven = 0;
    // The attacker turns first, from 1 to the defender's -1. The negative p2Facing then gives the
    // defender the attacker's new facing, also -1. In the opposite order both would end at 1.
    def.p1GetP2Facing = 1;  // the attacker takes the defender's facing
    def.p2Facing = -7;      // any magnitude gives a unit facing
    p2->ApplyHit(&p1->combat, 0);
    EXPECT_EQ(p1->facing, -1);
    EXPECT_EQ(p2->facing, -1);
}

}  // namespace
