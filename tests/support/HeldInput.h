// HeldInput.h -- a local input device that reports whatever raw input the test holds.
#pragma once

#include "engine/platform/input/InputDevices.h"

#include <cstdint>

// Player input read from `*state` on every frame, so the test changes it between frames.
class HeldInput : public InputDevice {
public:
    explicit HeldInput(uint32_t* state) : state_(state) {}
    uint32_t Read(int) override { return *state_; }
    bool IsLocal() const override { return true; }

private:
    uint32_t* state_;
};
