// The round machine's decisions, each row run from the state it is about: the fight
// (KO, time over, infinite time, NOKO, the frozen timer), the wait after a KO, the
// decision with its announcements, the counted result with the win poses, and the
// Turns replacement.
#include "engine/match/menu/Selection.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "tests/match/fight/MatchFixture.h"

#include <vector>

namespace {

using RoundResults = MatchFixture;
using E = FightScene;

// One sentinel with two uses: as a row's result it matches none of the elements looked up, and as
// nextStateNo it is written before the round runs, so reading it back means nobody ordered a pose.
constexpr int kNone = -1;

// Puts the match straight into the decided state with lives and clock already settled, so one
// frame has to announce, count and pose. A second frame then shows that the same result is not
// counted twice.
TEST_F(RoundResults, DecisionsCountedOnceWithTheirAnnouncementsAndPoses) {
    struct Row {
        const char* name;
        int life1, life2, timer;
        int maxDrawGames, earlierDraws;
        int announcement, result;  // elements made; kNone for none
        int wins1, wins2, draws;
        int pose1, pose2;  // nextStateNo of the players still standing; kNone: not posed
    };
    // A draw gives both sides a win only while the new number of draws stays below maxDrawGames.
    // With 2, the first draw (0 + 1 = 1) gives 1 and 1, the second (1 + 1 = 2) gives nothing; with
    // 3 the second still gives both a win; with -1 none is given. A double KO does not even raise
    // the draw counter. Pose 180 goes to the winner, 170 to a loser still standing, 175 to both
    // after a draw.
    const Row rows[] = {
        {"time over, side 1 ahead", 1000, 500, 0, -1, 0, E::kElementTO, E::kElementWin, 1, 0, 0, 180, 170},
        {"time over, side 2 ahead", 400, 500, 0, -1, 0, E::kElementTO, E::kElementWin, 0, 1, 0, 170, 180},
        {"KO", 300, 0, 50, -1, 0, E::kElementKO, E::kElementWin, 1, 0, 0, 180, kNone},
        {"double KO counts nothing", 0, 0, 50, 2, 0, E::kElementDKO, kNone, 0, 0, 0, kNone, kNone},
        {"draw, maxdrawgames -1", 500, 500, 0, -1, 0, E::kElementTO, E::kElementDrawGame, 0, 0, 1, 175, 175},
        {"first draw of 2", 500, 500, 0, 2, 0, E::kElementTO, E::kElementDrawGame, 1, 1, 1, 175, 175},
        {"second draw of 2", 500, 500, 0, 2, 1, E::kElementTO, E::kElementDrawGame, 0, 0, 2, 175, 175},
        {"second draw of 3", 500, 500, 0, 3, 1, E::kElementTO, E::kElementDrawGame, 1, 1, 2, 175, 175},
    };
    Write();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row's match has to be finished before another starts; the flag covers the
        // first row, which has nothing to finish.
        if (started_) scene_.Finish();
        Start(kGameVersus);
        // The row's numbers go in between Start and Enter, so they replace what the new match set
        // up and are in place when the decision is made.
        scene_.round.maxDrawGames = row.maxDrawGames;
        scene_.drawCount = row.earlierDraws;
        scene_.roundTimer = row.timer;
        Character* players[2] = {P(0), P(1)};
        const int lives[2] = {row.life1, row.life2};
        for (int i = 0; i < 2; ++i) {
            players[i]->life = lives[i];
            // A knock-out is not counted while the beaten player is up, so without 'L' the single
            // frame below would leave the KO row uncounted.
            players[i]->stateType = lives[i] > 0 ? 'S' : 'L';  // the beaten lie down
            players[i]->nextStateNo = kNone;
        }
        Enter(kRoundStateDecided);
        Frame();
        // No row expects kElementWin2; it is looked up to show that a lone winner gets the
        // singular element.
        const int made[] = {E::kElementKO, E::kElementDKO, E::kElementTO,
                            E::kElementWin, E::kElementWin2, E::kElementDrawGame};
        for (int element : made) {
            // Checks absence as well as presence: in the KO row KO and Win must exist and the
            // other four must not, in the double KO row DKO alone may exist.
            const bool expected = element == row.announcement || element == row.result;
            EXPECT_EQ(scene_.Element(static_cast<E::MatchElement>(element)) != nullptr, expected) << element;
        }
        EXPECT_EQ(scene_.sideWins[0], row.wins1);
        EXPECT_EQ(scene_.sideWins[1], row.wins2);
        EXPECT_EQ(scene_.drawCount, row.draws);
        EXPECT_EQ(players[0]->nextStateNo, row.pose1);
        EXPECT_EQ(players[1]->nextStateNo, row.pose2);
        EXPECT_EQ(scene_.roundPhase, kRoundCounted);
        EXPECT_EQ(State(), kRoundStateEnd) << "counted, then over at once with over.time 0";
        Frame();  // the counted result stays counted
        // The sum is enough, since the separate counts were checked a frame earlier: the 1 + 1 of
        // the first draw of 2 must stay 2 and not grow to 4.
        EXPECT_EQ(scene_.sideWins[0] + scene_.sideWins[1], row.wins1 + row.wins2);
    }
}

// Holds the round between decided and counted. The life of 0 decides it, but the count waits for
// state type 'L', and the round cannot move on to its end before the count.
TEST_F(RoundResults, AKnockOutCountsOnlyOnceTheBeatenLieDown) {
    Write();
    Start(kGameVersus);
    P(1)->life = 0;  // not lying down yet
    Enter(kRoundStateDecided);
    // Several frames, because the wait must hold for as long as the player is up and not just
    // delay the count by one tick.
    for (int tick = 0; tick < 5; ++tick) {
        Frame();
        EXPECT_EQ(State(), kRoundStateOver) << "the round is not over before it is counted";
        EXPECT_EQ(scene_.roundPhase, kRoundDecided);
    }
    EXPECT_EQ(scene_.sideWins[0], 0);
    EXPECT_EQ(P(0)->ctrl, 0) << "nobody has control while the round is over";
    // Changing the state type is the only difference from the frames above, so the win counted in
    // the next frame can be put down to it.
    P(1)->stateType = 'L';
    Frame();
    EXPECT_EQ(scene_.sideWins[0], 1);
    EXPECT_EQ(State(), kRoundStateEnd);
}

// Each row sets clock, life and flags, enters the fight and runs a fixed number of frames. State
// and clock are checked together, since the clock also tells whether the fight was still running.
TEST_F(RoundResults, TheFightEndsByKnockOutOrTimeOverUnlessItMayNot) {
    struct Row {
        const char* name;
        int gameType;
        int timer, life2;
        uint32_t flags;   // asserted by P1
        int overHitTime;
        int ticks;        // frames run in state 5 and after
        int state, timerAfter;
    };
    // The clock loses one per fighting frame: 10 after three frames is 7. A KO frame leaves it at
    // 10, because the round has then left the fight. An over.hittime of 5 takes one frame to reach
    // state 6 and holds it there through frame 6, with the decision on frame 7; 0 skips state 6,
    // and -1 still passes through it for one tick. With a clock of -1 even a life of 0 ends
    // nothing.
    const Row rows[] = {
        {"the clock runs", kGameVersus, 10, 1000, 0, 0, 3, kRoundStateFighting, 7},
        {"time over", kGameVersus, 1, 1000, 0, 0, 2, kRoundStateDecided, 0},
        {"TIMERFREEZE stops the clock", kGameVersus, 10, 1000, 0x40000, 0, 3, kRoundStateFighting, 10},
        {"KO straight to the decision", kGameVersus, 10, 0, 0, 0, 1, kRoundStateDecided, 10},
        {"NOKO fights on at 0 life", kGameVersus, 10, 0, 0x100000, 0, 5, kRoundStateFighting, 5},
        {"NOKO, then the clock ends it", kGameVersus, 1, 0, 0x100000, 0, 2, kRoundStateDecided, 0},
        {"infinite time: no KO", kGameVersus, -1, 0, 0, 0, 5, kRoundStateFighting, -1},
        {"training keeps its clock", kGameTraining, 10, 1000, 0, 0, 3, kRoundStateFighting, 10},
        {"over.hittime 5: six ticks in state 6", kGameVersus, 10, 0, 0, 5, 6, kRoundStateAfterKO, 10},
        {"over.hittime 5: then the decision", kGameVersus, 10, 0, 0, 5, 7, kRoundStateDecided, 10},
        {"over.hittime -1: one tick in state 6", kGameVersus, 10, 0, 0, -1, 2, kRoundStateDecided, 10},
    };
    Write();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (started_) scene_.Finish();
        Start(row.gameType);
        scene_.round.overHitTime = row.overHitTime;
        scene_.roundTimer = row.timer;
        // Set once, before the frames run: the five-frame NOKO row works only if the flag still
        // holds on its last frame.
        P(0)->assertFlags = static_cast<int32_t>(row.flags);
        P(1)->life = row.life2;
        P(1)->stateType = row.life2 > 0 ? 'S' : 'L';
        Enter(kRoundStateFighting);
        for (int tick = 0; tick < row.ticks; ++tick) Frame();
        EXPECT_EQ(State(), row.state);
        EXPECT_EQ(scene_.roundTimer, row.timerAfter);
    }
}

// Covers both refills of training mode: power comes back at once, life after a wait. The clock and
// knock-outs have no say here.
TEST_F(RoundResults, TrainingRefillsLifeAfterSixtyTicksWithoutACombo) {
    Write();
    Start(kGameTraining);
    Enter(kRoundStateFighting);
    P(0)->life = 100;
    P(1)->power = 0;
    // Starts at 1, so it runs 59 frames and stops just short of the refill; the single Frame below
    // is the 60th.
    for (int tick = 1; tick < 60; ++tick) Frame();
    EXPECT_EQ(P(0)->life, 100) << "59 ticks";
    EXPECT_EQ(P(1)->power, P(1)->powerMax) << "power is refilled every tick";
    Frame();
    EXPECT_EQ(P(0)->life, P(0)->lifeMax) << "from the 60th tick on";
    // Once the wait has been served it is not served again: a life of 0 is full after one more
    // frame, which is also why no knock-out follows.
    P(0)->life = 0;
    Frame();
    EXPECT_EQ(P(0)->life, P(0)->lifeMax) << "and on every later one";
    EXPECT_EQ(State(), kRoundStateFighting) << "no clock, no end";
}

// Side 1 has two fighters at once and side 2 one. Losing the first member must not lose the round
// while the second stands, and the win message must be the one for two names.
TEST_F(RoundResults, ASimulSideWithOneMemberStandingWinsAndNamesBoth) {
    Write();
    GetTeamSetup(1) = TeamSetup{kTeamSimul, 2, 0};
    // Team and selection go in before Start, because the players are made from them there.
    GetSelection().selectedCharacter[1] = 1;  // Beta as side 1's second member
    Start(kGameTeamVersus);
    // Entries in placement order: side 1, side 2, side 1.
    ASSERT_NE(P(2), nullptr);
    EXPECT_EQ(P(0)->teamSide, 1);
    EXPECT_EQ(P(1)->teamSide, 2);
    EXPECT_EQ(P(2)->teamSide, 1);
    EXPECT_EQ(P(2)->name, "Beta");
    EXPECT_EQ(P(2)->id, 34);
    EXPECT_FLOAT_EQ(P(2)->startX, P(0)->startX - 26.0f) << "a second member starts 26 pixels further back";
    P(0)->life = 0;
    P(0)->stateType = 'L';
    P(1)->life = 0;
    P(1)->stateType = 'L';
    // Time is left on the clock, so the round must end by knock-out; the KO element below confirms
    // the cause.
    scene_.roundTimer = 30;
    Enter(kRoundStateFighting);
    Frame();
    EXPECT_EQ(State(), kRoundStateDecided) << "side 2 is out, side 1 still stands";
    // The first frame only moves the round to the decision; the announcement, the winner's message
    // and the count come with this second one.
    Frame();
    EXPECT_NE(scene_.Element(E::kElementKO), nullptr);
    EXPECT_NE(scene_.Element(E::kElementWin2), nullptr) << "two winners, the fallen one too";
    EXPECT_EQ(scene_.Element(E::kElementWin), nullptr);
    EXPECT_EQ(scene_.sideWins[0], 1);
}

// Follows a Turns side through both its members. Only one of them is in the match at a time, and
// the loss of the first brings in the second in the same entry for round 2.
TEST_F(RoundResults, ABeatenTurnsMemberIsReplacedByTheNext) {
    Write();
    GetTeamSetup(2) = TeamSetup{kTeamTurns, 2, 0};
    GetSelection().selectedCharacter[5] = 0;  // Alpha comes second for side 2
    Start(kGameTeamVersus);
    scene_.round.matchWins = 2;
    ASSERT_EQ(CountMatchPlayers(), 2);
    Character* first = P(1);
    // A handle can be resolved after its object is gone and then gives null, which the raw pointer
    // could not tell.
    const ObjectHandle firstHandle(first);
    EXPECT_EQ(first->name, "Beta");
    EXPECT_EQ(GetTeamSetup(2).nextMember, 1);
    P(1)->life = 0;
    P(1)->stateType = 'L';
    Enter(kRoundStateDecided);
    // The frame limit keeps a round machine that gets stuck from hanging the test; the assertion
    // after the loop then reports the state it stopped in.
    for (int tick = 0; tick < 70 && State() != kRoundStateStartWait; ++tick) Frame();
    ASSERT_EQ(State(), kRoundStateStartWait) << "the match goes on";
    EXPECT_EQ(scene_.roundNo, 2);
    // The entry has to be read again here: it now holds another object, and the pointer taken
    // before the loop belongs to the removed member.
    Character* next = P(1);
    EXPECT_EQ(scene_.Resolve(firstHandle), nullptr) << "the beaten member left at the end of the tick";
    EXPECT_EQ(next->name, "Alpha");
    EXPECT_EQ(next->id, 33) << "the same entry and id";
    EXPECT_EQ(next->teamSide, 2);
    EXPECT_EQ(next->roundsExisted, 0) << "its first round";
    EXPECT_EQ(P(0)->roundsExisted, 1);
    EXPECT_EQ(GetTeamSetup(2).nextMember, 2);
    EXPECT_EQ(next->aiFlag, 0) << "side 2 is a person's in team versus";
    // The second member loses too: side 1 has beaten every member.
    next->life = 0;
    next->stateType = 'L';
    Enter(kRoundStateDecided);
    // This time no member is left to send in and side 1's second win reaches matchWins, so the
    // loop ends in a match-over state instead of a new round.
    for (int tick = 0; tick < 70 && State() < kRoundStateMatchOver; ++tick) Frame();
    EXPECT_EQ(State(), kRoundStateLeave);
    EXPECT_EQ(scene_.sideWins[0], 2);
}

// Starts late in the match, with the result already counted, to test only the choice made when the
// wait for the next round ends.
TEST_F(RoundResults, ATeamArcadeLostToATurnsCountIsNotWon) {
    Write();
    GetTeamSetup(1) = TeamSetup{kTeamTurns, 2, 0};
    GetSelection().selectedCharacter[1] = 1;
    Start(kGameTeamArcade);
    // Set above side 2's two wins, so that matchWins cannot be what ends the match: the two lost
    // members of side 1 must be.
    scene_.round.matchWins = 3;
    scene_.sideWins[1] = 2;  // side 1 has lost both its members
    scene_.roundPhase = kRoundCounted;
    // With the phase counted and its timer at 0 nothing is left to wait for, and one frame is
    // enough to leave the state.
    scene_.phaseTimer = 0;
    GetTeamSetup(1).nextMember = 2;
    P(0)->life = 0;
    Enter(kRoundStateNextWait);
    Frame();
    EXPECT_TRUE(scene_.SideHasWon(2));
    EXPECT_EQ(State(), 451) << "the fade before the continue screen";
    EXPECT_EQ(scene_.matchNo, 1) << "side 1 lost: no next match";
}

}  // namespace
