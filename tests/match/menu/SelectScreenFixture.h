// SelectScreenFixture.h -- a select screen over a small screen pack, driven frame by
// frame through both players' input devices.
//
// The grid of the default select.def (2 rows, 3 columns):
//   cell 0 ava   cell 1 bo     cell 2 randomselect
//   cell 3 cy    cell 4 empty  cell 5 empty
// cy has an arcade intro storyboard. Stages: 0 "Dock" (stages/one.def), 1 stages/two.def
// (no name). Player 2's cursor starts on cell 1.
#pragma once

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/SelectScreen.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/StandardRandom.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/HeldInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The sounds every widget plays, so no widget is inert.
inline constexpr const char* kSelectSounds =
    "p1.cursor.move.snd = 0, 0\np1.cursor.done.snd = 0, 1\n"
    "p2.cursor.move.snd = 0, 0\np2.cursor.done.snd = 0, 1\n"
    "p1.teammenu.move.snd = 0, 0\np2.teammenu.move.snd = 0, 0\n"
    "stage.move.snd = 0, 0\ncancel.snd = 1, 0\n"
    "rows = 2\ncolumns = 3\np2.cursor.startcell = 0, 1\n";

inline constexpr const char* kDefaultSelectDef =
    "[Characters]\nava\nbo\nrandomselect\ncy\n[ExtraStages]\nstages/one.def\nstages/two.def\n";

// One frame's input of both players.
struct Keys {
    uint32_t p1 = 0, p2 = 0;
};

class SelectScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ResetInputManager();
        ResetSelection();
        ResetGameRandom();
        ResetMenuDemoState();
        SetStandardRandomSource(&CountingRandom);
        counter_ = 0;
        GetInputManager().SetInputDevice(0, std::make_unique<HeldInput>(&input_[0]));
        GetInputManager().SetInputDevice(1, std::make_unique<HeldInput>(&input_[1]));
        const std::string portraits = SolidSpriteArchive({{9000, 0, 2, 2, 0, 0, 1}, {9000, 1, 4, 4, 0, 0, 1}});
        for (const char* name : {"ava", "bo", "cy"}) {
            const std::string dir = std::string("chars/") + name + "/";
            std::string def = std::string("[Info]\nname = \"") + name + "\"\n[Files]\nsprite = " + name + ".sff\n";
            if (std::string(name) == "cy") def += "[Arcade]\nintro.storyboard = intro.def\n";
            pack_.Write(dir + name + ".def", def);
            pack_.Write(dir + name + ".sff", portraits);
        }
        pack_.Write("stages/one.def", "[Info]\nname = \"Dock\"\n");
        pack_.Write("stages/two.def", "[Camera]\nstartx = 0\n");
    }
    void TearDown() override {
        screen_.reset();
        ResetMusic();
        ResetSelectDef();
        ResetInputManager();
        ResetSelection();
        ResetGameType();
        ResetMenuDemoState();
        SetStandardRandomSource(nullptr);
    }

    // A screen of game type `gameType` over [Select Info] kSelectSounds plus `selectInfo`,
    // then `rest`, with `selectDef` as select.def.
    SelectScreen& Load(int gameType, const std::string& selectInfo = "", const std::string& rest = "",
                       const std::string& selectDef = kDefaultSelectDef, bool demo = false) {
        screen_.reset();
        // Let go of whatever the last screen's final frame held.
        input_[0] = input_[1] = 0;
        GetInputManager().Poll();
        ResetSystemDef();
        pack_.Write("data/select.def", selectDef);
        pack_.WriteSystemDef(std::string("[Select Info]\n") + kSelectSounds + selectInfo + rest);
        SystemDef* def = GetSystemDef();
        EXPECT_NE(def, nullptr);
        SetGameType(gameType);
        screen_ = std::make_unique<SelectScreen>();
        screen_->Load(*def, nullptr, demo);
        return *screen_;
    }
    int Frame(Keys keys = {}) {
        input_[0] = keys.p1;
        input_[1] = keys.p2;
        GetInputManager().Poll();
        return screen_->Update(0);
    }
    // A press and its release; the first non-zero result of the two frames.
    int Tap(Keys keys) {
        const int result = Frame(keys);
        return result != 0 ? result : Frame();
    }
    // Taps each step in turn; the first non-zero result, or 0.
    int Script(const std::vector<Keys>& steps) {
        for (const Keys& keys : steps) {
            if (const int result = Tap(keys)) return result;
        }
        return 0;
    }
    static std::vector<int> Characters() {
        std::vector<int> slots;
        for (int slot = 0; slot < kSelectionSlots; ++slot) slots.push_back(GetSelectedCharacter(slot));
        return slots;
    }
    // A standard generator that counts up from 0, so the cursor effects can be followed.
    static int CountingRandom() { return counter_++; }

    static inline int counter_ = 0;
    ScreenPackFolder pack_;
    uint32_t input_[2] = {};
    std::unique_ptr<SelectScreen> screen_;
};
