// The select definition: character paths, random and failed cells, stage lines and
// names, random picks; and the selection tables.
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/StandardRandom.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how the text of a select definition becomes character entries, stage lists and random
// picks, and how the selection tables treat slots out of range. The fixture tests write a file in
// a temporary folder and load it into the one shared SelectDef. That object, the base directory
// and the random source outlive a test, so TearDown sets them back.
TEST(SelectDef, CharacterPathsFromTheirNames) {
    // A bare name serves as folder and file, while a name with a separator only gains ".def". A
    // backslash counts as a separator but is kept as written. A name that already has an extension
    // goes straight under chars/, and a trailing blank is kept in both places.
    const struct {
        const char* name;
        const char* path;
    } rows[] = {
        {"foo", "chars/foo/foo.def"},       {"foo/foo.def", "chars/foo/foo.def"},
        {"foo/other", "chars/foo/other.def"}, {"foo\\other", "chars/foo\\other.def"},
        {"foo.def", "chars/foo.def"},       {"foo.zip", "chars/foo.zip"},
        {"foo ", "chars/foo /foo .def"},
    };
    for (const auto& row : rows) EXPECT_EQ(SelectCharacterPath(row.name), row.path) << row.name;
}

class SelectDefFile : public ::testing::Test {
protected:
    void SetUp() override {
        SetBaseDirectory(BackslashSeparated(dir_.Path()) + "quellmoth");
        // One character that loads: its definition, portraits and a compiled script
        // image are all the select screens need (a missing image loads as empty).
        dir_.Write("chars/kite/kite.def",
                   "[Files]\nsprite = kite.sff\n[Arcade]\nending.storyboard = end.def\n");
        dir_.Write("chars/kite/kite.sff", SolidSpriteArchive({{9000, 0, 2, 2, 0, 0, 1}}));
        // One stage has a name and the other has none, so both ways of filling stageNames are
        // covered.
        dir_.Write("stages/named.def", "[Info]\nname = \"Harbour\"\n");
        dir_.Write("stages/plain.def", "[Camera]\nstartx = 0\n");
    }
    void TearDown() override {
        ResetSelectDef();
        ResetBaseDirectory();
        // Without this, later tests in the same program would go on drawing from a source set
        // here.
        SetStandardRandomSource(nullptr);
    }
    // Each call returns the same shared object, and a new load replaces the entries of the last
    // one, so a reference kept from an earlier call shows the newer file.
    SelectDef& Load(const std::string& text) {
        dir_.Write("data/select.def", text);
        GetSelectDef().LoadFile(dir_.Path() + "data/select.def");
        return GetSelectDef();
    }
    TempDir dir_;
};

TEST_F(SelectDefFile, EntriesInFileOrderWithTheirKinds) {
    SelectDef& def = Load(
        "; the grid\n"
        "[characters]\n"
        "  kite, stages/named.def, music=x\n"
        "randomselect\n"
        "RandomSelect\n"
        "missing\n"
        "kite ,\n"
        "\t\n"
        "[ExtraStages]\n"
        "stages/named.def   ; the harbour\n"
        "\tstages/plain.def extra words\n"
        "stages/none.def\n"
        "[Options]\n"
        "arcade.maxmatches = 6\n");
    // Six lines follow the section header but only five count, as the line holding just a tab
    // makes no entry. The header is found in lower case too.
    ASSERT_EQ(def.characterEntries.size(), 5u);
    const SelectEntry& kite = def.characterEntries[0];
    EXPECT_EQ(kite.kind, kSelectEntryCharacter);
    EXPECT_EQ(kite.path, "chars/kite/kite.def");
    ASSERT_NE(kite.character, nullptr);
    EXPECT_TRUE(kite.hasEndingStoryboard);
    EXPECT_EQ(kite.endingStoryboard, "end.def");
    EXPECT_NE(kite.character->sprites, nullptr) << "its portraits";
    EXPECT_EQ(def.characterEntries[1].kind, kSelectEntryRandom);
    EXPECT_EQ(def.characterEntries[1].path, "randomselect");
    EXPECT_EQ(def.characterEntries[2].kind, kSelectEntryFailed) << "case counts: a character name";
    EXPECT_EQ(def.characterEntries[2].path, "chars/RandomSelect/RandomSelect.def");
    EXPECT_EQ(def.characterEntries[3].kind, kSelectEntryFailed);
    // A failed entry keeps its place in the grid and its path, but has neither name nor character.
    EXPECT_TRUE(def.characterEntries[3].name.empty());
    EXPECT_EQ(def.characterEntries[3].character, nullptr);
    EXPECT_EQ(def.characterEntries[4].path, "chars/kite /kite .def") << "blanks before the comma stay";
    EXPECT_TRUE(def.IsCharacterEntry(0));
    EXPECT_FALSE(def.IsCharacterEntry(1));
    // With five entries the last valid index is 4, so 5 is the first one past the end.
    EXPECT_FALSE(def.IsCharacterEntry(5));
    EXPECT_FALSE(def.IsCharacterEntry(-1));
    EXPECT_EQ(def.Entry(5), nullptr);
    EXPECT_EQ(def.stagePaths, (std::vector<std::string>{"stages/named.def", "stages/plain.def", "stages/none.def"}));
    // The two lists run in parallel. A stage without a name and a stage whose file does not exist
    // both show their path instead, and a stage line ends at the first blank after the path.
    EXPECT_EQ(def.stageNames, (std::vector<std::string>{"Harbour", "stages/plain.def", "stages/none.def"}));
}

TEST_F(SelectDefFile, ACharacterLoadedLaterStaysWithItsEntry) {
    SelectDef& def = Load("[Characters]\nrandomselect\nkite\n");
    EXPECT_EQ(def.GetCharacter(0), nullptr) << "the random cell has no character";
    Character* kite = def.GetCharacter(1);
    ASSERT_NE(kite, nullptr);
    // The same pointer has to come back, since a second load would give callers two objects for
    // one cell.
    EXPECT_EQ(def.GetCharacter(1), kite) << "loaded once";
    EXPECT_EQ(def.GetCharacter(2), nullptr);
    EXPECT_EQ(def.GetCharacter(-3), nullptr);
}

int draws = 0;
int nextDraw = 0;
// Returns 0, 1, 2 and so on from nextDraw, and counts its calls so that a test can tell how often
// the generator was asked.
int CountingSource() {
    ++draws;
    return nextDraw++;
}

TEST_F(SelectDefFile, RandomPicksTakeOnlyLoadedCharacters) {
    SetStandardRandomSource(CountingSource);
    draws = 0;
    EXPECT_EQ(Load("").PickRandomCharacter(), -1);
    EXPECT_EQ(draws, 0) << "nothing to draw from";
    EXPECT_EQ(Load("[Characters]\nmissing\nrandomselect\n").PickRandomCharacter(), -1);
    // The count was still 0 after the empty grid, so all 16 draws belong to this pick. Neither
    // cell holds a loaded character, and the limit keeps the search from running forever.
    EXPECT_EQ(draws, 16) << "gives up after 16 draws";
    // Starting the sequence again makes the pick independent of the draws before it. Index 2 is
    // the only cell that can load.
    nextDraw = 0;
    EXPECT_EQ(Load("[Characters]\nmissing\nrandomselect\nkite\n").PickRandomCharacter(), 2);
}

TEST_F(SelectDefFile, AMissingFileReadsAsEmpty) {
    GetSelectDef().LoadFile(dir_.Path() + "data/none.def");
    EXPECT_TRUE(GetSelectDef().characterEntries.empty());
    EXPECT_EQ(GetSelectDef().StageCount(), 0);
}

TEST(Selection, TablesBoundedAndCounted) {
    ResetSelection();
    // An unset character reads as -1 because 0 is a valid entry, while an unset palette reads as
    // 0.
    EXPECT_EQ(GetSelectedCharacter(0), -1);
    EXPECT_EQ(GetSelectedPalette(7), 0);
    EXPECT_EQ(GetSelection().selectedStage, 0);
    SetSelectedPalette(7, 12);
    SetSelectedPalette(8, 3);  // no such slot
    SetSelectedCharacter(-1, 4);
    EXPECT_EQ(GetSelectedPalette(7), 12);
    // Slots run from 0 to 7. A write outside them is dropped, and a read outside them gives the
    // unset value.
    EXPECT_EQ(GetSelectedPalette(8), 0);
    EXPECT_EQ(GetSelectedCharacter(-1), -1);
    EXPECT_EQ(CountMatchPlayers(), 2);
    GetTeamSetup(1) = TeamSetup{kTeamTurns, 3, 0};
    GetTeamSetup(2) = TeamSetup{kTeamSimul, 2, 0};
    // A Turns side counts as one player however many members it has, so three in Turns against two
    // in Simul make 1 + 2 = 3.
    EXPECT_EQ(CountMatchPlayers(), 3);
    GetTeamSetup(2).memberCount = 1000;  // never more than a side's four slots
    EXPECT_EQ(SideMemberCount(2), 4);
    // The Simul side is held to 4 and the Turns side still counts 1, which makes 5.
    EXPECT_EQ(CountMatchPlayers(), 5);
    ResetTeamSetup();
    EXPECT_EQ(GetTeamSetup(2).mode, kTeamSingle);
    EXPECT_EQ(GetTeamSetup(2).memberCount, 1);
    // The tables are shared, so palette 12 in slot 7 would otherwise reach the next test.
    ResetSelection();
}

}  // namespace
