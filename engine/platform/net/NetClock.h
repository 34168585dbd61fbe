// NetClock.h -- the millisecond clock that the network's waits are measured on.
//
// Every network deadline (a new peer's greeting, the peer's input state, a stage
// transfer that stops moving) reads this clock, so tests can run a wait of many seconds
// in a fraction of one by installing a clock of their own.
#pragma once

#include <cstdint>

class NetClock {
public:
    virtual ~NetClock() = default;
    // Milliseconds since an arbitrary start; wraps around after 2^32 ms.
    virtual uint32_t Ticks() = 0;
};

// The installed clock: a monotonic clock unless a test installed another.
NetClock& GetNetClock();

// Installs `clock` (not owned; it must outlive its use). Null restores the default.
void SetNetClock(NetClock* clock);
