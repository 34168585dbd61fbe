// The match start: who is placed where, which slots people control, what a bad
// selection gives, the elements made, the demo match, the control-key cheats and the
// combo counter.
#include "engine/match/menu/Selection.h"
#include "engine/match/screen/ComboElement.h"
#include "engine/match/screen/ScreenColorOverlay.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/MatchControlHooks.h"
#include "tests/match/fight/MatchFixture.h"

#include <memory>

namespace {

using MatchStart = MatchFixture;
using E = FightScene;

// Reports the same buttons on every read, as if they were held down for good. The input manager
// takes ownership of it, so a test sets the bits once in the constructor.
class HeldInput : public InputDevice {
public:
    explicit HeldInput(uint32_t bits) : bits_(bits) {}
    uint32_t Read(int) override { return bits_; }
    bool IsLocal() const override { return true; }

private:
    uint32_t bits_;
};

// Bit i set when entry i is a person's (its aiFlag clear).
int PeoplesSlots(const FightScene& scene) {
    int slots = 0;
    for (int i = 0; i < kMaxPlayers; ++i) {
        const Character* c = scene.GetPlayer(i);
        // For example, people at entries 0 and 2 give 0x1 | 0x4 = 0x5. Empty entries leave their
        // bit clear, just like computer players.
        if (c && c->aiFlag == 0) slots |= 1 << i;
    }
    return slots;
}

// Side 1 is a Simul pair, so entries 0 and 2 belong to it and entry 1 to side 2. That makes 0x1
// side 1's first member alone, 0x3 one person on each side, and 0x5 two people together on side 1,
// which are the cooperative types.
TEST_F(MatchStart, PeoplesSlotsByGameTypeAtTheStartAndAtEveryRound) {
    struct Row {
        int gameType;
        int slots;  // at the match start and after a round start
        bool roundStartKeeps;  // the round start leaves the flags as they are
    };
    const Row rows[] = {
        {kGameArcade, 0x1, false},     {kGameVersus, 0x3, false},    {kGameTeamArcade, 0x1, false},
        {kGameTeamVersus, 0x3, false}, {kGameTeamCoop, 0x5, false},  {kGameSurvival, 0x0, false},
        {kGameSurvivalCoop, 0x5, false}, {kGameTraining, 0x3, false}, {kGameWatch, 0x0, false},
        {kGameNetwork, 0x3, true},     {kGameDemo, 0x0, false},
    };
    Write();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gameType);
        // One scene serves all rows, so a running match is finished before the next Start; on the
        // first row there is none yet.
        if (started_) scene_.Finish();
        ResetTeamSetup();
        // Without the second member there would be no entry 2, and the checks through P(2) would
        // read a null pointer.
        GetTeamSetup(1) = TeamSetup{kTeamSimul, 2, 0};
        GetSelection().selectedCharacter[1] = 1;
        Start(row.gameType);
        EXPECT_EQ(PeoplesSlots(scene_), row.slots);
        const bool coop = row.gameType == kGameTeamCoop || row.gameType == kGameSurvivalCoop;
        EXPECT_EQ(P(2)->inputIndex, coop ? 1 : 0) << "a cooperative partner reads the second input";
        // Marking the three players as computer controlled first shows what StartRound does: it
        // has to clear the flags of people's slots again. In a network match it leaves them alone,
        // so no person's slot is left and the result is 0.
        for (int i = 0; i < 3; ++i) P(i)->aiFlag = 1;
        scene_.StartRound();
        EXPECT_EQ(PeoplesSlots(scene_), row.roundStartKeeps ? 0 : row.slots);
        EXPECT_EQ(P(2)->inputIndex, coop ? 1 : 0);
    }
}

// Entries are dealt to the sides in turn until one runs out, then the larger side takes the rest.
// With three members against one the order is 1, 2, 1, 1, so entry 3 holds the third member of
// side 1. That is selection slot 2, which is why it shows palette 7.
TEST_F(MatchStart, SidesTakeTurnsAtTheEntriesAndTheLargerSideFinishes) {
    Write();
    GetTeamSetup(1) = TeamSetup{kTeamSimul, 3, 0};
    GetSelection().selectedCharacter[1] = 1;
    GetSelection().selectedCharacter[2] = 0;
    GetSelection().selectedPalette[2] = 7;
    Start(kGameTeamVersus);
    const int sides[] = {1, 2, 1, 1};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(P(i), nullptr) << i;
        EXPECT_EQ(P(i)->teamSide, sides[i]) << i;
        EXPECT_EQ(P(i)->id, 32 + i) << i;
        EXPECT_EQ(P(i)->root.Address(), P(i)) << "a player is its own root";
    }
    EXPECT_EQ(P(4), nullptr);
    EXPECT_EQ(P(3)->paletteNo, 7);
    EXPECT_FLOAT_EQ(P(3)->startX, P(0)->startX - 52.0f) << "the third member of side 1 starts 52 pixels back";
    // nextMember has moved past the placed members: three for side 1 and one for side 2.
    EXPECT_EQ(GetTeamSetup(1).nextMember, 3);
    EXPECT_EQ(GetTeamSetup(2).nextMember, 1);
    EXPECT_EQ(P(0)->playerType, kPlayerMatch);
}

TEST_F(MatchStart, ASelectionThatNamesNoLoadedCharacterGivesAnUnloadedPlayer) {
    Write();
    // Two characters are loaded, so 0 and 1 are valid and 2 is the first index past the end. The
    // other values lie below zero or far outside.
    for (int bad : {-1, 2, 99, -100000}) {
        SCOPED_TRACE(bad);
        if (started_) scene_.Finish();
        ResetTeamSetup();
        // Each side has four selection slots, so side 2's first member is slot 4.
        GetSelection().selectedCharacter[4] = bad;
        Start(kGameVersus);
        ASSERT_NE(P(1), nullptr);
        EXPECT_TRUE(P(1)->name.empty());
        EXPECT_EQ(P(1)->script, nullptr);
        EXPECT_EQ(P(0)->name, "Alpha");
        // The unloaded player has a null script, and whole frames must still run with it in the
        // match.
        for (int tick = 0; tick < 10; ++tick) Frame();  // the match runs on
    }
    // A member index past the side's four slots names nothing either.
    scene_.Finish();
    ResetTeamSetup();
    // Members of a side are numbered 0 to 3, so 4 is the first one without a slot.
    GetTeamSetup(2).nextMember = 4;
    Start(kGameVersus);
    EXPECT_TRUE(P(1)->name.empty());
}

TEST_F(MatchStart, TheMatchStartMakesTheStageOverlayAndBarsInOrder) {
    Write();
    Start(kGameVersus);
    ASSERT_NE(scene_.GetStage(), nullptr);
    // The stage holds the scene through its BackgroundMatch base, so the scene's address is
    // converted to that base before the two are compared.
    EXPECT_EQ(scene_.GetStage()->match, static_cast<BackgroundMatch*>(&scene_));
    ASSERT_NE(scene_.GetColorOverlay(), nullptr);
    EXPECT_EQ(scene_.GetColorOverlay()->GetPriority(), 0x1FFFF);
    const struct {
        FightScene::MatchElement element;
        int priority;
    } bars[] = {{E::kElementLifebar1, 64}, {E::kElementLifebar2, 64}, {E::kElementPowerbar, 64},
                {E::kElementFace1, 65},    {E::kElementFace2, 65},    {E::kElementName1, 65},
                {E::kElementName2, 65},    {E::kElementTime, 65}};
    for (const auto& bar : bars) {
        ASSERT_NE(scene_.Element(bar.element), nullptr) << bar.element;
        EXPECT_EQ(scene_.Element(bar.element)->GetPriority(), bar.priority) << bar.element;
    }
    EXPECT_TRUE(scene_.sortByPriority);
    // The two players took ids 32 and 33, so the next object to need an id gets 34.
    EXPECT_EQ(scene_.nextPlayerId, 34);
    // The -1 is the duration, an overlay without end, and that is what HasNegativeColorOverlay
    // reports.
    scene_.SetEnvColor(0x00FF00, -1, false);
    EXPECT_TRUE(scene_.IsColorOverlayActive());
    EXPECT_TRUE(scene_.HasNegativeColorOverlay()) << "a colour for ever hides the stage";
}

TEST_F(MatchStart, CombosShowOnTheSidesCounterOnceItExists) {
    Write();
    Start(kGameVersus);
    scene_.AddCombo(*P(0), 2);  // no counter before the fight announcement
    EXPECT_EQ(scene_.comboCounts[0], 2);
    // A side's combo lasts while it holds a target in get-hit.
    P(0)->combat.AddTarget(*P(1), HitDef{});
    P(1)->moveType = 'H';
    // With the quick fight.def four ticks lead from the start to the fighting state, and by then
    // the combo elements exist.
    for (int tick = 0; tick < 4; ++tick) Frame();
    ASSERT_EQ(State(), kRoundStateFighting);
    auto* combo = static_cast<ComboElement*>(scene_.Element(E::kElementCombo1));
    ASSERT_NE(combo, nullptr);
    scene_.AddCombo(*P(0), 1);
    // The 2 hits added before the counter existed and the 1 added now make 3, so early hits are
    // not lost.
    EXPECT_EQ(combo->Hits(), 3);
    EXPECT_EQ(static_cast<ComboElement*>(scene_.Element(E::kElementCombo2))->Hits(), 0);
}

TEST_F(MatchStart, ADemoMatchEndsOnAButtonOrAfterItsTime) {
    Write();
    Start(kGameDemo);
    EXPECT_EQ(scene_.demoEndTick, 60);
    EXPECT_FALSE(GetEngineControls().fightBarsDisplay) << "a demo hides the bars by default";
    EXPECT_EQ(scene_.returnMode, 12);
    P(1)->life = 500;
    // The configured clock would run out after 3 ticks; 1000 keeps time over from coming before
    // the demo's end at fight tick 60.
    scene_.roundTimer = 1000;
    // The 200 ticks are only a limit that turns a match that never ends into a failure instead of
    // a hang.
    for (int tick = 0; tick < 200 && State() < kRoundStateMatchOver; ++tick) Frame();
    EXPECT_EQ(State(), kRoundStateDemoOver);
    EXPECT_EQ(scene_.fightTicks, 60);
    Frame();
    EXPECT_EQ(State(), kRoundStateClosingFade);
    EXPECT_EQ(scene_.GetFader()->length, 180) << "a demo's closing fade is long";

    scene_.Finish();
    Start(kGameDemo);
    Frame();
    GetInputManager().SetInputDevice(1, std::make_unique<HeldInput>(0x20));  // button a
    // By time the demo first ends a frame in its over state and fades on the next one. By button,
    // one frame goes straight into the fade, which then lasts 60 ticks instead of 180.
    Frame();
    EXPECT_EQ(State(), kRoundStateClosingFade) << "state 600 starts its fade in the same tick";
    EXPECT_EQ(scene_.GetFader()->length, 60);
}

TEST_F(MatchStart, TheCheatKeysActOnTheRunningMatch) {
    Write();
    Start(kGameVersus);
    ASSERT_TRUE(IsMatchRunning());
    EXPECT_EQ(MatchGameType(), kGameVersus);
    // The hook is fetched once and called again after the match is finished, so it has to find out
    // at each call whether a match is running.
    const auto cheat = GetMatchControlHooks().cheat;
    ASSERT_NE(cheat, nullptr);
    cheat(MatchCheat::kKnockOut, kSide2);
    EXPECT_EQ(P(1)->life, 0);
    EXPECT_EQ(P(0)->life, 1000);
    // Side 2 is at 0 after the knock-out and is raised to 1, so this cheat sets life rather than
    // only lowering it.
    cheat(MatchCheat::kLifeOne, kBothSides);
    EXPECT_EQ(P(0)->life, 1);
    EXPECT_EQ(P(1)->life, 1);
    P(0)->power = 0;
    cheat(MatchCheat::kFullPower, kBothSides);
    EXPECT_EQ(P(0)->power, P(0)->powerMax);
    // The start value is 3 counts of one tick, so 2 is a clock that has begun to run and the
    // refill has something to restore.
    scene_.roundTimer = 2;
    cheat(MatchCheat::kRefill, kBothSides);
    EXPECT_EQ(P(1)->life, P(1)->lifeMax);
    EXPECT_EQ(scene_.roundTimer, 3) << "back to its start value";
    cheat(MatchCheat::kTimerZero, kBothSides);
    EXPECT_EQ(scene_.roundTimer, 0);
    cheat(MatchCheat::kRefill, kBothSides);
    EXPECT_EQ(scene_.roundTimer, 0) << "a timer that ran down stays down";
    scene_.Finish();
    // The test finished the match itself, so the fixture's flag is cleared to agree with that.
    started_ = false;
    EXPECT_FALSE(IsMatchRunning());
    cheat(MatchCheat::kKnockOut, kBothSides);  // no match: nothing happens
}

}  // namespace
