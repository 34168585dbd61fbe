// MenuModeScreens.h -- the small screens of the menu modes: the options screen, and the
// stand-ins of the select and versus screens.
//
// The stand-ins keep the menu's course whole until those screens exist: each ends on its
// first update with the mode the real screen returns when it is done, so a match can
// start from the title.
#pragma once

#include "engine/platform/system/GameObject.h"

#include <SDL.h>

// Mode 10: draws nothing; returns to the title when player 1 presses Escape.
class OptionsScreen : public GameObject {
public:
    OptionsScreen();  // kind 0, layer 2, priority 256
    // 12 (title) when player 1's pressed state holds Escape, else 0.
    int Update(int arg) override;
    int Draw(SDL_Surface*, int) override { return 0; }
};

// Stands where the versus screen will be: returns 14 (the fight) on its first update.
// Draws nothing.
class VersusScreenPlaceholder : public GameObject {
public:
    VersusScreenPlaceholder();  // kind 0, layer 2, priority 256
    int Update(int arg) override;
    int Draw(SDL_Surface*, int) override { return 0; }
};
