// FakeKeyboard.h -- a scripted key array installed as the keyboard's source while alive.
#pragma once

#include "engine/platform/input/KeyboardSeam.h"

#include <SDL_keysym.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class FakeKeyboard {
public:
    FakeKeyboard() {
        Release();
        SetKeyboardSource(Fill);
    }
    ~FakeKeyboard() { SetKeyboardSource(nullptr); }

    // Exactly these keys are held from now on.
    void Hold(std::initializer_list<int> keys) { Hold(std::vector<int>(keys)); }
    void Hold(const std::vector<int>& keys) {
        Release();
        for (int key : keys) Keys()[key] = 1;
    }
    void Release() { std::memset(Keys(), 0, SDLK_LAST); }

private:
    static uint8_t* Keys() {
        static uint8_t keys[SDLK_LAST];
        return keys;
    }
    static void Fill(KeyboardView& view) {
        view.keys = Keys();
        view.keyCount = SDLK_LAST;
        view.modifiers = 0;
    }
};
