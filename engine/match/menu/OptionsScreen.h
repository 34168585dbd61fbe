// OptionsScreen.h -- the screen of the options mode.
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
