// MenuModes.h -- the menu scene's screens by number, and the demo globals.
//
// A screen of the menu ends by returning the next mode from its update; the menu scene
// then deletes every object and enters that mode. Mode 14 ends the menu for a match,
// mode 11 ends the program.
#pragma once

#include <cstdint>

enum MenuMode : int {
    kMenuArcade = 1,
    kMenuVersus = 2,
    kMenuTeamArcade = 3,
    kMenuTeamVersus = 4,
    kMenuTeamCoop = 5,
    kMenuSurvival = 6,
    kMenuSurvivalCoop = 7,
    kMenuTraining = 8,
    kMenuWatch = 9,
    kMenuOptions = 10,
    kMenuExit = 11,
    kMenuTitle = 12,
    kMenuVersusScreen = 13,
    kMenuFight = 14,
    kMenuLogo = 15,
    kMenuIntro = 16,
    kMenuArcadeIntro = 17,
    kMenuNetwork = 18,
    kMenuDemo = 19,
    kMenuModeCount = 19,
};

// What entering a mode builds.
enum MenuModeKind : int {
    kModeSelectScreen,  // "SelectBG" and the select screen, with the row's game type
    kModeOptionsScreen, // "OptionBG" and the options screen
    kModeExit,          // ends the program
    kModeTitleScreen,   // the demo cycle check, "TitleBG" and the title screen
    kModeVersusScreen,  // "VersusBG" and the versus screen, or the fight
    kModeFight,         // ends the menu for the match
    kModeStoryboard,    // logo, intro or arcade intro storyboard
    kModeDemo,          // the demo set-up
};

struct MenuModeRow {
    int mode;
    const char* name;
    MenuModeKind kind;
    int gameType;  // the game type a select screen sets; -1 for the other modes
};

// One row per mode, row i describing mode i + 1.
constexpr MenuModeRow kMenuModes[] = {
    {kMenuArcade, "arcade", kModeSelectScreen, 0},
    {kMenuVersus, "versus", kModeSelectScreen, 1},
    {kMenuTeamArcade, "team arcade", kModeSelectScreen, 2},
    {kMenuTeamVersus, "team versus", kModeSelectScreen, 3},
    {kMenuTeamCoop, "team cooperative", kModeSelectScreen, 4},
    {kMenuSurvival, "survival", kModeSelectScreen, 5},
    {kMenuSurvivalCoop, "survival cooperative", kModeSelectScreen, 6},
    {kMenuTraining, "training", kModeSelectScreen, 7},
    {kMenuWatch, "watch", kModeSelectScreen, 8},
    {kMenuOptions, "options", kModeOptionsScreen, -1},
    {kMenuExit, "exit", kModeExit, -1},
    {kMenuTitle, "title", kModeTitleScreen, -1},
    {kMenuVersusScreen, "versus screen", kModeVersusScreen, -1},
    {kMenuFight, "fight", kModeFight, -1},
    {kMenuLogo, "logo", kModeStoryboard, -1},
    {kMenuIntro, "intro", kModeStoryboard, -1},
    {kMenuArcadeIntro, "arcade intro", kModeStoryboard, -1},
    {kMenuNetwork, "network", kModeSelectScreen, 9},
    {kMenuDemo, "demo", kModeDemo, -1},
};

constexpr bool MenuModesInOrder() {
    for (int i = 0; i < kMenuModeCount; ++i) {
        if (kMenuModes[i].mode != i + 1) return false;
    }
    return sizeof kMenuModes / sizeof kMenuModes[0] == kMenuModeCount;
}
static_assert(MenuModesInOrder(), "kMenuModes: row i must describe mode i + 1");

// The row of `mode`, or null for a number that is no mode.
constexpr const MenuModeRow* FindMenuMode(int mode) {
    return mode >= 1 && mode <= kMenuModeCount ? &kMenuModes[mode - 1] : nullptr;
}

// The menu mode a match returns to when it ends or is left, and the select mode the
// versus screen's Escape goes back to, by game type: 2 after versus, 4 after team versus,
// 8 after training, 9 after watch, 18 after network, 12 (the title) after every other.
int ReturnModeFor(int gameType);

// The demo (attract mode) globals; they outlive the menu scene and the match.
struct MenuDemoState {
    uint8_t demoActive = 0;  // a demo runs: set by the demo set-up, cleared by the title
    int demoCycles = 0;      // title visits counted while demos follow each other
};

MenuDemoState& GetMenuDemoState();
// Both back to 0 (for tests).
void ResetMenuDemoState();
