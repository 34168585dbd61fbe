// FakeNetClock.h -- a network clock that tests move by hand, installed while alive.
#pragma once

#include "engine/platform/net/NetClock.h"

#include <atomic>
#include <cstdint>

// Reads return the time and then move it on by `step` ms; Advance moves it at once. Both
// may be used from another thread than the one that waits on the clock.
class FakeNetClock : public NetClock {
public:
    explicit FakeNetClock(uint32_t step = 0) : step(step) { SetNetClock(this); }
    ~FakeNetClock() override { SetNetClock(nullptr); }

    uint32_t Ticks() override {
        ++reads;
        return now.fetch_add(step);
    }
    void Advance(uint32_t ms) { now += ms; }

    std::atomic<uint32_t> now{0};
    std::atomic<uint32_t> step;
    std::atomic<int> reads{0};
};
