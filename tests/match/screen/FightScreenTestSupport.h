// FightScreenTestSupport.h -- fixtures for fight screen tests: a fight.def folder with
// sprites and a font, a match stand-in with hand-set players, and a screen to draw on.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/FightScreenMatch.h"
#include "engine/platform/system/EngineControls.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fixed-width font of solid 4x4 glyphs, one per byte of `characters`, with a spacing
// of 1: every glyph advances 5 columns.
std::string SolidGlyphFont(const std::string& characters);

// The sprites of "screen.sff" (palette index of every pixel in brackets):
//   1,0  100x2, axis (0, 0)    a bar that starts at its position       [1]
//   2,0  100x2, axis (100, 0)  a bar that ends at its position         [2]
//   3,0  4x2,   axis (0, 0)    a small picture                         [3]
//   9000,0 6x2, axis (0, 0)    in "face.sff" only: a character's face  [4]
// and "digits.fnt", a SolidGlyphFont of "0123456789o%HitsABC".
// Writes these beside "fight.def" holding `files` + `text`; `files` defaults to a
// [Files] section naming sff, font1 and font2 (the same font).
class FightScreenFolder {
public:
    FightScreenFolder();
    // The fight.def path.
    std::string Write(const std::string& text, const std::string& files = DefaultFiles()) const;
    static std::string DefaultFiles();
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
};

// A loaded fight screen of `text` (with the default [Files]).
std::unique_ptr<FightScreen> LoadScreen(const FightScreenFolder& folder, const std::string& text);

class FakeScreenMatch : public FightScreenMatch {
public:
    // A side player with id, team side and life of lifeMax 1000.
    Character& AddPlayer(int id, int teamSide, int life, int lifeMax = 1000);

    void CollectSidePlayers(std::vector<Character*>& out) const override;
    int RoundTimer() const override { return roundTimer; }
    uint32_t CombinedAssertFlags() const override { return flags; }

    std::vector<std::unique_ptr<Character>> players;  // dead ones are not collected
    int roundTimer = 3600;
    uint32_t flags = 0;
};

// Elements over a fight screen loaded from text, drawn on a 320x240 screen.
class FightElementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads `text` (with the default [Files]) as the fight screen.
    FightScreen& Load(const std::string& text);
    // Clears the screen and draws `object` in passes 0 to 3.
    void DrawAll(GameObject& object);
    // Clears the screen and draws `object` in `pass` only.
    void DrawPass(GameObject& object, int pass);
    // Row y from x0 to x1: '#' for a drawn pixel, '.' for none.
    std::string Row(int y, int x0 = 0, int x1 = 319) const;
    // The number of drawn pixels in row y and the first drawn column (-1: none).
    int Count(int y) const;
    int First(int y) const;
    KeyTreeNode* Node(int kind, const char* path) const { return KeyTreeNode::FindPath(screen_->Tree(kind), path); }

    FightScreenFolder folder_;
    std::unique_ptr<ScreenFixture> display_;
    std::unique_ptr<FightScreen> screen_;
    FakeScreenMatch match_;
};
