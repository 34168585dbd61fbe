// FakeFrameClock.h -- a millisecond clock that moves only when read or slept on.
#pragma once

#include "engine/platform/system/FrameClock.h"

#include <cstdint>

// Every read returns the time and then moves it on by `readCost` ms (polling takes
// time, as on a real machine); Delay(ms) moves it on by ms. Installed while alive.
class FakeFrameClock : public FrameClock {
public:
    explicit FakeFrameClock(uint32_t start = 0, uint32_t readCost = 1)
        : now(start), readCost_(readCost) {
        SetFrameClock(this);
    }
    ~FakeFrameClock() override { SetFrameClock(nullptr); }

    uint32_t Ticks() override {
        ++reads;
        lastRead = now;
        now += readCost_;
        return lastRead;
    }
    void Delay(uint32_t ms) override {
        ++delays;
        now += ms;
    }

    uint32_t now;
    uint32_t lastRead = 0;  // the value the last read returned
    int reads = 0;
    int delays = 0;

private:
    uint32_t readCost_;
};
