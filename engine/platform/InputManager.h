// InputManager.h -- both players' input states, read once per frame.
#pragma once

#include <cstdint>

// Bits of one player's 32-bit input state.
enum InputBits : uint32_t {
    kInputUp = 0x1,
    kInputDown = 0x2,
    kInputLeft = 0x4,
    kInputRight = 0x8,
    kInputY = 0x10,
    kInputA = 0x20,
    kInputX = 0x40,
    kInputB = 0x80,
    kInputZ = 0x100,
    kInputC = 0x200,
    kInputStart = 0x1000,    // button s: player 1's twelfth key
    kInputCapture = 0x2000,  // screenshot
    kInputEscape = 0x4000,
    kInputStored = 0x80000000u,  // set in every stored state
};

// One player's input of the current frame.
class InputState {
public:
    virtual ~InputState() = default;

    int facing = 1;  // 1 right, -1 left
    uint32_t current = 0;
    uint32_t changed = 0;
    uint32_t pressed = 0;   // newly down this frame
    uint32_t released = 0;  // newly up this frame
    uint32_t previous = 0;
};

class InputManager {
public:
    // Reads every player's device once (one frame).
    void Poll();

    // Player 0 is side 1, player 1 side 2.
    InputState& State(int player) { return states_[player & 1]; }

private:
    InputState states_[2];
};

// The global input manager.
InputManager& GetInputManager();
