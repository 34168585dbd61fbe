// FrameClock.cpp -- the SDL clock and the installed-clock seam.
#include "engine/platform/system/FrameClock.h"

#include <SDL.h>

namespace {

// Forwards the pacing's clock calls to SDL unless another clock is installed.
class SdlFrameClock : public FrameClock {
public:
    uint32_t Ticks() override { return SDL_GetTicks(); }
    void Delay(uint32_t ms) override { SDL_Delay(ms); }
};

SdlFrameClock sdlClock;
// Never null, since SetFrameClock swaps null for sdlClock; GetFrameClock can therefore dereference
// it unchecked.
FrameClock* installedClock = &sdlClock;

}  // namespace

FrameClock& GetFrameClock() { return *installedClock; }

void SetFrameClock(FrameClock* clock) { installedClock = clock ? clock : &sdlClock; }
