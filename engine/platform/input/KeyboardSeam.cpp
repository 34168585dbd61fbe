// KeyboardSeam.cpp -- the key state source: SDL's unless a test installs one.
#include "engine/platform/input/KeyboardSeam.h"

#include <SDL.h>

namespace {

void ReadSdlKeyboard(KeyboardView& view) {
    int count = 0;
    view.keys = SDL_GetKeyState(&count);
    view.keyCount = view.keys ? count : 0;
    view.modifiers = static_cast<int>(SDL_GetModState());
}

KeyboardSource keyboardSource = ReadSdlKeyboard;

}  // namespace

void SetKeyboardSource(KeyboardSource source) { keyboardSource = source ? source : ReadSdlKeyboard; }

KeyboardView ReadKeyboardState() {
    KeyboardView view;
    keyboardSource(view);
    return view;
}
