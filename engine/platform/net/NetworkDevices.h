// NetworkDevices.h -- the remote player's input from the peer, and the local player's
// input to it, four little-endian bytes per frame each way.
#pragma once

#include "engine/platform/input/InputDevices.h"

#include <cstdint>

// How long a read waits for the peer's state before the peer counts as lost (ms).
constexpr uint32_t kNetInputTimeoutMs = 30000;

// The remote player's state, received from the network slot of the player it plays
// (slot 0 for player 0, slot 1 for player 1).
class NetworkInputDevice : public InputDevice {
public:
    // The first `skipFrames` reads give kInputStored without touching the network.
    explicit NetworkInputDevice(int skipFrames) : skipFrames_(skipFrames) {}

    const char* Name() const override { return "Input Device Network"; }
    // Blocks until the peer's 4 bytes arrive, at most kNetInputTimeoutMs on the network
    // clock (NetClock.h). Returns 0 when the slot is empty; a failed or timed-out receive
    // closes the slot and returns 0. Bits that only this machine acts on (the capture
    // key) are dropped.
    uint32_t Read(int player) override;
    bool IsLocal() const override { return false; }

private:
    int skipFrames_;
};

// Sends the local player's state to every connected peer.
class NetworkOutputDevice : public OutputDevice {
public:
    const char* Name() const override { return "Output Device Network"; }
    // Returns 0; a lost peer shows on the receiving side.
    int Write(int player, uint32_t state) override;
};

// Network game set-up: the local player (0 on the host, 1 on the joining side) plays
// keyboard set 0 three frames late and sends its state to the peer; the other player
// reads the peer's, three frames skipped, so both machines play the same inputs in the
// same frame.
void InstallNetworkInputDevices(bool host);

// Changes how long a network read waits for the peer (for tests); 0 restores the default.
void SetNetInputTimeout(uint32_t ms);
