// BundledMenuTest.cpp -- the menus run on the bundled screen pack as the game runs them:
// the logo and the intro play their whole length and hand over to the title, which
// draws a full picture, leads to a select screen and, left alone, starts a demo match
// between two bundled fighters. The engine program itself starts on the pack and keeps
// running.
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/MenuScene.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SelectScreen.h"
#include "engine/match/menu/VersusScreen.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/ScreenPackNames.h"
#include "tests/content/GameFolder.h"
#include "tests/platform/input/FakeKeyboard.h"
#include "tests/support/RecordingMixer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

namespace {

class BundledMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        ASSERT_TRUE(game_.Converted());
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        VideoSettings settings;
        settings.stretch = false;
        ASSERT_TRUE(InitVideo(settings));
    }
    void TearDown() override {
        scene_.reset();
        ShutdownVideo();
        FreeRasterizer();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FreeArchives();
        ResetAll();
    }
    static void ResetAll() {
        ResetEngineSettings();
        GetEngineSettings().speedup = true;  // no waiting between frames
        ResetMainLoop();
        ResetMenuDemoState();
        ResetTitleScreenMemory();
        ResetGameType();
        ResetInputManager();
        ResetEngineControls();
        ResetScreenPackNames();
        ResetArchives();
        ResetSelection();
    }

    // One frame as the main loop runs it: input, update, then drawing and presenting.
    int Frame(std::initializer_list<int> keys = {}) {
        keyboard_.Hold(keys);
        return RunFrame(*scene_);
    }
    template <typename T>
    bool Shows() const {
        for (const auto& object : scene_->Objects())
            if (dynamic_cast<T*>(object.get())) return true;
        return false;
    }
    // Frames until the title shows (at most `limit`); the count, or -1.
    int FramesUntilTitle(int limit) {
        for (int n = 1; n <= limit; ++n) {
            if (Frame() != 0) return -1;
            if (Shows<TitleScreen>()) return n;
        }
        return -1;
    }
    // The number of different colours on the screen.
    static size_t Colours() {
        SDL_Surface* s = GetTargetSurface();
        std::set<uint16_t> seen;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            seen.insert(row, row + s->w);
        }
        return seen.size();
    }

    RecordingMixer mixer_;
    ScopedMixer scopedMixer_{mixer_};
    GameFolder game_;
    FakeKeyboard keyboard_;
    std::unique_ptr<MenuScene> scene_ = std::make_unique<MenuScene>();
};

TEST_F(BundledMenu, LogoAndIntroPlayThroughToTheTitle) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(scene_->Init(kMenuLogo), 0);
    ASSERT_TRUE(Shows<Storyboard>());
    // The logo (180 frames) and the intro's two scenes (240 each), each storyboard
    // ending one update after its last scene: a storyboard that failed to load would
    // reach the title early.
    EXPECT_EQ(FramesUntilTitle(1000), 181 + 481);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(mixer_.musicCalls.empty(), false) << "the intro and the title start their music";

    for (int n = 0; n < 30; ++n) Frame();  // past the fade-in
    EXPECT_GT(Colours(), 40u) << "sky, hills, moth, lettering, panel and menu text";
}

TEST_F(BundledMenu, TheTitleLeadsToTheVersusSelectScreen) {
    ASSERT_EQ(scene_->Init(kMenuTitle), 0);
    ASSERT_TRUE(Shows<TitleScreen>());
    for (int n = 0; n < 20; ++n) Frame();
    Frame({SDLK_DOWN});
    Frame();
    EXPECT_EQ(Frame({SDLK_x}), 0);  // b chooses the item under the cursor
    for (int n = 0; n < 20 && Shows<TitleScreen>(); ++n) Frame();  // the fade-out
    EXPECT_TRUE(Shows<SelectScreen>());
    EXPECT_EQ(GetGameType(), 1) << "versus";
}

// A versus selection on the bundled grid: side 1 takes the left cell, side 2 walks from
// the right cell over the random one to the left and takes it too, side 1 moves from the
// random stage to the first one and takes it;
// the versus screen shows for its time and the menu ends for the match.
TEST_F(BundledMenu, AVersusSelectionLeadsThroughTheVersusScreenToTheMatch) {
    ASSERT_EQ(scene_->Init(kMenuVersus), 0);
    ASSERT_TRUE(Shows<SelectScreen>());
    const std::initializer_list<int> presses[] = {{SDLK_x}, {SDLK_KP4}, {SDLK_KP4}, {SDLK_KP_DIVIDE}, {SDLK_RIGHT}, {SDLK_x}};
    for (int n = 0; n < 15; ++n) Frame();  // past the fade-in
    for (const auto& keys : presses) {
        EXPECT_EQ(Frame(keys), 0);
        Frame();
    }
    for (int n = 0; n < 30 && !Shows<VersusScreen>(); ++n) Frame();  // the fade-out
    ASSERT_TRUE(Shows<VersusScreen>());
    EXPECT_EQ(GetSelectedCharacter(0), 0);
    EXPECT_EQ(GetSelectedCharacter(4), 0);
    EXPECT_EQ(GetSelection().selectedStage, 0);
    int frames = 0, result = 0;
    while (result == 0 && frames < 400) {
        result = Frame();
        ++frames;
    }
    EXPECT_EQ(result, 1);
    EXPECT_GE(frames, 150);
    EXPECT_EQ(GetNextSceneId(), 2);
}

TEST_F(BundledMenu, AnIdleTitleStartsADemoBetweenTwoBundledFighters) {
    ASSERT_EQ(scene_->Init(kMenuTitle), 0);
    int frames = 0, result = 0;
    while (result == 0 && frames < 700) {
        result = Frame();
        ++frames;
    }
    // Ten seconds of idling, the fade-out, then the menu ends for the match.
    EXPECT_EQ(result, 1);
    EXPECT_GT(frames, 600);
    EXPECT_EQ(GetNextSceneId(), 2);
    for (int slot : {0, 4}) EXPECT_TRUE(GetSelectDef().IsCharacterEntry(GetSelectedCharacter(slot))) << slot;
}

// Each fighter's arcade intro (named in its definition, relative to its folder) plays its
// 200 frames before the versus screen.
TEST_F(BundledMenu, EachFightersArcadeIntroPlaysBeforeTheVersusScreen) {
    ASSERT_NE(GetSystemDef(), nullptr);
    for (int entry : {0, 2}) {
        SCOPED_TRACE(entry);
        GetSelection().selectedCharacter[0] = entry;
        scene_ = std::make_unique<MenuScene>();
        ASSERT_EQ(scene_->Init(kMenuArcadeIntro), 0);
        ASSERT_TRUE(Shows<Storyboard>());
        int frames = 0;
        while (Shows<Storyboard>() && frames < 400) {
            EXPECT_EQ(Frame(), 0);
            ++frames;
        }
        EXPECT_EQ(frames, 201);
    }
}

// The program on the bundled folder: it must not end by itself (a screen pack it cannot
// read ends it at once with 255); it runs until it is stopped, and a SIGTERM stops it
// (SDL's own handler would turn the signal into an event the main loop never reads).
TEST(BundledProgram, StartsOnTheBundledPackAndRunsUntilTerminated) {
    GameFolder game;
    ASSERT_TRUE(game.Converted());
    std::filesystem::copy_file(QM_ENGINE_PATH, game.Path() + "quellmoth");
    const std::string command = "cd '" + game.Path() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM -k 20 3 ./quellmoth </dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // timeout exits with 124 when its TERM ended the program, 137 when it had to KILL it.
    EXPECT_EQ(WEXITSTATUS(status), 124) << "the program ended by itself or ignored SIGTERM";
}

}  // namespace
