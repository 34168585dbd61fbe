// InputDevices.h -- where a player's input comes from and where it goes.
//
// The input manager owns one input device and one output device per player and calls
// them once per frame. The keyboard device is in KeyboardInputDevice.h, the network
// devices in NetworkDevices.h.
#pragma once

#include <cstdint>

class Device {
public:
    virtual ~Device() = default;
    // The device's name for messages; empty by default.
    virtual const char* Name() const { return ""; }
    // Puts the device back to its start; returns 0.
    virtual int Reset() { return 0; }
};

class InputDevice : public Device {
public:
    // This frame's raw 32-bit state of `player` (0 side 1, 1 side 2).
    virtual uint32_t Read(int player) = 0;
    // The raw state of the latest Read before any delay; 0 by default.
    virtual uint32_t LastState() const { return 0; }
    // Whether the input is played at this machine (its state goes to the output device).
    virtual bool IsLocal() const = 0;
};

class OutputDevice : public Device {
public:
    // Passes this frame's local raw state of `player` on; returns 0.
    virtual int Write(int player, uint32_t state) = 0;
};

// No input: every read is 0.
class NullInputDevice : public InputDevice {
public:
    const char* Name() const override { return "Input Device Null"; }
    uint32_t Read(int) override { return 0; }
    bool IsLocal() const override { return false; }
};

// Output nowhere.
class NullOutputDevice : public OutputDevice {
public:
    const char* Name() const override { return "Output Device Null"; }
    int Write(int, uint32_t) override { return 0; }
};
