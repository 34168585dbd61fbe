// InputManager.h -- both players' input states, read once per frame, with 300 frames
// of history for command recognition.
//
// Player 0 is side 1, player 1 side 2. Each player has one input device and one output
// device, owned by the manager (null devices at start). The history runs backwards:
// n frames back is n entries further on from the newest.
#pragma once

#include "engine/platform/input/InputDevices.h"
#include "engine/platform/input/InputState.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>

class InputManager {
public:
    static constexpr int kHistoryLength = 300;  // frames

    InputManager();

    // Once per frame: steps the history back one entry, reads both input devices into
    // the states and the history, then hands each local input's undelayed state to that
    // player's output device.
    void Poll();

    // Every history entry (facing included) to kInputStored, position 0, then Reset of
    // both input devices. Called when a match starts.
    void Reset();

    // Deletes the player's old device and takes `device`; null installs a null device.
    void SetInputDevice(int player, std::unique_ptr<InputDevice> device);
    void SetOutputDevice(int player, std::unique_ptr<OutputDevice> device);
    InputDevice& GetInputDevice(int player) { return *inputs_[Side(player)]; }
    OutputDevice& GetOutputDevice(int player) { return *outputs_[Side(player)]; }

    // The current, pressed or released bits of the frame n back (0: this frame; any n,
    // taken modulo the history length), turned round when that frame's facing was -1.
    uint32_t Held(int player, int n) const {
        const InputRecord& entry = Entry(player, n);
        return RemapFacingBits(entry.current, entry.facing);
    }
    uint32_t Pressed(int player, int n) const {
        const InputRecord& entry = Entry(player, n);
        return RemapFacingBits(entry.pressed, entry.facing);
    }
    uint32_t Released(int player, int n) const {
        const InputRecord& entry = Entry(player, n);
        return RemapFacingBits(entry.released, entry.facing);
    }

    InputState& State(int player) { return states_[Side(player)]; }
    const InputState& State(int player) const { return states_[Side(player)]; }

    // The state of the first player whose input is local; a blank state when neither
    // is (the screenshot keys read only this machine's keyboard).
    const InputState& LocalState() const;

    int HistoryPosition() const { return historyPosition_; }

private:
    static int Side(int player) {
        assert(player == 0 || player == 1);
        return player == 1 ? 1 : 0;
    }
    const InputRecord& Entry(int player, int n) const {
        int index;
        if (n >= 0 && n < kHistoryLength) {
            index = historyPosition_ + n;
            if (index >= kHistoryLength) index -= kHistoryLength;
        } else {
            index = (historyPosition_ + n % kHistoryLength + kHistoryLength) % kHistoryLength;
        }
        return history_[Side(player)][index];
    }
    void ClearHistory();

    InputState states_[2];
    std::unique_ptr<InputDevice> inputs_[2];
    std::unique_ptr<OutputDevice> outputs_[2];
    int historyPosition_ = 0;  // 0..299
    std::array<InputRecord, kHistoryLength> history_[2];
};

// The global input manager.
InputManager& GetInputManager();

// Device set-ups. Outside network games: player 0 plays keyboard set 0 undelayed, and
// player 1 keyboard set 1 in versus, team versus, team cooperative and survival
// cooperative games, else nothing; both outputs go nowhere.
void InstallLocalInputDevices(int gameType);
// After a match: player 0 keyboard set 0, player 1 nothing, outputs nowhere.
void InstallMenuInputDevices();

// A fresh manager: null devices, blank states, cleared history (for tests).
void ResetInputManager();
