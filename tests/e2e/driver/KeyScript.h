// KeyScript.h -- a player's scripted keys: a fixed sequence of held fighter inputs made
// from a seed, and the keyboard state that holds them.
#pragma once

#include <cstdint>

// Segments of 1 to 24 frames, each holding a direction (or none) and sometimes buttons,
// drawn from a private generator so nothing of the engine's randomness is touched. The
// same seed and player always give the same sequence.
class KeyScript {
public:
    KeyScript(uint32_t seed, int player);
    // The raw input bits (up, down, left, right and the six buttons) held this frame;
    // the next call gives the next frame.
    uint32_t Next();

private:
    uint32_t Draw();
    uint32_t state_;
    uint32_t held_ = 0;
    int framesLeft_ = 0;
};

// Sets the keys of keyboard key set `keySet` (0 or 1) that hold `bits` in `keys`, an
// array indexed by key code (at least 512 long), and clears the set's other keys.
void HoldKeys(uint8_t* keys, int keySet, uint32_t bits);
