// The select flows of every game type: scripted inputs of both players to the selection
// tables and the menu mode that follows; cancels; the stage owner; cursor hand-over.
#include "tests/match/menu/SelectScreenFixture.h"

namespace {

constexpr uint32_t U = kInputUp, D = kInputDown, L = kInputLeft, R = kInputRight, A = kInputA, B = kInputB,
                   Esc = kInputEscape;

struct Team {
    int mode, members, next;
};

struct FlowCase {
    const char* name;
    int gameType;
    std::vector<Keys> script;
    int result;
    std::vector<int> characters;  // slots 0 to 7
    int stage;                    // the stage before the flow is 7
    Team side1, side2;            // before the flow: {Turns, 3, 1} and {Turns, 4, 2}
};

TEST_F(SelectScreenTest, EachFlowFillsTheSelectionTables) {
    const FlowCase cases[] = {
        {"arcade", kGameArcade, {{R}, {A}}, kMenuVersusScreen, {1, -1, -1, -1, 1, -1, -1, -1}, -1, {0, 1, 0}, {0, 1, 0}},
        {"arcade with an intro", kGameArcade, {{D}, {A}}, kMenuArcadeIntro, {3, -1, -1, -1, 3, -1, -1, -1}, -1,
         {0, 1, 0}, {0, 1, 0}},
        // Side 1 finishes first and owns the stage; side 2's later presses change nothing.
        {"versus", kGameVersus, {{A}, {0, A}, {0, R}, {R}, {A}}, kMenuVersusScreen, {0, -1, -1, -1, 1, -1, -1, -1}, 0,
         {0, 1, 0}, {0, 1, 0}},
        // Turns of three: slots 0 to 2 hold the choices, slot 3 none; side 2 mirrors member 1.
        {"team arcade", kGameTeamArcade, {{D}, {R}, {A}, {A}, {R}, {A}, {D}, {L}, {A}, {A}}, kMenuVersusScreen,
         {0, 1, 0, -1, 0, 0, 0, 0}, -1, {2, 3, 0}, {1, 2, 0}},
        {"team versus", kGameTeamVersus, {{U, A}, {A}, {A}, {L, A}, {0, L}, {A, A}}, kMenuVersusScreen,
         {0, -1, -1, -1, 1, 0, -1, -1}, 1, {0, 1, 0}, {1, 2, 0}},
        // The stage is left as it was.
        {"team cooperative", kGameTeamCoop, {{A}, {R}, {A}, {U}, {A}}, kMenuVersusScreen, {0, 1, -1, -1, 0, 0, 0, 0},
         7, {1, 2, 0}, {0, 1, 0}},
        // Only what the cursor wrote: neither team set-up nor side 2 changes.
        {"survival", kGameSurvival, {{A}, {A}, {R}, {A}, {A}, {R}, {A}}, kMenuVersusScreen,
         {0, 1, -1, -1, -1, -1, -1, -1}, 0, {2, 3, 1}, {2, 4, 2}},
        // Side 2's menu offers Single and Simul only: down from Simul stays.
        {"survival cooperative", kGameSurvivalCoop, {{A}, {R}, {A}, {D}, {A}, {A}}, kMenuVersusScreen,
         {0, 1, -1, -1, 0, 0, 0, 0}, -1, {1, 2, 0}, {1, 2, 0}},
        {"training", kGameTraining, {{A}, {A}, {R}, {R}, {A}}, kMenuVersusScreen, {0, -1, -1, -1, 1, -1, -1, -1}, 1,
         {0, 1, 0}, {0, 1, 0}},
        {"watch", kGameWatch, {{U}, {A}, {A}, {A}, {A}, {L}, {A}, {A}}, kMenuVersusScreen,
         {0, -1, -1, -1, 1, 0, -1, -1}, -1, {0, 1, 0}, {1, 2, 0}},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSelection();
        GetSelection().selectedStage = 7;
        GetTeamSetup(1) = TeamSetup{kTeamTurns, 3, 1};
        GetTeamSetup(2) = TeamSetup{kTeamTurns, 4, 2};
        Load(c.gameType);
        EXPECT_EQ(Script(c.script), c.result);
        EXPECT_EQ(Characters(), c.characters);
        EXPECT_EQ(GetSelection().selectedStage, c.stage);
        const Team teams[2] = {c.side1, c.side2};
        for (int side = 1; side <= 2; ++side) {
            SCOPED_TRACE(side);
            EXPECT_EQ(GetTeamSetup(side).mode, teams[side - 1].mode);
            EXPECT_EQ(GetTeamSetup(side).memberCount, teams[side - 1].members);
            EXPECT_EQ(GetTeamSetup(side).nextMember, teams[side - 1].next);
        }
    }
}

TEST_F(SelectScreenTest, EscapeInTheFirstStepOfEveryFlowGoesBackToTheTitle) {
    for (int gameType = kGameArcade; gameType <= kGameNetwork; ++gameType) {
        SCOPED_TRACE(gameType);
        Load(gameType);
        EXPECT_EQ(Tap({Esc}), kMenuTitle);
    }
    // Side 2 cancels a versus selection too, while side 1 goes on choosing that frame.
    Load(kGameVersus);
    EXPECT_EQ(Frame({A, Esc}), kMenuTitle);
    EXPECT_TRUE(screen_->SlotChosen(0));
}

TEST_F(SelectScreenTest, TheSeedComesFromTheStandardGeneratorWhenTheSelectionEnds) {
    Load(kGameArcade);
    EXPECT_EQ(Frame(), 0);
    const int seed = counter_;  // the next draw
    EXPECT_EQ(Frame({A}), kMenuVersusScreen);
    const int drawn = GameRandom();
    SeedGameRandom(seed + 1);  // one draw stirs the generator before the flow runs
    EXPECT_EQ(drawn, GameRandom());
}

TEST_F(SelectScreenTest, AMemberHandsTheCursorOnOnlyWhileMembersRemain) {
    Load(kGameTeamVersus);
    // Side 1: Turns of four; side 2 stays in its menu, its cursor on its start cell.
    EXPECT_EQ(Script({{D}, {R}, {R}, {A}}), 0);
    EXPECT_EQ(screen_->MemberCount(0), 4);
    EXPECT_EQ(Script({{A}, {A}, {R}, {A}}), 0);
    EXPECT_EQ(screen_->CursorCell(3), 1);  // handed on from member 3
    EXPECT_EQ(Script({{L}, {A}}), 0);
    EXPECT_EQ(screen_->MembersChosen(0), 4);
    EXPECT_EQ(screen_->CursorCell(4), 1);  // side 2's first cursor did not move
    EXPECT_EQ(Characters(), (std::vector<int>{0, 0, 1, 0, -1, -1, -1, -1}));
    EXPECT_EQ(screen_->StageOwner(), SelectScreen::kOwnerSide1);
    // Side 2 also brings four; its last choice hands nothing on past slot 7.
    EXPECT_EQ(Script({{0, D}, {0, L}, {0, L}, {0, A}, {0, A}, {0, A}, {0, A}, {0, A}}), 0);
    EXPECT_EQ(screen_->MembersChosen(1), 4);
    EXPECT_EQ(Characters(), (std::vector<int>{0, 0, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(screen_->StageOwner(), SelectScreen::kOwnerSide1);
    EXPECT_EQ(Tap({A}), kMenuVersusScreen);
}

TEST_F(SelectScreenTest, TheDemoCursorChoosesByItselfAndAnyInputEndsIt) {
    Load(kGameVersus, "", "", kDefaultSelectDef, true);
    int result = 0, frames = 0;
    for (; frames < 2000 && result == 0; ++frames) result = Frame();
    EXPECT_EQ(result, kMenuVersusScreen);
    EXPECT_EQ(GetSelection().selectedStage, -1);
    for (int slot : {0, 4}) EXPECT_TRUE(GetSelectDef().IsCharacterEntry(GetSelectedCharacter(slot))) << slot;
    EXPECT_GE(GetSelectedPalette(0), 1);
    EXPECT_LE(GetSelectedPalette(0), 12);

    Load(kGameVersus, "", "", kDefaultSelectDef, true);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame({kInputStart}), kMenuTitle);
    // A grid without characters goes back at once.
    Load(kGameVersus, "", "", "[Characters]\nrandomselect\nmissing\n", true);
    EXPECT_EQ(Frame(), kMenuTitle);
}

// A widget whose tree node the pack lacks does nothing, yet escape (on a demo screen any
// key of player 1) still leaves, with the cancel sound: such a pack never traps the player.
TEST_F(SelectScreenTest, AWidgetWithoutItsNodeStillLetsThePlayerLeave) {
    const struct {
        const char* name;
        int gameType;
        const char* selectInfo;  // every node but the missing one
        std::vector<Keys> reach;  // keys that bring the flow to the inert widget
        bool demo;
        uint32_t leave;
    } cases[] = {
        {"arcade without p1", kGameArcade, "p2.cursor.move.snd = 0, 0\n", {}, false, Esc},
        {"team arcade without p1.teammenu", kGameTeamArcade, "p1.cursor.move.snd = 0, 0\n", {}, false, Esc},
        {"survival without p2.teammenu", kGameSurvival,
         "p1.cursor.move.snd = 0, 0\np1.teammenu.move.snd = 0, 0\n", {{U}, {A}, {A}}, false, Esc},
        {"training without p2", kGameTraining, "p1.cursor.move.snd = 0, 0\n", {{A}}, false, Esc},
        // Side 1 chooses by itself and picks the stage; only side 2's inert cursor is left.
        {"demo versus without p2", kGameVersus, "p1.cursor.move.snd = 0, 0\n", {}, true, kInputStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen_.reset();
        input_[0] = input_[1] = 0;
        GetInputManager().Poll();
        ResetSystemDef();
        pack_.Write("data/select.def", kDefaultSelectDef);
        pack_.WriteSystemDef(std::string("[Select Info]\ncancel.snd = 1, 0\n") + c.selectInfo);
        SetGameType(c.gameType);
        screen_ = std::make_unique<SelectScreen>();
        ASSERT_NE(GetSystemDef(), nullptr);
        screen_->Load(*GetSystemDef(), nullptr, c.demo);
        EXPECT_EQ(Script(c.reach), 0);
        for (int frame = 0; c.demo && frame < 400; ++frame) EXPECT_EQ(Frame(), 0);
        const int state = screen_->State();
        EXPECT_EQ(Tap({0, Esc}), 0) << "player 2's escape is not the inert widget's";
        EXPECT_EQ(screen_->State(), state);
        pack_.mixer.plays.clear();
        EXPECT_EQ(Tap({c.leave}), kMenuTitle);
        if (!c.demo) {
            ASSERT_EQ(pack_.mixer.plays.size(), 1u);
            EXPECT_EQ(pack_.mixer.plays[0].wav, ScreenPackFolder::SoundWav(1, 0));
        }
    }
}

// The demo's own timing: the shared countdown starts at r % 60 * 3 + 180 and drains once
// per cursor that calls it; a cursor that finds it negative restarts it at r % 30 + 60 and
// chooses its cell in palette r % 12 + 1; every fourth frame a cursor jumps to character
// cell (r >> 1) modulo their number. With r always 9: both cursors on bo (cell 1), side 1
// choosing at frame 104 and side 2, alone draining, at frame 174.
int Nine() { return 9; }

TEST_F(SelectScreenTest, TheDemoCursorKeepsItsCountdownAndJumps) {
    SetStandardRandomSource(&Nine);
    Load(kGameVersus, "", "", kDefaultSelectDef, true);
    int side1Chosen = -1, result = 0, frame = 0;
    for (; frame < 400 && result == 0; ++frame) {
        result = Frame();
        if (side1Chosen < 0 && screen_->SlotChosen(0)) side1Chosen = frame;
        if (frame == 0) {
            EXPECT_EQ(screen_->CursorCell(0), 1) << "jumps on frame 0";
        }
    }
    EXPECT_EQ(side1Chosen, 104);
    EXPECT_EQ(frame - 1, 174);
    EXPECT_EQ(result, kMenuVersusScreen);
    EXPECT_EQ(Characters(), (std::vector<int>{1, -1, -1, -1, 1, -1, -1, -1}));
    EXPECT_EQ(GetSelectedPalette(0), 10);
    EXPECT_EQ(GetSelectedPalette(4), 10);
    EXPECT_EQ(screen_->StageOwner(), SelectScreen::kOwnerChosen);
    EXPECT_EQ(GetSelection().selectedStage, -1);
}

}  // namespace
