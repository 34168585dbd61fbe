// Fader.h -- the scene object that fades the whole logical screen to or from a colour.
//
// A fade runs from tick 0 to tick = length, both drawn, then stops drawing: a finished
// fade-out leaves nothing on the screen by itself, so its owner keeps the screen dark or
// ends the screen when the fade is over. Drawing leaves the clip full-screen and the
// mask off.
#pragma once

#include "engine/platform/system/GameObject.h"

#include <cstdint>

class Fader : public GameObject {
public:
    Fader();  // kind 6, layer 3, the largest priority (drawn after everything else)

    // Starts a fade of `colour` (0xRRGGBB) from cover strength fromAlpha to toAlpha (0..255)
    // over `length` frames.
    void Set(uint32_t colour, int fromAlpha, int toAlpha, int length);
    // From black to the picture over n frames.
    void FadeIn(int n) { Set(0, 255, 0, n); }
    // From the picture to black over n frames.
    void FadeOut(int n) { Set(0, 0, 255, n); }

    // Counts the fade's frames (up to length + 1). Returns 0.
    int Update(int arg) override;
    // In pass 3, while the fade runs: each channel becomes
    // min(255, colour channel times a / 255 + channel times (255 - a) / 256). Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    // The cover strength of the current tick (0..255).
    int CurrentAlpha() const;

    int tick = 100;  // frames of the current fade shown so far
    int fromAlpha = 0, toAlpha = 0;
    uint32_t colour = 0;  // 0xRRGGBB
    int length = 0;       // frames; 0 draws nothing
};
