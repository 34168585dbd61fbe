// The menu scene: the start mode by storyboard keys, the logo, intro and title in turn
// with their times and skipping, the screens each mode builds with the game type it
// sets, the modes that end the menu, the demo cycles and the demo set-up, and the arcade
// intro of a character.
#include "engine/match/menu/MenuScene.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/ScreenPackNames.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/platform/input/FakeKeyboard.h"

#include <gtest/gtest.h>

#include <SDL_keysym.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class MenuSceneTest : public testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override {
        scene_.reset();
        ResetAll();
    }
    static void ResetAll() {
        ResetMainLoop();
        ResetMenuDemoState();
        ResetTitleScreenMemory();
        ResetGameType();
        ResetInputManager();
        ResetEngineControls();
        ResetScreenPackNames();
    }
    // A new menu scene started on `mode`; returns Init's result.
    int Start(int mode) {
        scene_ = std::make_unique<MenuScene>();
        return scene_->Init(mode);
    }
    // One frame as the main loop runs it: the keys are read, then the scene updates.
    int Frame(std::initializer_list<int> keys = {}) {
        keyboard_.Hold(keys);
        GetInputManager().Poll();
        return scene_->Update(1);
    }
    // Frames until the objects change; the count (capped at 1000).
    int FramesUntilChange() {
        const std::string before = Objects();
        for (int n = 1; n <= 1000; ++n) {
            Frame();
            if (Objects() != before) return n;
        }
        return -1;
    }
    std::string Objects() const { return DescribeObjects(*scene_); }
    // A new scene entering the title as a match ends, with a demo running or not.
    std::string ReturnToTitle(bool fromDemo) {
        GetMenuDemoState().demoActive = fromDemo ? 1 : 0;
        EXPECT_EQ(Start(kMenuTitle), 0);
        return Objects();
    }

    ScreenPackFolder pack_;
    FakeKeyboard keyboard_;
    std::unique_ptr<MenuScene> scene_;
};

TEST_F(MenuSceneTest, TheStartModeFollowsTheStoryboardKeys) {
    pack_.Write("data/logo.def", ScreenPackFolder::Storyboard(5));
    pack_.Write("data/intro.def", ScreenPackFolder::Storyboard(5));
    const struct {
        const char* files;
        int mode;
        const char* objects;
    } cases[] = {
        {"logo.storyboard = logo.def\nintro.storyboard = intro.def\n", kMenuLogo, "story:logo.def>16"},
        {"logo.storyboard = logo.def\n", kMenuLogo, "story:logo.def>12"},
        {"intro.storyboard = intro.def\n", kMenuLogo, "story:intro.def>12"},
        {"", kMenuLogo, "bg:TitleBG title"},
        // Only the keys count: a logo that fails to load goes on to the intro.
        {"logo.storyboard = gone.def\nintro.storyboard = intro.def\n", kMenuLogo, "story:intro.def>12"},
        {"intro.storyboard = gone.def\n", kMenuLogo, "bg:TitleBG title"},
        {"logo.storyboard = logo.def\nintro.storyboard = intro.def\n", kMenuIntro, "story:intro.def>12"},
        {"logo.storyboard = logo.def\n", kMenuIntro, "bg:TitleBG title"},
        {"logo.storyboard = logo.def\n", kMenuTitle, "bg:TitleBG title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.files) + " mode " + std::to_string(c.mode));
        ResetSystemDef();
        pack_.WriteSystemDef("", c.files);
        EXPECT_EQ(Start(c.mode), 0);
        EXPECT_EQ(Objects(), c.objects);
    }
}

TEST_F(MenuSceneTest, LogoThenIntroThenTitleInTheirTimes) {
    pack_.Write("data/logo.def", ScreenPackFolder::Storyboard(3));
    pack_.Write("data/intro.def", ScreenPackFolder::Storyboard(6));
    pack_.WriteSystemDef("", "logo.storyboard = logo.def\nintro.storyboard = intro.def\n");
    ASSERT_EQ(Start(kMenuLogo), 0);
    EXPECT_EQ(Objects(), "story:logo.def>16");
    // A scene of end.time n ends the storyboard on update n + 1.
    EXPECT_EQ(FramesUntilChange(), 4);
    EXPECT_EQ(Objects(), "story:intro.def>12");
    EXPECT_EQ(FramesUntilChange(), 7);
    EXPECT_EQ(Objects(), "bg:TitleBG title");

    // Any button skips a storyboard at once: b on the logo, then start on the intro.
    ASSERT_EQ(Start(kMenuLogo), 0);
    EXPECT_EQ(Frame({SDLK_x}), 0);
    EXPECT_EQ(Objects(), "story:intro.def>12");
    EXPECT_EQ(Frame({SDLK_x}), 0);  // still held: not a new press
    EXPECT_EQ(Objects(), "story:intro.def>12");
    EXPECT_EQ(Frame({SDLK_w}), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title");
}

TEST_F(MenuSceneTest, StartingNeedsACompleteSystemDefinition) {
    EXPECT_EQ(Start(kMenuLogo), -1);
    pack_.Write("data/system.def", "[Info]\nname = x\n[Files]\nspr = system.sff\n");
    EXPECT_EQ(Start(kMenuLogo), -1);
    pack_.WriteSystemDef("");
    GetInputManager().State(1).facing = -1;
    EXPECT_EQ(Start(kMenuLogo), 0);
    EXPECT_EQ(scene_->systemDef, GetSystemDef());
    EXPECT_EQ(GetMotifName(), "Test Pack");
    EXPECT_EQ(GetMotifAuthor(), "Quell Tester");
    EXPECT_STREQ(GetInputManager().GetInputDevice(0).Name(), "Input Device SDL KEYBOARD");
    EXPECT_STREQ(GetInputManager().GetInputDevice(1).Name(), "Input Device SDL KEYBOARD");
    EXPECT_EQ(GetInputManager().State(1).facing, 1);
    EXPECT_FALSE(scene_->sortByPriority);
    EXPECT_EQ(scene_->showVersusScreen, 1);
}

TEST_F(MenuSceneTest, SelectModesSetTheirGameType) {
    pack_.WriteSystemDef("");
    ASSERT_EQ(Start(kMenuTitle), 0);
    const int modes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 18};
    const int gameTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (size_t i = 0; i < std::size(modes); ++i) {
        SCOPED_TRACE(modes[i]);
        SetGameType(kGameDemo);
        ASSERT_EQ(Start(kMenuTitle), 0);
        EXPECT_EQ(scene_->OnEvent(modes[i]), 0);
        EXPECT_EQ(GetGameType(), gameTypes[i]);
        EXPECT_EQ(Objects(), "bg:TitleBG title bg:SelectBG select");  // the title was not cleared here
    }
}

TEST_F(MenuSceneTest, TheTitleLeadsToEachScreen) {
    pack_.WriteSystemDef("[Title Info]\nmenu.itemname.arcade = \"ARCADE\"\nmenu.itemname.options = \"OPTIONS\"\n"
                         "[Select Info]\np1.cursor.move.snd = 0, 0\n");
    ASSERT_EQ(Start(kMenuTitle), 0);
    // b on arcade: the select screen, which Escape leaves for the title.
    EXPECT_EQ(Frame({SDLK_x}), 0);
    EXPECT_EQ(Objects(), "bg:SelectBG select");
    EXPECT_EQ(GetGameType(), kGameArcade);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Objects(), "bg:SelectBG select");
    EXPECT_EQ(Frame({SDLK_ESCAPE}), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title");
    // Down to options (the last item chosen is kept), b; Escape there leads back.
    EXPECT_EQ(Frame({SDLK_DOWN}), 0);
    EXPECT_EQ(Frame({SDLK_x}), 0);
    EXPECT_EQ(Objects(), "bg:OptionBG options");
    EXPECT_EQ(Frame({SDLK_x}), 0);
    EXPECT_EQ(Frame({SDLK_ESCAPE}), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title");
    // Escape on the title ends the program.
    EXPECT_EQ(Frame({SDLK_ESCAPE}), 0);  // still held from the options screen
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame({SDLK_ESCAPE}), 1);
    EXPECT_EQ(GetNextSceneId(), 3);
    EXPECT_EQ(Objects(), "");
}

TEST_F(MenuSceneTest, ModesThatEndTheMenu) {
    pack_.WriteSystemDef("");
    ASSERT_EQ(Start(kMenuTitle), 0);
    EXPECT_EQ(scene_->OnEvent(kMenuFight), 1);
    EXPECT_EQ(GetNextSceneId(), 2);
    EXPECT_EQ(GetSceneParam(), 0);
    SetNextScene(1, 12);
    scene_->showVersusScreen = 0;  // the versus screen is skipped exactly as mode 14
    EXPECT_EQ(scene_->OnEvent(kMenuVersusScreen), 1);
    EXPECT_EQ(GetNextSceneId(), 2);
    EXPECT_EQ(GetSceneParam(), 0);
    EXPECT_EQ(scene_->OnEvent(kMenuExit), 1);
    EXPECT_EQ(GetNextSceneId(), 3);
    EXPECT_EQ(scene_->OnEvent(0), 0);
    EXPECT_EQ(scene_->OnEvent(20), 0);
    // Started on a mode that ends the menu, the scene goes on without a frame.
    EXPECT_EQ(Start(kMenuFight), 1);
    EXPECT_EQ(GetNextSceneId(), 2);
}

TEST_F(MenuSceneTest, TheVersusScreenStartsTheFight) {
    pack_.WriteSystemDef("[VS Screen]\ntime = 0\n");
    ASSERT_EQ(Start(kMenuTitle), 0);
    SetGameType(kGameVersus);
    scene_->showVersusScreen = 1;
    EXPECT_EQ(scene_->OnEvent(kMenuVersusScreen), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title bg:VersusBG versus");
    EXPECT_EQ(GetGameType(), kGameVersus);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), 1) << "once its time has passed";
    EXPECT_EQ(GetNextSceneId(), 2);
    // In a demo mode 13 plays game type 10, whatever the select screen set.
    GetMenuDemoState().demoActive = 1;
    scene_->showVersusScreen = 0;
    EXPECT_EQ(scene_->OnEvent(kMenuVersusScreen), 1);
    EXPECT_EQ(GetGameType(), kGameDemo);
}

TEST_F(MenuSceneTest, TheIntroReturnsAfterEnoughDemosInARow) {
    pack_.Write("data/intro.def", ScreenPackFolder::Storyboard(5));
    const struct {
        const char* waitCycles;
        const char* sequence;  // after demos 1 to 4: T title, I intro
    } cases[] = {
        {"", "TTTT"}, {"intro.waitcycles = 1\n", "TTTT"}, {"intro.waitcycles = 2\n", "TTIT"},
        {"intro.waitcycles = 0\n", "IIII"}, {"intro.waitcycles = -3\n", "IIII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitCycles);
        ResetSystemDef();
        ResetMenuDemoState();
        pack_.WriteSystemDef(std::string("[Demo Mode]\n") + c.waitCycles, "intro.storyboard = intro.def\n");
        std::string sequence;
        for (int demo = 1; demo <= 4; ++demo) {
            const std::string objects = ReturnToTitle(true);
            sequence += objects == "story:intro.def>12" ? 'I' : objects == "bg:TitleBG title" ? 'T' : '?';
            EXPECT_EQ(GetMenuDemoState().demoActive, 0);
        }
        EXPECT_EQ(sequence, c.sequence);
    }
    // A title visit that does not come from a demo starts the count again.
    GetMenuDemoState().demoCycles = 5;
    EXPECT_EQ(ReturnToTitle(false), "bg:TitleBG title");
    EXPECT_EQ(GetMenuDemoState().demoCycles, 0);
}

TEST_F(MenuSceneTest, TheTitleSetsTheBarsAndTheVersusScreenBack) {
    pack_.WriteSystemDef("");
    GetEngineControls().fightBarsDisplay = false;
    ASSERT_EQ(Start(kMenuTitle), 0);
    scene_->showVersusScreen = 0;
    scene_->OnEvent(kMenuTitle);
    EXPECT_TRUE(GetEngineControls().fightBarsDisplay);
    EXPECT_EQ(scene_->showVersusScreen, 1);
}

TEST_F(MenuSceneTest, AnIdleTitleStartsTheDemo) {
    // No character loads, so the demo set-up falls back to the title at once.
    pack_.WriteSystemDef("[Demo Mode]\nenabled = 1\ntitle.waittime = 3\nvsscreen.enabled = 1\n");
    ASSERT_EQ(Start(kMenuTitle), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title");
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title");
    EXPECT_EQ(dynamic_cast<TitleScreen&>(*scene_->Objects().back()).IdleFrames(), 0);  // a new title
    EXPECT_EQ(GetMenuDemoState().demoActive, 0);
    EXPECT_EQ(GetMenuDemoState().demoCycles, 1);  // counted as a demo that came back
    EXPECT_EQ(scene_->showVersusScreen, 1);
}

TEST_F(MenuSceneTest, TheDemoCanRunTheVersusSelectScreen) {
    pack_.WriteSystemDef("[Demo Mode]\nenabled = 1\nselect.enabled = 1\n");
    ASSERT_EQ(Start(kMenuTitle), 0);
    EXPECT_EQ(scene_->OnEvent(kMenuDemo), 0);
    EXPECT_EQ(GetGameType(), kGameVersus);
    EXPECT_EQ(GetMenuDemoState().demoActive, 1);
    EXPECT_EQ(scene_->showVersusScreen, 0);  // vsscreen.enabled defaults to 0
    EXPECT_EQ(Objects(), "bg:TitleBG title bg:SelectBG select");
}

TEST_F(MenuSceneTest, ArcadeIntroOfTheChosenCharacter) {
    pack_.WriteSystemDef("");
    const std::string sprites = SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 1}});
    pack_.Write("chars/kfm/kfm.sff", sprites);
    pack_.Write("chars/kfm/kfm.def", "[Files]\nsprite = kfm.sff\n[Arcade]\nintro.storyboard = Story/Intro.def\n");
    pack_.Write("chars/kfm/story/intro.def", ScreenPackFolder::Storyboard(5));  // found without regard to case
    pack_.Write("chars/plain/plain.sff", sprites);
    pack_.Write("chars/plain/plain.def", "[Files]\nsprite = plain.sff\n");
    pack_.Write("chars/nosprites/nosprites.def", "[Files]\nsprite = gone.sff\n[Arcade]\nintro.storyboard = i.def\n");
    pack_.Write("chars/nosprites/i.def", ScreenPackFolder::Storyboard(5));
    pack_.Write("chars/badintro/badintro.sff", sprites);
    pack_.Write("chars/badintro/badintro.def", "[Files]\nsprite = badintro.sff\n[Arcade]\nintro.storyboard = gone.def\n");

    std::unique_ptr<Storyboard> board = LoadArcadeIntro("chars/kfm/kfm.def");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->resultCode, kMenuVersusScreen);
    EXPECT_NE(board->path.find("kfm"), std::string::npos);
    EXPECT_EQ(LoadArcadeIntro("chars/plain/plain.def"), nullptr);
    EXPECT_EQ(LoadArcadeIntro("chars/nosprites/nosprites.def"), nullptr);
    EXPECT_EQ(LoadArcadeIntro("chars/badintro/badintro.def"), nullptr);
    EXPECT_EQ(LoadArcadeIntro(""), nullptr);

    // Mode 17 with no intro to play goes on to the versus screen.
    ASSERT_EQ(Start(kMenuTitle), 0);
    EXPECT_EQ(scene_->OnEvent(kMenuArcadeIntro), 0);
    EXPECT_EQ(Objects(), "bg:TitleBG title bg:VersusBG versus");
}

}  // namespace
