// MenuScene.cpp -- the menu scene's start and end, and entering its screen modes.
#include "engine/match/menu/MenuScene.h"

#include "engine/match/menu/OptionsScreen.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/SelectScreen.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/TitleScreen.h"
#include "engine/match/menu/VersusScreen.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/system/SceneFactory.h"
#include "engine/platform/system/ScreenPackNames.h"

namespace {

// The scene id that ends the main loop (no scene has it).
constexpr int kSceneEndProgram = 3;

}  // namespace

int MenuScene::Init(int mode) {
    MenuDemoState& demo = GetMenuDemoState();
    // The count outlives the scene, so it carries on through a demo match only while demoActive is
    // still set; a start without a running demo begins again at 0.
    if (!demo.demoActive) demo.demoCycles = 0;
    showVersusScreen = 1;
    systemDef = GetSystemDef();
    // OnEvent and the mode builders read systemDef, so a missing definition stops the scene before
    // a mode is entered or an input device is replaced.
    if (!systemDef) return -1;
    // Only the presence of the keys counts; a file that fails to load is skipped later.
    if ((mode == kMenuLogo && !HasStoryboardKey("logo.storyboard")) || mode == kMenuIntro) {
        // A logo without its key falls through to the intro, and an intro without its key to the
        // title: mode 15 with neither key becomes 12, and with only the intro key 16.
        mode = HasStoryboardKey("intro.storyboard") ? kMenuIntro : kMenuTitle;
    }
    SetScreenPackNames(systemDef->GetString("Info", "name", 0, ""), systemDef->GetString("Info", "author", 0, ""));
    const int ended = OnEvent(mode);
    InputManager& input = GetInputManager();
    for (int player = 0; player < 2; ++player) {
        input.SetInputDevice(player, std::make_unique<KeyboardInputDevice>(player, 1));
        input.State(player).facing = 1;
    }
    sortByPriority = false;
    // A mode that ends the menu at once (exit, fight) has requested its scene: go on
    // to it rather than run a scene without objects.
    return ended != 0 ? 1 : 0;
}

void MenuScene::Finish() { EmptyHook(); }

// Picks the builder by the row's kind. Builders call back in here when their mode has nothing to
// show, so the result has to pass through the whole chain: mode 13 with the versus screen off
// enters mode 14, which returns 1. A number that is no mode builds nothing and returns 0.
int MenuScene::OnEvent(int mode) {
    const MenuModeRow* row = FindMenuMode(mode);
    if (!row || !systemDef) return 0;
    switch (row->kind) {
    case kModeSelectScreen: return EnterSelectScreen(row->gameType);
    case kModeOptionsScreen: return EnterOptions();
    case kModeExit: SetNextScene(kSceneEndProgram, 0); return 1;
    case kModeTitleScreen: return EnterTitle();
    case kModeVersusScreen: return EnterVersusScreen();
    case kModeFight: SetNextScene(kSceneFight, 0); return 1;  // the match start event
    case kModeStoryboard:
        if (mode == kMenuLogo) return EnterLogo();
        if (mode == kMenuIntro) return EnterIntro();
        return EnterArcadeIntro();
    case kModeDemo: return EnterDemo();
    }
    return 0;
}

bool MenuScene::HasStoryboardKey(const char* key) const { return systemDef->Has("Files", key, 0); }

BackgroundSet* MenuScene::AddScreenBackground(const char* prefix) {
    std::string path;
    FindDataFile(path, "", "system.def");
    auto background = std::make_unique<BackgroundSet>();
    // The plain pointer is taken before the move empties `background`. The scene's object list
    // owns the set afterwards, so callers may use the result only while that object lives.
    BackgroundSet* set = background.get();
    set->Load(path, prefix, systemDef->sprites.get(), nullptr, kBgBuildAll);
    AddObject(std::move(background));
    return set;
}

int MenuScene::EnterSelectScreen(int gameType) {
    // The select screen chooses its flow by the current game type, so the type is set before the
    // screen is built.
    SetGameType(gameType);
    BackgroundSet* background = AddScreenBackground("SelectBG");
    auto screen = std::make_unique<SelectScreen>();
    screen->Load(*systemDef, background, GetMenuDemoState().demoActive != 0);
    AddObject(std::move(screen));
    return 0;
}

int MenuScene::EnterOptions() {
    AddScreenBackground("OptionBG");
    AddObject(std::make_unique<OptionsScreen>());
    return 0;
}

int MenuScene::EnterTitle() {
    MenuDemoState& demo = GetMenuDemoState();
    if (demo.demoActive) {
        ++demo.demoCycles;
        const int waitCycles = systemDef->GetInt("Demo Mode", "intro.waitcycles", 0, 1);
        // With a wait of 2, the first and second title visits after demos show the title; the
        // third makes the count 3, starts the intro and puts the count back to 0.
        if (waitCycles != 1 && demo.demoCycles > waitCycles) {
            demo.demoCycles = 0;
            // Cleared before the intro is entered: if the intro cannot load, it comes straight
            // back here, takes the other branch and builds the title.
            demo.demoActive = 0;
            return OnEvent(kMenuIntro);
        }
    } else {
        demo.demoCycles = 0;
    }
    demo.demoActive = 0;
    // The demo set-up may have turned the versus screen off, so the title turns it back on for the
    // matches that follow.
    showVersusScreen = 1;
    GetEngineControls().fightBarsDisplay = true;
    AddScreenBackground("TitleBG");
    auto title = std::make_unique<TitleScreen>();
    title->Load(*systemDef);
    AddObject(std::move(title));
    return 0;
}

int MenuScene::EnterVersusScreen() {
    // This comes before the test below, so a demo that skips the versus screen still fights as a
    // demo, and it replaces the versus type set by a demo's select screen.
    if (GetMenuDemoState().demoActive) SetGameType(kGameDemo);
    if (!showVersusScreen) return OnEvent(kMenuFight);
    BackgroundSet* background = AddScreenBackground("VersusBG");
    auto versus = std::make_unique<VersusScreen>();
    versus->Load(systemDef, background, GetMenuDemoState().demoActive != 0);
    AddObject(std::move(versus));
    return 0;
}
