// FrameClock.h -- the millisecond clock and sleep that frame pacing uses.
//
// Only the main loop's pacing reads this clock; game time comes from ticks. Tests
// install a fake clock so pacing is checked without timing real frames.
#pragma once

#include <cstdint>

class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Milliseconds since an arbitrary start; wraps around after 2^32 ms.
    virtual uint32_t Ticks() = 0;
    // Sleeps for about `ms` milliseconds.
    virtual void Delay(uint32_t ms) = 0;
};

// The installed clock: SDL_GetTicks and SDL_Delay unless a test installed another.
FrameClock& GetFrameClock();

// Installs `clock` (not owned; it must outlive its use). Null restores the SDL clock.
void SetFrameClock(FrameClock* clock);
