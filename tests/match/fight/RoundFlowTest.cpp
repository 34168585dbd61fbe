// Whole matches on generated content: the tick-exact flow of a round, the closing fade,
// and the match's counters.
#include "engine/match/menu/Selection.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "tests/match/fight/MatchFixture.h"

#include <map>

namespace {

using RoundFlow = MatchFixture;

// Presses a on the frames from `from` on, every other frame.
class Presser : public InputDevice {
public:
    explicit Presser(int from) : from_(from) {}
    // The counter goes up before the test, so the first read is frame 1. Presser(6) is down on
    // reads 6, 8, 10 and up between them, because a button held down would give only one new
    // press. With an odd start the first press comes one read later. It counts reads, so it keeps
    // step with frames only if it is read once per frame.
    uint32_t Read(int) override { return ++frame_ >= from_ && frame_ % 2 == 0 ? uint32_t{kInputA} : 0u; }
    bool IsLocal() const override { return true; }

private:
    int from_;
    int frame_ = 0;
};

// A fighter with one move: a on the ground falls down for good (the hit pipeline of two
// fighters is not part of this test); the beaten lie down.
MatchContent Fighters() {
    MatchContent content;
    content.commands = "[Command]\nname = \"a\"\ncommand = a\ntime = 1\n";
    // Action 200 lasts 10 ticks, which gives the move an end; the standing action stays on its one
    // element for good.
    content.animations = "[Begin Action 0]\n9000,0, 0,0, -1\n[Begin Action 200]\n9000,0, 0,0, 10\n";
    // The punch starts only from state 0 with control, so presses before the fight is on do
    // nothing and a running move is not restarted. At time 3 it takes 1000 from its own user,
    // which brings a full life of 1000 to exactly 0. State -2 then lays the fighter down, and the
    // end of the animation leads back to state 0 with control.
    content.states =
        "[Statedef -2]\n[State -2, down]\ntype = StateTypeSet\ntrigger1 = life <= 0\nstatetype = L\n"
        "[Statedef -1]\n[State -1, punch]\ntype = ChangeState\ntrigger1 = command = \"a\" && ctrl && stateno = 0\n"
        "value = 200\n"
        "[Statedef 0]\ntype = S\nmovetype = I\nphysics = S\nctrl = 1\nanim = 0\n"
        "[Statedef 200]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
        "[State 200, fall]\ntype = LifeAdd\ntrigger1 = time = 3\nvalue = -1000\n"
        "[State 200, back]\ntype = ChangeState\ntrigger1 = animtime = 0\nvalue = 0\nctrl = 1\n";
    return content;
}

TEST_F(RoundFlow, AVersusRoundToTimeOverTickByTick) {
    Write();
    Start(kGameVersus);
    ASSERT_NE(P(0), nullptr);
    ASSERT_NE(P(1), nullptr);
    EXPECT_EQ(P(0)->name, "Alpha");
    EXPECT_EQ(P(1)->name, "Beta");
    // With unequal lives time over has a winner; equal ones would make the round a draw.
    P(1)->life = 500;
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(scene_.roundTimer, 3);

    // Game time is global and runs on from earlier matches, so only the difference from here is
    // checked.
    const int32_t startTime = GetGameTime();
    std::map<int, int> stateAfter;  // tick -> round state after it
    std::map<int, int> timerAfter;
    int endedOn = 0;
    for (int tick = 1; tick <= 200 && endedOn == 0; ++tick) {
        // A frame result other than 0 means the scene has ended, which stops the loop.
        if (Frame() != 0) endedOn = tick;
        stateAfter[tick] = State();
        timerAfter[tick] = scene_.roundTimer;
        if (tick == 2) {
            EXPECT_NE(scene_.Element(FightScene::kElementRound), nullptr);
        }
        if (tick == 9) {
            EXPECT_NE(scene_.Element(FightScene::kElementTO), nullptr) << "time over is announced";
            EXPECT_NE(scene_.Element(FightScene::kElementWin), nullptr) << "and its winner";
            EXPECT_EQ(scene_.Element(FightScene::kElementKO), nullptr);
            EXPECT_EQ(P(0)->nextStateNo, 180) << "the winner poses";
            EXPECT_EQ(P(1)->nextStateNo, 170) << "the loser too";
        }
        if (tick == 70) {
            EXPECT_EQ(GetGameTime() - startTime, 70);
        }
    }
    // Only ticks around a change are listed; 10 and 70 mark both ends of the long stay in state
    // 11. The clock reads 3 after tick 4, 2 after tick 5 and 0 after tick 7, so the fight is left
    // on tick 8. The closing fade begins on tick 72 and the scene ends 61 ticks later: 72 + 61 =
    // 133.
    const std::map<int, int> expected = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 5},  {6, 5},   {7, 5},
                                         {8, 7}, {9, 10}, {10, 11}, {70, 11}, {71, 600}, {72, 602}};
    for (const auto& [tick, state] : expected) EXPECT_EQ(stateAfter[tick], state) << "after tick " << tick;
    EXPECT_EQ(timerAfter[4], 3);
    EXPECT_EQ(timerAfter[5], 2);
    EXPECT_EQ(timerAfter[7], 0);
    EXPECT_EQ(endedOn, 133) << "61 ticks of closing fade after it started";
    EXPECT_EQ(State(), 2) << "the menu of a versus match";
    EXPECT_EQ(GetGameTime() - startTime, 70) << "game time stops past the rounds";
    EXPECT_EQ(scene_.fightTicks, 4);
    EXPECT_EQ(scene_.sideWins[0], 1);
    EXPECT_EQ(scene_.sideWins[1], 0);
    EXPECT_EQ(scene_.roundNo, 1);
    EXPECT_FALSE(scene_.sortByPriority) << "the closing fade draws in list order";
}

TEST_F(RoundFlow, ARoundFoughtToAKnockOutByScriptedInput) {
    MatchContent content = Fighters();
    // At one tick per count this gives 99 ticks, so the clock cannot end the round before the move
    // does.
    content.time = 99;
    Write(content);
    Start(kGameVersus);
    // The move hurts its own user, so side 2 pressing the button makes side 1 the winner.
    GetInputManager().SetInputDevice(1, std::make_unique<Presser>(6));  // side 2 presses a
    int koTick = 0;
    for (int tick = 1; tick <= 400 && State() < kRoundStateMatchOver; ++tick) {
        Frame();
        // The pointer is tested first because the match clears its players when it leaves, which
        // happens inside this loop.
        if (!koTick && P(1) && P(1)->life <= 0) koTick = tick;
    }
    EXPECT_GT(koTick, 4) << "the move runs once the fight is on";
    EXPECT_EQ(P(1), nullptr) << "the match was cleared";
    EXPECT_EQ(scene_.sideWins[0], 1) << "the knock-out is counted";
    EXPECT_EQ(scene_.sideWins[1], 0);
    EXPECT_EQ(State(), kRoundStateLeave) << "one round win ends the match";
}

TEST_F(RoundFlow, WithoutAFightScreenEveryRoundKeyTakesItsDefault) {
    MatchContent content;
    content.fightDef.clear();
    Write(content);
    Start(kGameVersus);
    EXPECT_EQ(scene_.GetRoundSettings().matchWins, 2);
    // Three counts at the default of 60 frames each make 180 ticks, where the quick fight.def has
    // 3.
    EXPECT_EQ(scene_.roundTimer, 3 * 60);
    P(1)->life = 500;
    // An empty fight screen's round announcement has nothing to show and is finished at
    // once: state 2 lasts one tick.
    int ticksInState2 = 0;
    for (int tick = 0; tick < 1000 && State() != 5; ++tick) {
        Frame();
        if (State() == 2) ++ticksInState2;
    }
    EXPECT_EQ(State(), 5);
    EXPECT_EQ(ticksInState2, 1);
    // Equal rounds repeat; the first won round counts once and the match goes on.
    for (int tick = 0; tick < 2000 && scene_.roundNo < 2; ++tick) Frame();
    EXPECT_EQ(scene_.roundNo, 2);
    EXPECT_EQ(scene_.sideWins[0], 1);
    EXPECT_EQ(scene_.sideWins[1], 0);
    EXPECT_EQ(State(), 0);
}

TEST_F(RoundFlow, AMissingRoundAnnouncementNeverFinishes) {
    Write();
    Start(kGameVersus);
    Frame();
    Frame();
    ASSERT_EQ(State(), 2);
    scene_.Element(FightScene::kElementRound)->Kill();
    // The count starts at 1 because the frame that entered state 2 has already passed.
    int ticksInState2 = 1;
    // The limit of 1000 lies above the 901 ticks expected, so it is the state change that ends the
    // loop.
    for (int tick = 0; tick < 1000 && State() == 2; ++tick) {
        Frame();
        if (State() == 2) ++ticksInState2;
    }
    EXPECT_EQ(ticksInState2, 901) << "900 ticks counted down, one finding 0";
    EXPECT_EQ(State(), 4);
}

TEST_F(RoundFlow, ArcadeWinAdvancesTheMatchNumberAndLeaves) {
    Write();
    Start(kGameArcade);
    P(1)->life = 500;
    // In a versus match on the same content the rounds are over on tick 71, so 80 frames are
    // enough to get there.
    for (int tick = 0; tick < 80 && State() < kRoundStateMatchOver; ++tick) Frame();
    EXPECT_EQ(State(), kRoundStateLeave);
    EXPECT_EQ(scene_.matchNo, 2);
    EXPECT_EQ(scene_.MatchNo(), 2);
}

TEST_F(RoundFlow, EscapeLeavesAtOnceForTheGameTypesMenu) {
    Write();
    Start(kGameTraining);
    EXPECT_EQ(scene_.roundTimer, -1) << "training has no clock";
    Frame();
    // The key is written into the input state and Update is called directly, because a whole Frame
    // would begin by reading the input again.
    GetInputManager().State(0).pressed = kInputEscape;
    EXPECT_EQ(scene_.Update(1), 1);
    // Training leaves with 8 where a versus match ends with 2, so the state left behind depends on
    // the game type.
    EXPECT_EQ(State(), 8);
}

}  // namespace
