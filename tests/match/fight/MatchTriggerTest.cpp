// The match triggers, compiled from trigger text by the converter's compiler and run on
// the characters of a match whose progress the rows set: names, the round and its
// result, the match, the stage's values, teams and opponents.
#include "engine/match/menu/Selection.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/system/FramePacing.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/ScreenPackNames.h"
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using M = TriggerMatch;

// The globals the rows change go back to their start after each table.
class MatchTriggers : public ::testing::Test {
protected:
    void TearDown() override {
        ResetGameType();
        ResetSelection();
        ResetScreenPackNames();
        ResetFramePacing();
    }
};

// Only p1 gets an author name. Rows without this setup keep the names TriggerMatch gives its
// players.
void Named(M& m) {
    m.p1->name = "Alpha";
    m.p1->authorName = "Someone";
    m.p2->name = "Beta";
}

// A round decided with p1 at `life1` and p2 at `life2`, `timer` ticks left.
std::function<void(M&)> Decided(int life1, int life2, int timer = 100) {
    // The capture must be by value: the returned function runs after Decided has returned, when
    // references to its parameters would dangle.
    return [=](M& m) {
        m.scene.roundPhase = kRoundDecided;
        m.p1->life = life1;
        m.p2->life = life2;
        m.scene.roundTimer = timer;
    };
}

void WithStage(M& m) {
    auto stage = std::make_unique<BackgroundSet>();
    // The stage is read from text, without files. The Custom section is there for getstagevar: its
    // key holds two values, 12 at index 0 and 7.5 at index 1.
    stage->ReadTextLines("[Info]\nname = \"Harbour\"\nauthor = \"Builder\"\n[Custom]\nheight = 12, 7.5\n");
    m.scene.UseStage(std::move(stage));
}

// Name comparisons are exact, including case. A missing opponent and a missing partner answer
// differently: with no p2 the trigger has no value, while an absent p3 or p4 gives 0 for both =
// and !=. So p3name != \"Gamma\" is not the opposite of p3name = \"Gamma\" when there is no
// partner. The rows that add a player put the partner on side 1 and the second opponent on side 2.
TEST_F(MatchTriggers, Names) {
    RunTriggerRows({
        {"name = \"Alpha\"", IsInt(1), Named},
        {"name = \"alpha\"", IsInt(0), Named},  // case counts
        {"name != \"Alpha\"", IsInt(0), Named},
        {"p1name = \"Alpha\"", IsInt(1), Named},
        {"authorname = \"Someone\"", IsInt(1), Named},
        {"p2name = \"Beta\"", IsInt(1), Named},
        {"p2name = \"Beta\"", IsInt(1), [](M& m) { Named(m); m.p2->life = 0; }},  // the first, down or not
        {"p2name = \"Alpha\"", IsInt(1), Named, Acting::P2},
        {"p2name = \"Beta\"", IsNone(), [](M& m) { m.scene.SetPlayer(1, nullptr); }},
        {"p3name = \"Gamma\"", IsInt(0)},    // no partner
        {"p3name != \"Gamma\"", IsInt(0)},
        {"p3name = \"Gamma\"", IsInt(1), [](M& m) { m.AddPlayer(4, 1, 2)->name = "Gamma"; }},
        {"p4name != \"Delta\"", IsInt(0)},
        {"p4name = \"Delta\"", IsInt(1), [](M& m) { m.AddPlayer(5, 2, 3)->name = "Delta"; }},
        {"stagename = \"Harbour\"", IsInt(1), WithStage},
        {"stagename = \"\"", IsInt(1)},  // no stage: the empty name
        {"stageauthorname = \"Builder\"", IsInt(1), WithStage},
        {"stageauthorname != \"Builder\"", IsInt(0), WithStage},
        {"motifname = \"Pack\"", IsInt(1), [](M&) { SetScreenPackNames("Pack", "Maker"); }},
        {"motifauthorname = \"Maker\"", IsInt(1), [](M&) { SetScreenPackNames("Pack", "Maker"); }},
        {"motifname = \"\"", IsInt(1), [](M&) { ResetScreenPackNames(); }},
    });
}

// Results are read from life, timer and phase. Decided(800, 0) leaves 100 ticks on the clock, so
// it is a win by KO and not by time; 800 to 300 with the timer at 0 is a win by time. A perfect
// win needs the winner at 1000, so 800 is not enough. Before the round is decided win and drawgame
// are 0, even with the opponent at 0 or both lives equal. Two players at 0 are no draw, the same
// rule IsDrawGame keeps. The long || row covers six triggers at once, since a single 1 among them
// would make it 1. Roundstate gives 2 while fighting, which is not the machine's own state number.
TEST_F(MatchTriggers, RoundAndResult) {
    RunTriggerRows({
        {"roundstate", IsInt(0)},
        {"roundstate", IsInt(2), [](M& m) { m.scene.roundPhase = kRoundFighting; }},
        {"roundno", IsInt(3), [](M& m) { m.scene.roundNo = 3; }},
        {"parent, roundno", IsInt(3), [](M& m) { m.scene.roundNo = 3; }},  // the redirection is dropped
        {"win", IsInt(0), [](M& m) { m.p2->life = 0; m.scene.roundPhase = kRoundFighting; }},  // not decided
        {"win", IsInt(1), Decided(800, 0)},
        {"winko", IsInt(1), Decided(800, 0)},
        {"wintime", IsInt(0), Decided(800, 0)},
        {"wintime", IsInt(1), Decided(800, 300, 0)},
        {"winperfect", IsInt(0), Decided(800, 0)},
        {"winperfect", IsInt(1), Decided(1000, 0)},
        {"lose", IsInt(0), Decided(800, 0)},
        {"lose", IsInt(1), Decided(800, 0), Acting::P2},
        {"loseko", IsInt(1), Decided(800, 0), Acting::P2},
        {"losetime", IsInt(0), Decided(800, 0), Acting::P2},
        {"losetime", IsInt(1), Decided(800, 300, 0), Acting::P2},
        {"win", IsInt(1), Decided(800, 0), Acting::Helper},  // the helper is on p1's side
        // A draw: nobody wins or loses.
        {"win || lose || winko || loseko || wintime || losetime", IsInt(0), Decided(500, 500, 0)},
        {"drawgame", IsInt(1), Decided(500, 500, 0)},
        {"drawgame", IsInt(0), Decided(0, 0)},
        {"drawgame", IsInt(0), [](M& m) { m.p1->life = m.p2->life = 500; }},  // not decided
        {"roundsexisted", IsInt(2), [](M& m) { m.p1->roundsExisted = 2; }},
    });
}

// Two wins are needed by default, so 1 to 1 is the final round and 1 to 0 is not. The measured
// rate is cut down to a whole number, 59.7 to 59, but never below 1, so 0.5 gives 1. A network
// match answers 60 whatever was measured, here 12. Once the scene is no longer the current one,
// match triggers have no value instead of 0. The gametime row reads its expected value while the
// table is being built, so it holds only as long as running the rows does not advance game time.
TEST_F(MatchTriggers, TheMatch) {
    RunTriggerRows({
        {"matchno", IsInt(1), [](M& m) { m.scene.matchNo = 4; SetGameType(kGameVersus); }},
        {"matchno", IsInt(4), [](M& m) { m.scene.matchNo = 4; SetGameType(kGameArcade); }},
        {"matchover", IsInt(0), [](M& m) { m.scene.sideWins[0] = 2; }},  // not counted yet
        {"matchover", IsInt(1), [](M& m) { m.scene.sideWins[0] = 2; m.scene.roundPhase = kRoundCounted; }},
        {"roundmax", IsInt(2)},
        {"roundmax", IsInt(3), [](M& m) { m.scene.round.matchWins = 3; }},
        {"finalround", IsInt(1), [](M& m) { m.scene.sideWins[0] = m.scene.sideWins[1] = 1; }},
        {"finalround", IsInt(0), [](M& m) { m.scene.sideWins[0] = 1; }},
        {"gametime", IsInt(GetGameTime())},
        {"ticksPerSecond", IsInt(60)},
        {"ticksPerSecond", IsInt(59), [](M&) { SetMeasuredFrameRate(59.7f); }},
        {"ticksPerSecond", IsInt(1), [](M&) { SetMeasuredFrameRate(0.5f); }},
        {"ticksPerSecond", IsInt(60), [](M&) { SetMeasuredFrameRate(12.0f); SetGameType(kGameNetwork); }},
        {"playingmusic", IsInt(0)},
        {"roundno", IsNone(), [](M& m) { m.scene.StopBeingCurrent(); }},  // no match
        {"win", IsNone(), [](M& m) { m.scene.StopBeingCurrent(); }},
    });
    // The game type has to be one that uses the measured rate; under kGameNetwork the answer would
    // be 60 and the low rate would go unseen.
    SetGameType(kGameVersus);
    SetMeasuredFrameRate(0.5f);
    RunTriggerRows({{"ticksPerSecond", IsInt(1)}});
    // This reads the stored rate itself after the trigger has run, so it checks that the global
    // was corrected too and not just the answer.
    EXPECT_EQ(GetMeasuredFrameRate(), 1.0f) << "a rate below 1 is put back to 1";
}

// Section and key are found without regard to case, and the index picks one of the values
// separated by commas: 0 gives 12 and 1 gives 7.5. The last argument is the answer when nothing is
// found: for an index of 2 or -1, an unknown key, or no stage at all. It has to be a number; a
// text default gives no value even though the key exists. Names of 5000 characters must also end
// in the default.
TEST_F(MatchTriggers, StageValues) {
    RunTriggerRows({
        {"getstagevar(\"Custom\", \"height\", 0, 5)", IsInt(12), WithStage},
        {"getstagevar(\"custom\", \"HEIGHT\", 1, 5.0)", IsFloat(7.5), WithStage},
        {"getstagevar(\"Custom\", \"height\", 2, 5)", IsInt(5), WithStage},
        {"getstagevar(\"Custom\", \"height\", -1, 5)", IsInt(5), WithStage},
        {"getstagevar(\"Custom\", \"depth\", 0, 2.5)", IsFloat(2.5), WithStage},
        {"getstagevar(\"Custom\", \"height\", 0, 5)", IsInt(5)},  // no stage
        {"getstagevar(\"Info\", \"name\", 0, \"x\")", IsNone(), WithStage},
        {"getstagevar(\"" + std::string(5000, 's') + "\", \"" + std::string(5000, 'k') + "\", 0, 9)", IsInt(9),
         WithStage},
    });
}

// p2 triggers pick the first opponent with life left: with p2 at 0 and another opponent at 300,
// p2life is 300. If all are down the first one answers, giving 0, and only with no opponent at all
// is there no value. This differs from p2name, which keeps to the first opponent even when down.
// In arcade side 2 is the home team, in versus side 1 is one as well, and in a demo the question
// has no value. A helper answers with the side and team mode of its owner, but its id does not
// count as a player's.
TEST_F(MatchTriggers, TeamsAndOpponents) {
    RunTriggerRows({
        {"ishometeam", IsInt(0), [](M&) { SetGameType(kGameArcade); }},
        {"ishometeam", IsInt(1), [](M&) { SetGameType(kGameVersus); }},
        {"ishometeam", IsInt(1), [](M&) { SetGameType(kGameArcade); }, Acting::P2},
        {"ishometeam", IsNone(), [](M&) { SetGameType(kGameDemo); }},
        {"teamside", IsInt(2), {}, Acting::P2},
        {"teamside", IsInt(1), {}, Acting::Helper},
        {"teammode = single", IsInt(1)},
        {"teammode = turns", IsInt(1), [](M&) { GetTeamSetup(2).mode = kTeamTurns; }, Acting::P2},
        {"teammode != simul", IsInt(0), [](M&) { GetTeamSetup(1).mode = kTeamSimul; }, Acting::Helper},
        {"numenemy", IsInt(1)},
        {"numenemy", IsInt(2), [](M& m) { m.AddPlayer(5, 2, 3); }},
        {"numpartner", IsInt(0)},
        {"numpartner", IsInt(1), [](M& m) { m.AddPlayer(4, 1, 2); }},
        {"playeridexist(1)", IsInt(1)},
        {"playeridexist(7)", IsInt(0)},  // a helper's id
        {"p2life", IsInt(640), [](M& m) { m.p2->life = 640; }},
        // The first opponent is down: the next with life left.
        {"p2life", IsInt(300), [](M& m) { m.p2->life = 0; m.AddPlayer(5, 2, 3)->life = 300; }},
        {"p2life", IsInt(0), [](M& m) { m.p2->life = 0; }},
        {"p2life", IsNone(), [](M& m) { m.Delete(*m.p2); }},
        {"p2stateno", IsInt(210), [](M& m) { m.p2->stateNo = 210; }},
        {"p2movetype = A", IsInt(1), [](M& m) { m.p2->moveType = 'A'; }},
        {"p2movetype != A", IsInt(1)},
        {"p2statetype = L", IsInt(1), [](M& m) { m.p2->stateType = 'L'; }},
        {"p2statetype != S", IsInt(0)},
    });
}

}  // namespace
