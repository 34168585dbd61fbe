// ScreenColorOverlay.h -- the full-screen colour of ENVCOLOR: a scene object of kind 5
// that fills the screen with one colour while its time runs.
//
// Time is in ticks: above 0 it counts down by one per update; below 0 the colour stays
// for ever; 0 shows nothing. The overlay draws in the pass of its layer (2 under the
// characters' front, 3 over everything, as Apply chooses).
#pragma once

#include "engine/platform/system/GameObject.h"

#include <cstdint>

class ScreenColorOverlay : public GameObject {
public:
    // Kind 5, white, time 0, not under.
    ScreenColorOverlay();

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    // What ENVCOLOR hands over: the colour 0xRRGGBB, the time (ticks; negative: for
    // ever) and the under flag, which places the overlay in layer 2 with priority 65, or
    // else in layer 3 with priority 31.
    void Apply(uint32_t newColour, int newTime, bool newUnder);
    // The colour shows: its time is not 0 (actors then cast no shadow or reflection).
    bool IsActive() const { return time != 0; }

    uint32_t colour = 0xFFFFFF;  // 0xRRGGBB
    int time = 0;                // ticks left; negative: for ever
    bool under = false;
};
