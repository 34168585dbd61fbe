// InputManager.cpp -- the input manager: devices, states, history and set-ups.
#include "engine/platform/input/InputManager.h"

#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/system/Screenshots.h"

#include <utility>

namespace {

// Poll drives the input: each player's device is read into that player's InputState, a record of
// it goes into the history ring, and local input is then passed on to the output devices. The free
// functions below work on this one instance and change the set-up by swapping its devices. A null
// device is replaced by a do-nothing one, so the device pointers can be used without a check.
InputManager inputManager;

// Looks the state up at each call, so it follows later device changes.
const InputState& LocalCaptureState() { return inputManager.LocalState(); }

constexpr InputRecord kEmptyRecord = {static_cast<int32_t>(kInputStored), kInputStored, kInputStored,
                                      kInputStored, kInputStored, kInputStored};

bool TwoPlayerGame(int gameType) {
    return gameType == 1 || gameType == 3 || gameType == 4 || gameType == 6;
}

}  // namespace

InputManager::InputManager() {
    for (int p = 0; p < 2; ++p) {
        inputs_[p] = std::make_unique<NullInputDevice>();
        outputs_[p] = std::make_unique<NullOutputDevice>();
    }
    ClearHistory();
    SetLocalCaptureInput(LocalCaptureState);
}

void InputManager::ClearHistory() {
    historyPosition_ = 0;
    for (auto& ring : history_) ring.fill(kEmptyRecord);
}

void InputManager::Poll() {
    // The ring fills backwards: adding the length minus one steps back one slot without going
    // negative. With a length of 10, position 0 goes to 9, then 8, so the record n frames old is
    // at (historyPosition_ + n) % 10.
    historyPosition_ = (historyPosition_ + kHistoryLength - 1) % kHistoryLength;
    for (int p = 0; p < 2; ++p) {
        states_[p].Update(inputs_[p]->Read(p));
        history_[p][historyPosition_] = states_[p].Record();
    }
    for (int p = 0; p < 2; ++p) {
        // LastState is sent instead of the value Read returned, so a device that delays its input
        // still passes on the undelayed state.
        if (inputs_[p]->IsLocal()) outputs_[p]->Write(p, inputs_[p]->LastState());
    }
}

void InputManager::Reset() {
    ClearHistory();
    for (auto& input : inputs_) input->Reset();
}

void InputManager::SetInputDevice(int player, std::unique_ptr<InputDevice> device) {
    if (!device) device = std::make_unique<NullInputDevice>();
    inputs_[Side(player)] = std::move(device);
    SetLocalCaptureInput(LocalCaptureState);
}

void InputManager::SetOutputDevice(int player, std::unique_ptr<OutputDevice> device) {
    if (!device) device = std::make_unique<NullOutputDevice>();
    outputs_[Side(player)] = std::move(device);
}

const InputState& InputManager::LocalState() const {
    // Static because a reference to it is returned; when both sides are local, side 1 wins.
    static const InputState blank;
    for (int p = 0; p < 2; ++p) {
        if (inputs_[p]->IsLocal()) return states_[p];
    }
    return blank;
}

InputManager& GetInputManager() { return inputManager; }

void InstallLocalInputDevices(int gameType) {
    InputManager& manager = GetInputManager();
    manager.SetInputDevice(0, std::make_unique<KeyboardInputDevice>(0, 1));
    if (TwoPlayerGame(gameType)) {
        manager.SetInputDevice(1, std::make_unique<KeyboardInputDevice>(1, 1));
    } else {
        manager.SetInputDevice(1, nullptr);
    }
    manager.SetOutputDevice(0, nullptr);
    manager.SetOutputDevice(1, nullptr);
}

// Game type 0 is not a two-player type, so only side 1 gets a keyboard.
void InstallMenuInputDevices() { InstallLocalInputDevices(0); }

void ResetInputManager() {
    InputManager& manager = GetInputManager();
    for (int p = 0; p < 2; ++p) {
        manager.SetInputDevice(p, nullptr);
        manager.SetOutputDevice(p, nullptr);
        manager.State(p) = InputState{};
    }
    // The devices are already replaced here, so this resets the null devices and clears the
    // history.
    manager.Reset();
}
