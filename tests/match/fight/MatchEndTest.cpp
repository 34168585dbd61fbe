// What follows a match that is over, played to the menu on generated content: the
// sequences of round states by screen pack and game type (ending, win screen, credits;
// continue screen, game over; the closing fade, a demo's long one), the bars and the
// darkened stage under the continue and win screens, and where their players stand.
#include "engine/match/menu/ContinueScreen.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/WinScreen.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "tests/match/fight/MatchFixture.h"
#include "tests/match/screen/FightScreenTestSupport.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// A storyboard of one scene of `frames` frames.
std::string StoryboardText(int frames) {
    // The [Scene 0] header is what gives the file a scene; a lone [SceneDef] is the case of
    // kEndingWithoutScenes.
    return "[SceneDef]\n[Scene 0]\nend.time = " + std::to_string(frames) + "\n";
}

// Alpha's arcade ending.
enum Ending { kNoEnding, kEnding, kEndingMissing, kEndingWithoutScenes };

// What a match showed from its end to the menu.
struct EndRun {
    std::string states;  // the round states from 400 on, in order, each once per stay
    std::string shown;   // the storyboards ("story:<file>") and screens shown, in order
    int mode = 0;        // the menu mode the scene ended with; 0: it did not end
    int closingFrames = 0;        // frames that ended in state 602
    bool barsUnderScreen = true;  // fightBarsDisplay while a continue or win screen showed
    bool darkUnderScreen = false; // the stage darkened then
};

// Plays whole matches from generated files and condenses what followed into an EndRun. The order
// is WriteAll, Start, then PlayToTheEnd. Tests that loop over rows share one temp folder and one
// set of global tables, so they finish the scene and reset the tables themselves before the next
// row.
class MatchEnd : public MatchFixture {
protected:
    void TearDown() override {
        // The base finishes a started scene first, while the system definition, music and controls
        // it may use are still there. The system definition and music are reset only here, as the
        // base fixture leaves them alone.
        MatchFixture::TearDown();
        ResetSystemDef();
        ResetMusic();
        ResetEngineControls();
    }

    // The match content, a system.def holding `sections` (with the storyboards the rows
    // name) and, unless `ending` is kNoEnding, Alpha's [Arcade] ending.storyboard
    // "end.def": four frames long, not there, or a file without scenes.
    void WriteAll(const std::string& sections, Ending ending, MatchContent content = MatchContent()) {
        // Comes first because it writes a plain a.def, which the block below replaces. With
        // kNoEnding the plain one stays, so an end.def left by an earlier row is not named by
        // anything.
        Write(content);
        if (ending != kNoEnding) {
            // Names the same files as the def from Write and adds only the [Arcade] section.
            dir_.Write("chars/a/a.def",
                       "[Info]\nname = \"Alpha\"\ndisplayname = \"Alpha\"\n[Files]\ncmd = c.cmd\ncns = c.cns\n"
                       "st = c.st\nstcommon = common.cns\nsprite = c.sff\nanim = c.air\n"
                       "[Arcade]\nending.storyboard = end.def\n");
            // An earlier row may have left its end.def in the shared folder; without the removal
            // kEndingMissing would find it.
            std::remove((dir_.Path() + "chars/a/end.def").c_str());
            if (ending == kEnding) dir_.Write("chars/a/end.def", StoryboardText(4));
            if (ending == kEndingWithoutScenes) dir_.Write("chars/a/end.def", "[SceneDef]\n");
        }
        dir_.Write("data/credits.def", StoryboardText(3));
        dir_.Write("data/over.def", StoryboardText(2));
        dir_.Write("data/system.sff", SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 5}}));
        dir_.Write("data/system.snd", WriteSoundArchive({{0, 0, WriteWav(WavSpec{}, Pcm16({1, 2}))}}));
        dir_.Write("data/font.fnt", SolidGlyphFont("ABC"));
        // The sections follow the [Files] entries, so each must begin with its own header or its
        // keys would fall under [Files].
        dir_.Write("data/system.def",
                   "[Info]\nname = \"Ends\"\n[Files]\nspr = system.sff\nsnd = system.snd\nfont1 = font.fnt\n"
                   "font2 = font.fnt\nselect = select.def\nfight = fight.def\n" +
                       sections);
        // Read as the menu reads it before a match (select.def again with it).
        ASSERT_NE(GetSystemDef(), nullptr);
    }

    static std::string Describe(const GameObject& object) {
        // Only the file name is kept, since the folder differs from run to run: a storyboard from
        // chars/a/end.def becomes "story:end.def".
        if (auto* board = dynamic_cast<const Storyboard*>(&object)) return "story:" + FileNamePart(board->path);
        if (dynamic_cast<const ContinueScreen*>(&object)) return "continue";
        if (dynamic_cast<const WinScreen*>(&object)) return "win";
        // An empty name marks the objects that PlayToTheEnd passes over, such as players and bars.
        return "";
    }

    EndRun PlayToTheEnd() {
        EndRun run;
        int last = -1;
        // Serials are kept instead of addresses, because a new object can get the memory of a
        // deleted one.
        std::set<uint64_t> seen;
        // The bound keeps a match that never ends from hanging the test; mode then stays 0 and the
        // comparison fails.
        for (int tick = 0; tick < 5000; ++tick) {
            // The result is tested before the state is read: once the frame reports the end,
            // State() gives the menu mode, which must not be taken for a round state.
            if (Frame() != 0) {
                run.mode = State();
                break;
            }
            const int state = State();
            // Ticks spent in one state add a single entry, so many ticks of 600 followed by 602
            // give "600 602". States before the match is over are skipped.
            if (state >= kRoundStateMatchOver && state != last) {
                run.states += (run.states.empty() ? "" : " ") + std::to_string(state);
                last = state;
            }
            if (state == kRoundStateClosingFade) ++run.closingFrames;
            for (const auto& object : scene_.Objects()) {
                const std::string name = Describe(*object);
                // The name is checked first, so only serials of storyboards and screens are
                // stored; a failed insert means the object was listed in an earlier tick.
                if (name.empty() || !seen.insert(object->GetSerial()).second) continue;
                run.shown += (run.shown.empty() ? "" : " ") + name;
            }
            // 452 is the state of the continue screen and 502 that of the win screen. Each tick
            // overwrites both values, so the last tick under a screen is the one reported.
            if (state == 452 || state == 502) {
                run.barsUnderScreen = GetEngineControls().fightBarsDisplay;
                run.darkUnderScreen = scene_.GetStage() && scene_.GetStage()->darken;
            }
        }
        return run;
    }
};

// The short pose time and the absent fade keep the run short; the state sequence does not depend
// on them being longer.
constexpr const char* kWinScreen = "[Win Screen]\nenabled = 1\npose.time = 3\nfadeout.time = 0\n";
// Names the three-frame storyboard that WriteAll puts into the data folder.
constexpr const char* kCredits = "[End Credits]\nenabled = 1\nstoryboard = credits.def\n";
constexpr const char* kContinue = "[Continue Screen]\nenabled = 1\nshow.time = 3\nfadeout.time = 0\n";
constexpr const char* kGameOver = "[Game Over Screen]\nenabled = 1\nstoryboard = over.def\n";

TEST_F(MatchEnd, SequencesByScreenPackAndGameType) {
    // An arcade win shows the ending if its file exists, even one without scenes, and then no win
    // screen; a missing file falls back to the win screen. Credits can follow either. A loss goes
    // through 451, then to the continue screen and the game over storyboard as far as they are
    // enabled: both give "451 452 450 600 602". Versus and watch ignore these sections and go from
    // 600 to 602, back to modes 2 and 9.
    const struct {
        const char* what;
        int gameType;
        bool side1Wins;
        Ending ending;
        std::string sections;
        const char* states;
        const char* shown;
        int mode;
    } rows[] = {
        {"won, nothing to show", kGameArcade, true, kNoEnding, "", "600 602", "", 12},
        {"won, ending", kGameArcade, true, kEnding, "", "400 600 602", "story:end.def", 12},
        {"won, ending and credits", kGameArcade, true, kEnding, kCredits, "400 500 600 602",
         "story:end.def story:credits.def", 12},
        {"won, the ending before the win screen", kGameArcade, true, kEnding, kWinScreen, "400 600 602",
         "story:end.def", 12},
        {"won, win screen", kGameArcade, true, kNoEnding, kWinScreen, "501 502 600 602", "win", 12},
        {"won, ending not found", kGameArcade, true, kEndingMissing, kWinScreen, "501 502 600 602", "win", 12},
        {"won, ending without scenes", kGameArcade, true, kEndingWithoutScenes, "", "400 600 602", "story:end.def",
         12},
        {"won, win screen and credits", kGameTeamArcade, true, kNoEnding, std::string(kWinScreen) + kCredits,
         "501 502 500 600 602", "win story:credits.def", 12},
        {"won, credits turned off", kGameArcade, true, kNoEnding,
         "[End Credits]\nenabled = 0\nstoryboard = credits.def\n", "600 602", "", 12},
        {"won, credits storyboard missing", kGameArcade, true, kNoEnding,
         "[End Credits]\nenabled = 1\nstoryboard = gone.def\n", "600 602", "", 12},
        {"lost, nothing to show", kGameArcade, false, kNoEnding, "", "451 600 602", "", 12},
        {"lost, continue screen", kGameArcade, false, kNoEnding, kContinue, "451 452 600 602", "continue", 12},
        {"lost, continue and game over", kGameArcade, false, kNoEnding, std::string(kContinue) + kGameOver,
         "451 452 450 600 602", "continue story:over.def", 12},
        {"lost, game over", kGameTeamArcade, false, kNoEnding, kGameOver, "451 450 600 602", "story:over.def", 12},
        {"lost, continue turned off", kGameArcade, false, kNoEnding,
         "[Continue Screen]\nenabled = 0\n", "451 600 602", "", 12},
        {"versus", kGameVersus, true, kEnding, std::string(kWinScreen) + kCredits + kContinue, "600 602", "", 2},
        {"watch", kGameWatch, false, kNoEnding, kContinue, "600 602", "", 9},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WriteAll(row.sections, row.ending);
        Start(row.gameType);
        // Weakens the side that is to lose: the characters are written with 1000 life, so 500 is
        // less than the other side has when the clock runs out.
        P(row.side1Wins ? 1 : 0)->life = 500;  // time over decides
        const EndRun run = PlayToTheEnd();
        EXPECT_EQ(run.states, row.states);
        EXPECT_EQ(run.shown, row.shown);
        EXPECT_EQ(run.mode, row.mode);
        // One more than the 60 ticks, as the count takes in every frame that finished in state 602
        // without ending the scene.
        EXPECT_EQ(run.closingFrames, 61) << "the closing fade of 60 ticks";
        // A plain text search is enough, because none of the storyboard names used here contains
        // "continue" or "win".
        if (run.shown.find("continue") != std::string::npos || run.shown.find("win") != std::string::npos) {
            EXPECT_FALSE(run.barsUnderScreen) << "the bars are hidden under the screens";
            EXPECT_TRUE(run.darkUnderScreen) << "and the stage is darkened";
        }
        EXPECT_TRUE(GetEngineControls().fightBarsDisplay) << "the bars are back after the match";
        scene_.Finish();
        // Tells TearDown that the scene is already finished; Start sets the flag again for the
        // next row.
        started_ = false;
        // Drops the definition that was read, so that the next WriteAll reads the new row's
        // system.def.
        ResetSystemDef();
        ResetSelection();
        ResetEngineControls();
    }
}

TEST_F(MatchEnd, ADemoEndsWithAFadeOfThreeTimesTheLength) {
    MatchContent content;
    // A long clock, so that the demo's own fight.endtime ends the match and not a time over.
    content.time = 99;
    WriteAll("[Demo Mode]\nfight.endtime = 5\n", kNoEnding, content);
    Start(kGameDemo);
    const EndRun run = PlayToTheEnd();
    // The demo passes through 601 where the other game types have 600.
    EXPECT_EQ(run.states, "601 602");
    // Three times 60 ticks plus the one extra frame also seen in the 61 of a normal closing fade.
    EXPECT_EQ(run.closingFrames, 181);
    EXPECT_EQ(run.mode, 12);
}

class MatchEndPoses : public MatchEnd {
protected:
    // Plays until the continue (lost) or win screen has just been put up.
    void PlayUntilScreen(int state) {
        // The state is tested before each frame, so the loop stops after the first tick that ends
        // in it, before the screen's short show or pose time runs out. The limit of 2000 makes a
        // state that is never reached fail in the ASSERT below.
        for (int tick = 0; tick < 2000 && State() != state; ++tick) Frame();
        ASSERT_EQ(State(), state);
    }
};

TEST_F(MatchEndPoses, TheDefeatedStandCentredOnTheCameraUnderTheContinueScreen) {
    // Neighbours stand 26 apart around the camera: two members at -13 and 13, three at -26, 0 and
    // 26. A single player takes action 5300 and Simul members 5500, even where 5300 exists too;
    // without either, action 0 is expected.
    const struct {
        const char* what;
        int members;  // side 1's Simul members, all defeated
        const char* animations;
        std::vector<float> offsets;  // from the camera x, in table order of side 1
        int action;
    } rows[] = {
        {"one defeated player", 1, "[Begin Action 0]\n9000,0, 0,0, -1\n[Begin Action 5300]\n9000,0, 0,0, -1\n", {0.0f},
         5300},
        {"two Simul members", 2,
         "[Begin Action 0]\n9000,0, 0,0, -1\n[Begin Action 5300]\n9000,0, 0,0, -1\n"
         "[Begin Action 5500]\n9000,0, 0,0, -1\n",
         {-13.0f, 13.0f}, 5500},
        {"three Simul members", 3, "[Begin Action 0]\n9000,0, 0,0, -1\n", {-26.0f, 0.0f, 26.0f}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MatchContent content;
        content.animations = row.animations;
        // A stage script (kind 1, side 1, id -128) is no side player: never counted or posed.
        content.stageFiles = {{"stages/s.def", "[BGdef]\nspr = s.sff\n[Script]\nStageScript = chars/b/b.def\n"}};
        WriteAll(kContinue, kNoEnding, content);
        GetTeamSetup(1) = {row.members > 1 ? kTeamSimul : kTeamSingle, row.members, 0};
        // Slot 0 is already filled by Write. The others alternate between the two characters, so
        // three members are 0, 1, 0. Three members use slots 0 to 2 and stay clear of slot 4,
        // which belongs to side 2.
        for (int m = 1; m < row.members; ++m) GetSelection().selectedCharacter[m] = m % 2;
        Start(kGameArcade);
        std::vector<Character*> side1, side2;
        for (int entry = 0; entry < 16; ++entry) {
            // Empty entries are skipped. The table order is kept, which the offsets rely on.
            if (Character* c = P(entry)) (c->teamSide == 1 ? side1 : side2).push_back(c);
        }
        // Also guards the loop below, which indexes the row's offsets by member.
        ASSERT_EQ(side1.size(), static_cast<size_t>(row.members));
        // Every member is lowered, so that no healthy partner can keep side 1 ahead of the 1000
        // life on side 2.
        for (Character* c : side1) c->life = 10;  // side 2 wins on time over
        PlayUntilScreen(452);
        for (size_t k = 0; k < side1.size(); ++k) {
            EXPECT_FLOAT_EQ(side1[k]->pos.x, GetCamera().x + row.offsets[k]) << "member " << k;
            EXPECT_EQ(side1[k]->pos.y, 0.0f);
            // The screen's pose leaves 1 life, not the 10 set above.
            EXPECT_EQ(side1[k]->life, 1);
            EXPECT_EQ(side1[k]->ctrl, 0);
            EXPECT_EQ(side1[k]->GetAnimPlayer()->ActionNumber(), row.action);
        }
        EXPECT_EQ(side2[0]->pos.y, 4096.0f) << "the winner is out of view";
        // Physics N applies neither gravity nor friction, so the player stays where it was put.
        EXPECT_EQ(side2[0]->physics, 'N');
        EXPECT_EQ(side2[0]->ctrl, 0);
        scene_.Finish();
        started_ = false;
        ResetSystemDef();
        ResetSelection();
    }
}

TEST_F(MatchEndPoses, TheWinnerShowsItsVictoryActionUnderTheWinScreen) {
    // Action 180 is shown if the character has it. The second row has only an unrelated action 5
    // beside 0, and the winner is expected in 0.
    const struct {
        const char* animations;
        int action;
    } rows[] = {
        {"[Begin Action 0]\n9000,0, 0,0, -1\n[Begin Action 180]\n9000,0, 0,0, -1\n", 180},
        {"[Begin Action 0]\n9000,0, 0,0, -1\n[Begin Action 5]\n9000,0, 0,0, -1\n", 0},
    };
    for (const auto& row : rows) {
        MatchContent content;
        content.animations = row.animations;
        WriteAll(kWinScreen, kNoEnding, content);
        Start(kGameArcade);
        Character* winner = P(0);
        Character* loser = P(1);
        // Half of the written 1000 life, so side 1 wins when the time is over.
        loser->life = 500;
        PlayUntilScreen(502);
        EXPECT_FLOAT_EQ(winner->pos.x, GetCamera().x) << "a single winner stands at the camera x";
        EXPECT_EQ(winner->life, 1);
        EXPECT_EQ(winner->GetAnimPlayer()->ActionNumber(), row.action);
        EXPECT_EQ(loser->pos.y, 4096.0f);
        EXPECT_EQ(loser->physics, 'N');
        scene_.Finish();
        started_ = false;
        ResetSystemDef();
        ResetSelection();
    }
}

}  // namespace
