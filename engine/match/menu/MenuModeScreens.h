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

// Stands where the select screen of modes 1 to 9 and 18 will be. Its first update picks a
// one-on-one match: side 1 the first loaded character of the select definition, side 2
// the second (the first again when there is only one, then in palette 2), a random
// stage, and returns 13 (the versus screen). Returns 12 (the title) instead when no
// character is loaded, and for the network game type, whose exchange only the select
// screen makes. Draws nothing.
class SelectScreenPlaceholder : public GameObject {
public:
    SelectScreenPlaceholder();  // kind 0, layer 2, priority 256
    int Update(int arg) override;
    int Draw(SDL_Surface*, int) override { return 0; }
};
