// The title screen: its items and their modes, the cursor over named items, the only
// choosing button, Escape, the demo timeout, the fades, the remembered item, scrolling
// with its easing, the box pulse, sounds and music, and drawing inside its window.
#include "engine/match/menu/TitleScreen.h"

#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sound/Music.h"
#include "tests/match/menu/MenuTestSupport.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/HeldInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every item named, in item order.
constexpr const char* kAllItems =
    "menu.itemname.arcade = \"ARCADE\"\nmenu.itemname.versus = \"VERSUS\"\n"
    "menu.itemname.teamarcade = \"TA\"\nmenu.itemname.teamversus = \"TV\"\n"
    "menu.itemname.teamcoop = \"TC\"\nmenu.itemname.survival = \"SURVIVAL\"\n"
    "menu.itemname.survivalcoop = \"SC\"\nmenu.itemname.training = \"TRAINING\"\n"
    "menu.itemname.watch = \"WATCH\"\nmenu.itemname.options = \"OPTIONS\"\n";

class TitleScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ResetTitleScreenMemory();
        ResetInputManager();
        GetInputManager().SetInputDevice(0, std::make_unique<HeldInput>(&input_));
    }
    void TearDown() override {
        title_.reset();
        ResetMusic();
        ResetInputManager();
        ResetTitleScreenMemory();
    }
    // A title over a system.def whose [Title Info] is `titleInfo`, followed by `rest`.
    TitleScreen& Load(const std::string& titleInfo, const std::string& rest = "") {
        title_.reset();
        ResetSystemDef();
        pack_.WriteSystemDef("[Title Info]\n" + titleInfo + rest);
        SystemDef* def = GetSystemDef();
        EXPECT_NE(def, nullptr);
        title_ = std::make_unique<TitleScreen>();
        title_->Load(*def);
        return *title_;
    }
    int Frame(uint32_t raw = 0) {
        input_ = raw;
        GetInputManager().Poll();
        return title_->Update(0);
    }
    // A press and its release; the first non-zero result of the two frames.
    int Tap(uint32_t bits) {
        const int result = Frame(bits);
        return result != 0 ? result : Frame();
    }

    ScreenPackFolder pack_;
    uint32_t input_ = 0;
    std::unique_ptr<TitleScreen> title_;
};

TEST_F(TitleScreenTest, ByDefaultOnlyExitAndNetworkAreOffered) {
    TitleScreen& title = Load("");
    EXPECT_EQ(title.ItemName(10), "EXIT");
    EXPECT_EQ(title.ItemName(11), "NETWORK");
    EXPECT_EQ(title.ItemName(0), "");
    EXPECT_EQ(title.CurrentItem(), 10);  // the first named item
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(title.CurrentItem(), 11);
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(title.CurrentItem(), 10);  // wraps round
    EXPECT_EQ(Tap(kInputUp), 0);
    EXPECT_EQ(title.CurrentItem(), 11);
    EXPECT_EQ(Tap(kInputB), kMenuNetwork);
}

TEST_F(TitleScreenTest, EachItemChoosesItsMode) {
    const int modes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18};
    for (int item = 0; item < TitleScreen::kItemCount; ++item) {
        SCOPED_TRACE(item);
        title_.reset();  // it keeps its item for the next title
        ResetTitleScreenMemory();
        Load(kAllItems);
        for (int n = 0; n < item; ++n) EXPECT_EQ(Tap(kInputDown), 0);
        EXPECT_EQ(title_->CurrentItem(), item);
        EXPECT_EQ(Tap(kInputB), modes[item]);
    }
}

TEST_F(TitleScreenTest, AnEmptyNameIsSkipped) {
    TitleScreen& title = Load("menu.itemname.arcade = \"ARCADE\"\nmenu.itemname.versus = \"\"\n"
                              "menu.itemname.teamarcade = \"TA\"\nmenu.itemname.exit = \"\"\n");
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(title.CurrentItem(), 2);
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(title.CurrentItem(), 11);  // exit hidden too
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(title.CurrentItem(), 0);
}

TEST_F(TitleScreenTest, OnlyButtonBChoosesAndEscapeExits) {
    Load(kAllItems, "[Title Info]\ncursor.move.snd = 0, 0\ncursor.done.snd = 0, 1\ncancel.snd = 1, 0\n");
    const uint32_t others[] = {kInputA, kInputC, kInputX, kInputY, kInputZ, kInputStart, kInputLeft, kInputRight};
    for (uint32_t bits : others) EXPECT_EQ(Tap(bits), 0) << bits;
    EXPECT_EQ(title_->CurrentItem(), 0);
    EXPECT_EQ(pack_.mixer.plays.size(), 0u);
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(Tap(kInputB), kMenuVersus);
    EXPECT_EQ(Tap(kInputEscape), kMenuExit);
    ASSERT_EQ(pack_.mixer.plays.size(), 3u);  // move, done, cancel
    EXPECT_EQ(pack_.mixer.plays[0].wav, ScreenPackFolder::SoundWav(0, 0));
    EXPECT_EQ(pack_.mixer.plays[1].wav, ScreenPackFolder::SoundWav(0, 1));
    EXPECT_EQ(pack_.mixer.plays[2].wav, ScreenPackFolder::SoundWav(1, 0));
    // b and Escape together: Escape decides.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(kInputB | kInputEscape), kMenuExit);
}

TEST_F(TitleScreenTest, SoundsNeedAGroupAndANumber) {
    Load(kAllItems, "[Title Info]\ncursor.move.snd = 0\n");
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(pack_.mixer.plays.size(), 0u);
}

TEST_F(TitleScreenTest, AnIdleTitleStartsTheDemo) {
    Load("", "[Demo Mode]\nenabled = 1\ntitle.waittime = 600\n");
    // Escape held from before the title (not a new press) does not count as activity.
    input_ = kInputEscape;
    GetInputManager().Poll();
    for (int n = 1; n <= 600; ++n) ASSERT_EQ(Frame(kInputEscape | kInputCapture), 0) << n;
    EXPECT_EQ(Frame(kInputEscape), kMenuDemo);  // the 601st frame
    // A held direction or button starts the count again.
    Load("", "[Demo Mode]\nenabled = 1\ntitle.waittime = 5\n");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(kInputA), 0);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Frame(kInputA), 0);  // held: still activity
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(), kMenuDemo);
}

TEST_F(TitleScreenTest, WithoutTheDemoTheTitleWaitsForEver) {
    const char* configs[] = {"[Demo Mode]\nenabled = 0\ntitle.waittime = 5\n", "[Demo Mode]\nenabled = 1\n",
                             "[Demo Mode]\ntitle.waittime = 5\n"};
    for (const char* config : configs) {
        SCOPED_TRACE(config);
        Load("", config);
        for (int n = 1; n <= 100; ++n) ASSERT_EQ(Frame(), 0);
        EXPECT_EQ(title_->IdleFrames(), 100);
    }
}

TEST_F(TitleScreenTest, FadesHoldInputAndTheResult) {
    Load(kAllItems, "[Title Info]\nfadein.time = 10\nfadeout.time = 20\n");
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(Frame(kInputDown), 0);  // still fading in
    EXPECT_EQ(title_->CurrentItem(), 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(Frame(kInputB), 0);  // the fade-out starts
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(Frame(kInputEscape), 0) << n;
    EXPECT_EQ(Frame(), kMenuArcade);  // the 21st update after the choice
    EXPECT_EQ(Frame(), kMenuArcade);
}

TEST_F(TitleScreenTest, TheNextTitleShowsTheItemChosenLast) {
    Load(kAllItems);
    for (int n = 0; n < 3; ++n) Tap(kInputDown);
    EXPECT_EQ(Tap(kInputB), kMenuTeamVersus);
    Load(kAllItems);
    EXPECT_EQ(title_->CurrentItem(), 3);
    // An item whose name has gone moves the cursor on to the next named one.
    Load("menu.itemname.arcade = \"ARCADE\"\nmenu.itemname.watch = \"WATCH\"\n");
    EXPECT_EQ(title_->CurrentItem(), 8);
}

TEST_F(TitleScreenTest, TheListScrollsAndEases) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    // Seven named items (with exit and network hidden), five rows.
    Load("menu.itemname.arcade = \"A\"\nmenu.itemname.versus = \"B\"\nmenu.itemname.teamarcade = \"C\"\n"
         "menu.itemname.teamversus = \"D\"\nmenu.itemname.teamcoop = \"E\"\nmenu.itemname.survival = \"F\"\n"
         "menu.itemname.survivalcoop = \"G\"\nmenu.itemname.exit = \"\"\nmenu.itemname.network = \"\"\n");
    title_->Draw(nullptr, 2);
    EXPECT_FLOAT_EQ(title_->ScrollOffset(), 0.0f);
    for (int n = 0; n < 4; ++n) Tap(kInputDown);
    EXPECT_EQ(title_->CurrentItem(), 4);
    EXPECT_EQ(title_->Scroll(), 0);
    Tap(kInputDown);
    EXPECT_EQ(title_->Scroll(), 1);
    title_->Draw(nullptr, 2);
    EXPECT_FLOAT_EQ(title_->ScrollOffset(), -13.0f * 0.4f);
    title_->Draw(nullptr, 2);
    EXPECT_FLOAT_EQ(title_->ScrollOffset(), -5.2f + (-13.0f + 5.2f) * 0.4f);
    Tap(kInputDown);
    EXPECT_EQ(title_->Scroll(), 2);
    Tap(kInputDown);  // back to the first item
    EXPECT_EQ(title_->CurrentItem(), 0);
    EXPECT_EQ(title_->Scroll(), 0);
    Tap(kInputUp);  // round to the last
    EXPECT_EQ(title_->Scroll(), 2);
    // A new title takes the kept scroll without easing.
    Load("menu.itemname.arcade = \"A\"\nmenu.itemname.versus = \"B\"\nmenu.itemname.teamarcade = \"C\"\n"
         "menu.itemname.teamversus = \"D\"\nmenu.itemname.teamcoop = \"E\"\nmenu.itemname.survival = \"F\"\n"
         "menu.itemname.survivalcoop = \"G\"\nmenu.itemname.exit = \"\"\nmenu.itemname.network = \"\"\n");
    title_->Draw(nullptr, 2);
    EXPECT_FLOAT_EQ(title_->ScrollOffset(), -26.0f);
}

TEST_F(TitleScreenTest, TheBoxCursorPulses) {
    Load(kAllItems);
    const struct {
        int tick;
        uint32_t level;
    } expected[] = {{0, 16}, {1, 17}, {31, 47}, {32, 47}, {33, 46}, {63, 16}, {64, 16}, {96, 47}};
    int tick = 0;
    for (const auto& e : expected) {
        while (tick <= e.tick) {
            Frame();
            ++tick;
        }
        EXPECT_EQ(title_->BoxColour(), e.level << 16 | e.level << 8 | e.level) << e.tick;
    }
}

TEST_F(TitleScreenTest, TheBoxFollowsTheWidestNameOrItsCoordinates) {
    // Font 1 advances 5 columns per letter: "SURVIVAL" is 40 wide.
    Load(kAllItems, "[Title Info]\nmenu.item.font = 1, 0, 0\n");
    EXPECT_TRUE(title_->BoxVisible());
    EXPECT_EQ(title_->BoxCursor().x1, 1 - 20);
    EXPECT_EQ(title_->BoxCursor().y1, -13);
    EXPECT_EQ(title_->BoxCursor().x2, 20);
    EXPECT_EQ(title_->BoxCursor().y2, 2);
    Load(kAllItems, "[Title Info]\nmenu.item.font = 1\nmenu.boxcursor.coords = -30, -8\n");
    EXPECT_EQ(title_->BoxCursor().x1, -30);
    EXPECT_EQ(title_->BoxCursor().y1, -8);
    EXPECT_EQ(title_->BoxCursor().x2, 320);
    EXPECT_EQ(title_->BoxCursor().y2, 2);
    Load(kAllItems, "[Title Info]\nmenu.boxcursor.visible = 0\n");
    EXPECT_FALSE(title_->BoxVisible());
}

TEST_F(TitleScreenTest, AMenuWithoutNamesStillRuns) {
    std::string none;
    for (const char* item : {"arcade", "versus", "teamarcade", "teamversus", "teamcoop", "survival", "survivalcoop",
                             "training", "watch", "options", "exit", "network"}) {
        none += std::string("menu.itemname.") + item + " = \"\"\n";
    }
    Load(none);
    EXPECT_EQ(Tap(kInputDown), 0);
    EXPECT_EQ(Tap(kInputUp), 0);
    EXPECT_EQ(Tap(kInputB), 0);  // nothing to choose
    title_->Draw(nullptr, 2);
    EXPECT_EQ(Tap(kInputEscape), kMenuExit);
}

TEST_F(TitleScreenTest, MusicPlaysWhileTheTitleLives) {
    pack_.Write("data/title.ogg", "not really music");
    Load("", "[Music]\ntitle.bgm = title.ogg\ntitle.bgm.loop = 1, 0\n");
    ASSERT_EQ(pack_.mixer.musicPaths.size(), 1u);
    EXPECT_NE(pack_.mixer.musicPaths[0].find("title.ogg"), std::string::npos);
    ASSERT_FALSE(pack_.mixer.musicCalls.empty());
    EXPECT_EQ(pack_.mixer.musicCalls.back(), "play 1");  // the second value 0: once
    EXPECT_GE(pack_.mixer.delayedMs, 100u);
    title_.reset();
    EXPECT_FALSE(IsMusicLoaded());
    Load("", "[Music]\ntitle.bgm = title.ogg\ntitle.bgm.loop = 0\n");
    EXPECT_EQ(pack_.mixer.musicCalls.back(), "play -1");  // no second value: for ever
}

TEST_F(TitleScreenTest, ItemsAreDrawnInsideTheWindow) {
    ScreenFixture screen(320, 240);
    ASSERT_TRUE(screen.ok());
    // One visible row at y 100; the window is rows 86 to 110 (margins of one spacing).
    Load(kAllItems, "[Title Info]\nmenu.pos = 160, 100\nmenu.item.font = 1\nmenu.item.active.font = 1\n"
                    "menu.window.visibleitems = 1\n");
    Frame();  // the box takes its first colour
    ResetRenderer();
    title_->Draw(nullptr, 0);
    title_->Draw(nullptr, 1);
    title_->Draw(nullptr, 3);
    EXPECT_EQ(screen.Row(90, 0, 319).find('#'), std::string::npos);  // other passes draw nothing
    title_->Draw(nullptr, 2);
    const auto drawn = [&](int y) { return screen.Row(y, 0, 319).find('#') != std::string::npos; };
    EXPECT_TRUE(drawn(90));    // the box, 13 rows above the text line up to 2 below
    EXPECT_FALSE(drawn(87));   // above the box
    EXPECT_FALSE(drawn(124));  // the third item lies outside the window
    int rowsDrawn = 0;
    for (int y = 0; y < 240; ++y) rowsDrawn += drawn(y) ? 1 : 0;
    EXPECT_GT(rowsDrawn, 10);
    EXPECT_FALSE(drawn(111));
}

}  // namespace
