// MatchFixture.h -- whole matches run headless on tiny content made here: two characters
// ("Alpha" in chars/a, "Beta" in chars/b) whose states the real ravelbind compiles, a
// stage, a fight.def, a configuration and a select.def, in a temporary game folder that
// is the base directory.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/input/InputManager.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fight.def whose announcements all exist and show for no time, one round win per
// match and one tick per count of the timer.
extern const char* const kQuickFightDef;

struct MatchContent {
    std::string fightDef = kQuickFightDef;  // data/fight.def; empty: no file
    int time = 3;                           // [Options] Time of the configuration
    std::string states;                     // state text of both characters
    std::string commands = "; no commands\n";                     // their command file
    std::string animations = "[Begin Action 0]\n9000,0, 0,0, -1\n";  // their animations
    // Stage files (path, text) and the select.def stage lines naming them.
    std::vector<std::pair<std::string, std::string>> stageFiles = {
        {"stages/s.def", "[Info]\nname = \"Test\"\n[BGdef]\nspr = s.sff\n"}};
    std::vector<std::string> stageLines = {"stages/s.def"};
};

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the game folder, compiles the characters and reads select.def.
    void Write(const MatchContent& content = MatchContent());
    // Starts a match of `gameType` with Alpha for side 1 and Beta for side 2 (unless the
    // selection tables were set otherwise before).
    void Start(int gameType);
    // One frame of the main loop (input, update, draw, post-frame); the update's result.
    int Frame();
    // The scene's round state.
    static int State();

    Character* P(int entry) const { return scene_.GetPlayer(entry); }
    // Puts the machine into round state `state` for the next tick.
    static void Enter(int state);

    TempDir dir_;
    std::unique_ptr<ScreenFixture> screen_;
    FightScene scene_;
    bool started_ = false;
};
