// NetClock.cpp -- the monotonic clock and the installed-clock seam.
#include "engine/platform/net/NetClock.h"

#include <chrono>

namespace {

// Supplies the network's millisecond clock, the steady system clock unless another is installed.
class SteadyNetClock : public NetClock {
public:
    uint32_t Ticks() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        // The cast keeps the low 32 bits; unsigned subtraction of two readings still gives the
        // elapsed time across a wrap.
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
};

SteadyNetClock steadyClock;
NetClock* installedClock = &steadyClock;

}  // namespace

NetClock& GetNetClock() { return *installedClock; }

void SetNetClock(NetClock* clock) { installedClock = clock ? clock : &steadyClock; }
