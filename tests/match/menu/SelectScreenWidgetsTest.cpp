// The select screen's widgets and timing: palettes by button, the grid cursor over empty
// cells, the random cell, the stage choice and its label, the team menu, the grid size
// bounds, the fades, the music and the grid drawing.
#include "engine/platform/render/Renderer.h"
#include "tests/match/menu/SelectScreenFixture.h"

#include <algorithm>

namespace {

constexpr uint32_t U = kInputUp, D = kInputDown, L = kInputLeft, R = kInputRight, A = kInputA, B = kInputB,
                   C = kInputC, X = kInputX, Y = kInputY, Z = kInputZ;

int MovePlays(const RecordingMixer& mixer) {
    return static_cast<int>(std::count_if(mixer.plays.begin(), mixer.plays.end(), [](const auto& play) {
        return play.wav == ScreenPackFolder::SoundWav(0, 0);
    }));
}

TEST_F(SelectScreenTest, TheButtonChoosesThePalette) {
    const struct {
        uint32_t keys;
        int palette;
    } rows[] = {
        {A, 1}, {B, 2}, {C, 3}, {X, 4}, {Y, 5}, {Z, 6},
        {A | Z, 6}, {A | B, 2},  // the later button of the list wins
        {Z | kInputStart, 12}, {Z | kInputCapture, 12}, {A | kInputStart, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        Load(kGameArcade);
        EXPECT_EQ(Tap({row.keys}), kMenuVersusScreen);
        EXPECT_EQ(GetSelectedPalette(0), row.palette);
    }
}

TEST_F(SelectScreenTest, TheCursorSkipsOrStopsOnEmptyCells) {
    // One row: ava, empty (a character that fails to load), bo, empty.
    const char* grid = "[Characters]\nava\nmissing\nbo\n";
    const struct {
        int wrapping, moveOverEmpty, start;
        uint32_t key;
        int cell;
    } rows[] = {
        {1, 0, 2, R, 0},  // skips the empty last cell and wraps to the first filled one
        {0, 0, 2, R, 2},  // nothing filled further right: stays
        {0, 1, 2, R, 3},  // may stop on the empty cell
        {1, 1, 3, R, 0},
        {1, 0, 0, L, 2},
        {0, 0, 0, R, 2},  // jumps the empty cell between
        {0, 0, 0, L, 0},
        {1, 0, 0, U, 0},  // one row: up and down go nowhere
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.wrapping << row.moveOverEmpty << row.start << " " << row.key);
        pack_.mixer.plays.clear();
        Load(kGameArcade,
             "rows = 1\ncolumns = 4\nwrapping = " + std::to_string(row.wrapping) +
                 "\nmoveoveremptyboxes = " + std::to_string(row.moveOverEmpty) +
                 "\np1.cursor.startcell = 0, " + std::to_string(row.start) + "\n",
             "", grid);
        EXPECT_EQ(Tap({row.key}), 0);
        EXPECT_EQ(screen_->CursorCell(0), row.cell);
        EXPECT_EQ(MovePlays(pack_.mixer), row.cell != row.start ? 1 : 0);
    }
}

TEST_F(SelectScreenTest, TheRandomCellSwitchesOnItsTimeAndTheGameGeneratorChooses) {
    Load(kGameArcade, "p1.cursor.startcell = 0, 2\n", "[Select Info]\ncell.random.switchtime = 3\n");
    int changes = 0;
    const Character* shown = screen_->Cell(2).character;
    for (int frame = 0; frame < 9; ++frame) {
        Frame();
        const int resolved = screen_->ResolvedEntry(0);
        if (screen_->Cell(2).character != shown) {
            ++changes;
            EXPECT_EQ(frame % 3, 0) << frame;
        }
        shown = screen_->Cell(2).character;
        ASSERT_TRUE(resolved == 0 || resolved == 1 || resolved == 3) << resolved;
        EXPECT_EQ(screen_->Cell(resolved).character, shown);
    }
    EXPECT_EQ(changes, 3);
    // Frame 10 is no switch frame: the press draws with GameRandom among cells 0, 1 and 3.
    EXPECT_EQ(Frame(), 0);
    const int cells[] = {0, 1, 3};
    int seed = 1, expected = -1;
    for (; seed < 100; ++seed) {
        SeedGameRandom(seed);
        expected = cells[GameRandom() % 3];
        if (expected != screen_->ResolvedEntry(0)) break;  // one the cell does not show
    }
    SeedGameRandom(seed);
    EXPECT_EQ(Frame({A}), kMenuVersusScreen);
    EXPECT_EQ(GetSelectedCharacter(0), expected);
    EXPECT_EQ(GetSelectedCharacter(4), expected);

    // Versus: side 2 on the random cell gets the entry the draw resolved.
    Load(kGameVersus, "p2.cursor.startcell = 0, 2\n");
    SeedGameRandom(5);
    const int drawn = cells[GameRandom() % 3];
    SeedGameRandom(5);
    EXPECT_EQ(Tap({0, A}), 0);
    EXPECT_EQ(GetSelectedCharacter(4), drawn);
    EXPECT_EQ(screen_->ResolvedEntry(4), drawn);
}

TEST_F(SelectScreenTest, TheStageChoiceWrapsThroughRandom) {
    Load(kGameTraining);
    auto stage = [this](uint32_t keys) {
        input_[0] = keys;
        GetInputManager().Poll();
        const int result = screen_->UpdateStageSelect(0);
        input_[0] = 0;
        GetInputManager().Poll();
        return result;
    };
    EXPECT_EQ(screen_->StageLabelText(), "Stage: Random");
    const struct {
        uint32_t key;
        int index;
        const char* label;
    } steps[] = {
        {L, 1, "Stage 2: stages/two.def"}, {L, 0, "Stage 1: Dock"}, {L, -1, "Stage: Random"},
        {R, 0, "Stage 1: Dock"},           {R, 1, "Stage 2: stages/two.def"}, {R, -1, "Stage: Random"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(stage(step.key), 0);
        EXPECT_EQ(screen_->StageIndex(), step.index);
        EXPECT_EQ(screen_->StageLabelText(), step.label);
    }
    EXPECT_EQ(stage(R), 0);
    EXPECT_EQ(stage(A), 2);
    EXPECT_TRUE(screen_->StageDone());
    EXPECT_EQ(stage(R), 0);  // done: no more changes
    EXPECT_EQ(screen_->StageIndex(), 0);
    EXPECT_EQ(stage(kInputEscape), 1);
    // Without stages both directions stay on Random.
    Load(kGameTraining, "", "", "[Characters]\nava\n");
    EXPECT_EQ(stage(L), 0);
    EXPECT_EQ(stage(R), 0);
    EXPECT_EQ(screen_->StageIndex(), -1);
}

TEST_F(SelectScreenTest, TheTeamMenuItemsAndCounts) {
    const struct {
        const char* name;
        int gameType, wrapping, side;
        std::vector<uint32_t> keys;
        int item, simul, turns;
    } rows[] = {
        {"side 1 counts", kGameTeamVersus, 0, 0, {R, R, R, L}, 1, 3, 2},
        {"turns capped at 4", kGameTeamVersus, 0, 0, {D, R, R, R, D}, 2, 2, 4},
        {"stops at the top", kGameTeamVersus, 0, 0, {U, U}, 0, 2, 2},
        {"wraps", kGameTeamVersus, 1, 0, {U, U}, 2, 2, 2},
        {"side 2 lowers with right", kGameTeamVersus, 0, 1, {R, L, L}, 1, 4, 2},
        {"survival side 2 has two items", kGameSurvival, 0, 1, {D, D}, 1, 2, 2},
        {"and wraps over two", kGameSurvival, 1, 1, {D}, 0, 2, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.gameType, "teammenu.move.wrapping = " + std::to_string(row.wrapping) + "\n");
        for (uint32_t key : row.keys) {
            input_[row.side] = key;
            GetInputManager().Poll();
            EXPECT_EQ(screen_->UpdateTeamMenu(row.side, row.side, row.side), 0);
            input_[row.side] = 0;
            GetInputManager().Poll();
        }
        EXPECT_EQ(screen_->TeamItem(row.side), row.item);
        input_[row.side] = B;
        GetInputManager().Poll();
        EXPECT_EQ(screen_->UpdateTeamMenu(row.side, row.side, row.side), 2);
        EXPECT_EQ(screen_->TeamItem(row.side), row.item);
    }
}

TEST_F(SelectScreenTest, GridSizesAreHeldTo1Through256) {
    const struct {
        const char* size;
        int rows, columns;
    } cases[] = {
        {"rows = 0\ncolumns = 5\n", 1, 5},
        {"rows = -3\ncolumns = 2\n", 1, 2},
        {"rows = 100000\ncolumns = 0\n", 256, 1},
        {"rows = 3\ncolumns = 999999999\n", 3, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // A random cell under the cursor with a switch time of 0 must not trap.
        Load(kGameArcade, std::string(c.size) + "p1.cursor.startcell = 0, 2\n", "[Select Info]\ncell.random.switchtime = 0\n");
        EXPECT_EQ(screen_->Rows(), c.rows);
        EXPECT_EQ(screen_->Columns(), c.columns);
        EXPECT_EQ(Tap({R}), 0);
        EXPECT_EQ(Tap({D}), 0);
    }
}

TEST_F(SelectScreenTest, FadesHoldTheResultBack) {
    Load(kGameArcade, "fadein.time = 5\nfadeout.time = 20\n");
    for (int frame = 0; frame < 6; ++frame) EXPECT_EQ(Frame({A}), 0) << frame;  // the fade-in takes no input
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame({A}), 0);  // chosen: the fade-out starts
    int updates = 1;
    int result = 0;
    for (; updates < 100 && result == 0; ++updates) result = Frame();
    EXPECT_EQ(result, kMenuVersusScreen);
    EXPECT_EQ(updates - 1, 21);  // the result reaches the menu 21 updates after the choice
}

TEST_F(SelectScreenTest, TheMusicLoopsUnlessTheSecondLoopValueIsZero) {
    pack_.Write("data/select.ogg", "music");
    const struct {
        const char* loop;
        const char* call;
    } rows[] = {
        {"", "play -1"},
        {"select.bgm.loop = 0\n", "play -1"},  // a single value leaves the second at its default
        {"select.bgm.loop = 1, 0\n", "play 1"},
        {"select.bgm.loop = 0, 1\n", "play -1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.loop);
        pack_.mixer.musicCalls.clear();
        Load(kGameArcade, "", std::string("[Music]\nselect.bgm = select.ogg\n") + row.loop);
        ASSERT_FALSE(pack_.mixer.musicCalls.empty());
        EXPECT_EQ(pack_.mixer.musicCalls.back(), row.call);
        screen_.reset();
        EXPECT_EQ(pack_.mixer.musicCalls.back(), "halt");  // stopped at once when the screen goes
    }
}

TEST_F(SelectScreenTest, TheGridDrawsVisibleCellsAndThePortrait) {
    ScreenFixture target(320, 240);
    ASSERT_TRUE(target.ok());
    // Cell sprite 0,0 is 4x2. Cell 4 holds a character that failed to load: empty and
    // hidden; cell 5 lies past the entries: empty but drawn.
    Load(kGameArcade, "", "[Select Info]\npos = 10, 20\ncell.size = 10, 10\np1.face.offset = 300, 200\n",
         "[Characters]\nava\nbo\nrandomselect\ncy\nmissing\n");
    Frame();
    ResetRenderer();
    screen_->Draw(nullptr, 2);
    EXPECT_EQ(target.Row(20, 10, 13), "####");
    EXPECT_EQ(target.Row(20, 30, 33), "####");  // the random cell
    EXPECT_EQ(target.Row(30, 10, 13), "####");
    EXPECT_EQ(target.Row(30, 20, 23), "....");
    EXPECT_EQ(target.Row(30, 30, 33), "####");
    EXPECT_EQ(target.Row(200, 300, 303), "####");  // ava's big portrait, 4x4
}

TEST_F(SelectScreenTest, EveryFlowDrawsEachOfItsStates) {
    ScreenFixture target(320, 240);
    ASSERT_TRUE(target.ok());
    for (int gameType = kGameArcade; gameType <= kGameNetwork; ++gameType) {
        SCOPED_TRACE(gameType);
        Load(gameType, "p1.teammenu.item.font = 1\np1.name.font = 1\nstage.active.font = 1\n",
             "[Select Info]\np1.cursor.done.spr = 1, 0\np1.teammenu.value.icon.spr = 1, 0\n");
        for (int step = 0; step < 8 && screen_->State() != kSelNetStage; ++step) {
            screen_->Draw(nullptr, 2);
            if (Tap({A, A}) != 0) break;
        }
        screen_->Draw(nullptr, 2);
    }
}

}  // namespace
