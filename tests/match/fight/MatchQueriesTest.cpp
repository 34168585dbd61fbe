// The match's results and queries on hand-made side players, and the round timer's
// start value.
#include "engine/actors/characters/Character.h"
#include "engine/match/fight/FightScene.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/GameType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds characters by hand, adds them to a scene and asks the scene about them, so these tests
// load no content and run no frame. The tests set the scene's own fields, such as round phase,
// wins and life, directly and read the answers back at once. The two tables about sides and match
// end build a scene per row and make it current in place of the fixture's; the other tests share
// the fixture's scene. Game type, team setup and configuration live outside any scene, so they are
// reset around a test and set again by the rows that depend on them.
class MatchQueries : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameType();
        ResetSelection();
        scene_.MakeCurrent();
    }
    // The configuration is reset here because the timer table parses lines into the global one,
    // which outlives the scene.
    void TearDown() override {
        ResetGameType();
        ResetSelection();
        ResetConfig();
    }
    // The scene takes ownership and the returned pointer is only borrowed, so it must not be used
    // once the scene drops the object. The downcast holds because the object just handed over is a
    // Character.
    Character* Add(int id, int side, int life) {
        auto c = std::make_unique<Character>();
        c->id = id;
        c->teamSide = side;
        c->life = life;
        return static_cast<Character*>(scene_.AddObject(std::move(c)));
    }
    FightScene scene_;
};

// A side's strength is the sum of its members' life. In the Simul row side 1 has 300 + 300 = 600
// against 500, so side 2 is losing although no single member of side 1 has more than 300. A KO
// needs the whole sum at 0: 0 + 200 leaves side 1 behind but not knocked out. Two sides at 0 give
// no loser, no KO and no draw, while two equal sides with life left are a draw.
TEST_F(MatchQueries, SidesByTheirLifeTotals) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> players;  // (side, life)
        // Sides are numbered 1 and 2; -1 means that neither side is losing or winning.
        int losing, winning;
        bool ko, draw;
    };
    const Row rows[] = {
        {"no players", {}, -1, -1, false, false},
        {"side 1 behind", {{1, 300}, {2, 500}}, 1, 2, false, false},
        {"side 2 out", {{1, 300}, {2, 0}}, 2, 1, true, false},
        {"both out", {{1, 0}, {2, 0}}, -1, -1, false, false},
        {"equal", {{1, 400}, {2, 400}}, -1, -1, false, true},
        {"a Simul pair adds up", {{1, 300}, {1, 300}, {2, 500}}, 2, 1, false, false},
        {"one member out is not a KO", {{1, 0}, {1, 200}, {2, 500}}, 1, 2, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene per row keeps the players of the row before out of the sums.
        FightScene scene;
        scene.MakeCurrent();
        int id = 0;
        for (const auto& [side, life] : row.players) {
            auto c = std::make_unique<Character>();
            c->id = id++;
            c->teamSide = side;
            c->life = life;
            scene.AddObject(std::move(c));
        }
        // The stage script is never a side player.
        auto script = std::make_unique<Character>();
        // 5000 is more than any side's total in the table, so counting the script for either side
        // would upset the equal row.
        script->id = -128;
        script->life = 5000;
        scene.AddObject(std::move(script));
        EXPECT_EQ(scene.LosingSide(), row.losing);
        EXPECT_EQ(scene.WinningSide(), row.winning);
        EXPECT_EQ(scene.IsKO(), row.ko);
        EXPECT_EQ(scene.IsDrawGame(), row.draw);
    }
}

// Winning enough rounds ends the match only in the phase kRoundCounted: 2 to 0 in kRoundDecided is
// still not over. Against a Turns side the wins needed are that side's member count, so 2 wins
// beat two members although matchWins is 3. The other way round, the Turns side's own 2 wins
// against a single opponent fall short of 3. Survival cooperative ends with the first lost round
// and goes on after a won one.
TEST_F(MatchQueries, TheMatchIsOverOnlyOnceTheRoundIsCounted) {
    struct Row {
        const char* name;
        int gameType;
        TeamSetup side1, side2;
        int matchWins, wins1, wins2;
        RoundPhase phase;
        int life1, life2;
        bool over;
        // The final round is the one where either side's next win would end the match: 1 to 1 with
        // two wins needed, but not 1 to 0. With two Turns sides of two members 1 to 1 is final as
        // well, despite matchWins of 3. The survival rows are final at any count shown, and
        // training is not final even at 1 to 1.
        int finalRound;
    };
    const TeamSetup single{kTeamSingle, 1, 0}, turns2{kTeamTurns, 2, 1};
    const Row rows[] = {
        {"not counted yet", kGameVersus, single, single, 2, 2, 0, kRoundDecided, 500, 0, false, 0},
        {"two wins", kGameVersus, single, single, 2, 2, 0, kRoundCounted, 500, 0, true, 0},
        {"one each", kGameVersus, single, single, 2, 1, 1, kRoundCounted, 500, 500, false, 1},
        {"one to none", kGameVersus, single, single, 2, 1, 0, kRoundCounted, 500, 0, false, 0},
        {"side 2 wins", kGameVersus, single, single, 2, 0, 2, kRoundCounted, 0, 500, true, 0},
        {"a Turns side beaten member by member", kGameTeamVersus, single, turns2, 3, 2, 0, kRoundCounted, 500, 0,
         true, 0},
        {"a Turns side's count is not the winner's", kGameTeamVersus, single, turns2, 3, 0, 2, kRoundCounted, 0,
         500, false, 0},
        {"the Turns counts make it final", kGameTeamVersus, turns2, turns2, 3, 1, 1, kRoundCounted, 500, 500,
         false, 1},
        {"survival cooperative lost", kGameSurvivalCoop, single, single, 2, 0, 1, kRoundCounted, 0, 500, true, 1},
        {"survival cooperative won a round", kGameSurvivalCoop, single, single, 2, 1, 0, kRoundCounted, 500, 0,
         false, 1},
        {"survival", kGameSurvival, single, single, 2, 0, 0, kRoundCounted, 500, 500, false, 1},
        {"training", kGameTraining, single, single, 2, 1, 1, kRoundCounted, 500, 500, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FightScene scene;
        scene.MakeCurrent();
        SetGameType(row.gameType);
        // GetTeamSetup gives a reference, so this overwrites the global setup. Both sides are
        // written for every row, which keeps a Turns setup from leaking into the next one.
        GetTeamSetup(1) = row.side1;
        GetTeamSetup(2) = row.side2;
        scene.round.matchWins = row.matchWins;
        scene.sideWins[0] = row.wins1;
        scene.sideWins[1] = row.wins2;
        scene.roundPhase = row.phase;
        for (int side = 1; side <= 2; ++side) {
            auto c = std::make_unique<Character>();
            // This gives ids 32 and 33, the same as the first two players of a started match.
            c->id = 31 + side;
            c->teamSide = side;
            c->life = side == 1 ? row.life1 : row.life2;
            scene.AddObject(std::move(c));
        }
        EXPECT_EQ(scene.IsMatchOver(), row.over);
        EXPECT_EQ(scene.IsFinalRound(), row.finalRound);
        // RoundsToWin reports the plain setting, also in the Turns rows where two wins are enough
        // to finish a match set to 3.
        EXPECT_EQ(scene.RoundsToWin(), row.matchWins);
    }
}

// The stored matchNo stays 3 throughout; outside the two arcade types the query answers 1 whatever
// the field holds.
TEST_F(MatchQueries, MatchNumberCountsOnlyInArcade) {
    scene_.matchNo = 3;
    for (int type : {kGameArcade, kGameTeamArcade}) {
        SetGameType(type);
        EXPECT_EQ(scene_.MatchNo(), 3) << type;
    }
    for (int type : {kGameVersus, kGameSurvival, kGameTraining, kGameNetwork}) {
        SetGameType(type);
        EXPECT_EQ(scene_.MatchNo(), 1) << type;
    }
}

// The start value is Time multiplied by framesPerCount: 60 x 60 = 3600, and an absent Time counts
// as 60. A zero in either factor, or training, gives -1, which stands for no clock. 99999 x 99999
// is 9999800001, too large for 32 bits, so the result stops at INT32_MAX instead of wrapping round
// to a wrong or negative time.
TEST_F(MatchQueries, TheRoundTimerStartsAtTimeTimesFramesPerCount) {
    struct Row {
        const char* time;  // [Options] Time; null: absent
        int framesPerCount, gameType, timer;
    };
    const Row rows[] = {
        {"60", 60, kGameVersus, 3600}, {nullptr, 60, kGameVersus, 3600}, {"0", 60, kGameVersus, -1},
        {"60", 0, kGameVersus, -1},    {"60", 60, kGameTraining, -1},    {"3", 1, kGameArcade, 3},
        {"99999", 99999, kGameVersus, INT32_MAX},
    };
    for (const Row& row : rows) {
        ResetConfig();
        GetConfig().ParseLine("[Options]");
        if (row.time) GetConfig().ParseLine(std::string("Time = ") + row.time);
        SetGameType(row.gameType);
        scene_.round.framesPerCount = row.framesPerCount;
        // No row expects 12345, so a ResetTimer that left the field alone would fail every row.
        scene_.roundTimer = 12345;
        scene_.ResetTimer();
        EXPECT_EQ(scene_.roundTimer, row.timer) << (row.time ? row.time : "absent") << " x " << row.framesPerCount;
    }
}

TEST_F(MatchQueries, CombosReachTheirElementOnlyWhileItLives) {
    Character* attacker = Add(32, 1, 1000);
    // Side 1's count sits at index 0. The hits are kept even without an element, because a counter
    // made later has to start from them.
    scene_.AddCombo(*attacker, 3);  // no combo element yet: counted, nothing shown
    EXPECT_EQ(scene_.comboCounts[0], 3);
    EXPECT_EQ(scene_.Element(FightScene::kElementCombo1), nullptr);
}

TEST_F(MatchQueries, TheStageSeesTheSidePlayersAndTheOverlay) {
    Character* p = Add(32, 1, 1000);
    p->pos = Vec3{40.0f, -10.0f, 0.0f};
    p->facing = -1;
    p->edgeFront = 12.0f;
    p->edgeBack = 9.0f;
    p->SetScreenBound(0, 0, 1);  // off the screen's bounds, the camera follows it upwards only
    // The script is given side 1 here and still must not appear among the subjects, so the team
    // side alone does not make a character a side player.
    Add(-128, 1, 1000);          // the stage script
    std::vector<CameraSubject> subjects;
    scene_.CollectSidePlayers(subjects);
    // This has to stop the test on a wrong size, because the lines below index the first subject.
    ASSERT_EQ(subjects.size(), 1u);
    EXPECT_EQ(subjects[0].x, 40.0f);
    EXPECT_EQ(subjects[0].y, -10.0f);
    EXPECT_EQ(subjects[0].facing, -1);
    EXPECT_EQ(subjects[0].frontEdgeWidth, 12.0f);
    EXPECT_EQ(subjects[0].backEdgeWidth, 9.0f);
    EXPECT_FALSE(subjects[0].followX);
    EXPECT_TRUE(subjects[0].followY);
    EXPECT_FALSE(scene_.HasNegativeColorOverlay()) << "no overlay in this match";
    EXPECT_FALSE(scene_.IsColorOverlayActive());
    // The scene's flags are gathered from its characters, so a bit set on one fighter shows in the
    // scene's answer.
    p->assertFlags = 0x20;
    EXPECT_EQ(scene_.AssertFlags(), 0x20u);
}

}  // namespace
