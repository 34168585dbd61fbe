// KeyboardInputDevice.h -- a player's keys on the local keyboard, and the engine's
// control keys.
//
// Each read also handles Alt+Enter (full screen, once per press) and, while a match
// runs, the control keys: Pause or F11 pause, Scroll Lock single step (repeating while
// held), Ctrl+L bars, Ctrl+C collision boxes, Ctrl+D debug display, and with the debug
// keys on F1, F2, F3, F5 and Space the cheats. In a network match pause, step and the
// cheats do nothing: they would make the two machines compute different fights.
#pragma once

#include "engine/platform/input/InputDevices.h"
#include "engine/platform/input/KeyboardSeam.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One key of a key set: the SDL 1.2 key code and the input bit it sets.
struct KeyboardKey {
    uint32_t bit;
    int key;
};

// Twelve keys in the order up, down, left, right, a, b, c, x, y, z, capture, s.
using KeyboardKeySet = std::array<KeyboardKey, 12>;

// The two fixed key sets: 0 the arrows with z x c a s d q w, 1 the keypad.
// Returns null for any other number.
const KeyboardKeySet* GetKeyboardKeySet(int set);

class KeyboardInputDevice : public InputDevice {
public:
    // Key set 0 or 1 (any other number has no keys); the state comes out
    // `ringLength` - 1 reads late (a length below 1 counts as 1: no delay).
    KeyboardInputDevice(int keySet, int ringLength);

    const char* Name() const override { return "Input Device SDL KEYBOARD"; }
    // The delayed state; the first ringLength - 1 reads give kInputStored.
    uint32_t Read(int player) override;
    uint32_t LastState() const override { return lastState_; }
    bool IsLocal() const override { return true; }
    // Resetting keeps the delay ring as it is.

private:
    int keySet_;
    std::vector<uint32_t> ring_;
    std::size_t writePos_;
    std::size_t readPos_ = 0;
    uint32_t lastState_;
};

// The raw play state of the keys held in `keys` for key set `set`: nothing of the set
// while either Ctrl key is held; Escape and F12 always.
uint32_t ReadPlayKeys(const KeyboardView& keys, int set);

// Switches between window and full screen; returns whether it changed.
using FullScreenToggle = bool (*)();
// Installs what Alt+Enter calls; null: Alt+Enter does nothing.
void SetFullScreenToggle(FullScreenToggle toggle);

// Control key state shared by every keyboard device, so a key acts once per frame.
struct KeyboardControlState {
    int previousFlags = 0;     // control flags of the previous read
    int repeatCounter = 0;     // reads Scroll Lock has been held since its last step
    int repeatThreshold = 30;  // reads until the next repeated step
    bool fullScreenHeld = false;  // Alt+Enter was held at the previous read
};
const KeyboardControlState& GetKeyboardControlState();

// Forgets every held control key and the toggle (for tests).
void ResetKeyboardControls();
