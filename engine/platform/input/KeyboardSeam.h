// KeyboardSeam.h -- where the keyboard devices read the key state from.
//
// The engine reads SDL's key array (SDL_GetKeyState) and modifiers (SDL_GetModState);
// tests install their own source and script the keys frame by frame.
#pragma once

#include <cstdint>

// One look at the keyboard: a key array indexed by SDL 1.2 key code (non-zero: held)
// and the modifier mask.
struct KeyboardView {
    const uint8_t* keys = nullptr;
    int keyCount = 0;
    int modifiers = 0;

    // Whether `key` is held; a code outside the array reads as not held.
    bool Held(int key) const { return key >= 0 && key < keyCount && keys && keys[key] != 0; }
};

// Fills `view` with the keyboard's state of this moment.
using KeyboardSource = void (*)(KeyboardView& view);

// Installs the key state source; null restores SDL's.
void SetKeyboardSource(KeyboardSource source);

// The keyboard's state of this moment, through the installed source.
KeyboardView ReadKeyboardState();
