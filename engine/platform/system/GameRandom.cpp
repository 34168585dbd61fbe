// GameRandom.cpp -- the 23-bit shift register.
#include "engine/platform/system/GameRandom.h"

#include <cstdint>

namespace {

constexpr uint32_t kLow23 = 0x7FFFFF;
constexpr uint32_t kNonZeroState = 1;  // the state that stands in for a dead seed

uint32_t gameRandomState = kNonZeroState;

}  // namespace

void SeedGameRandom(int seed) {
    const uint32_t state = static_cast<uint32_t>(seed);
    gameRandomState = (state & kLow23) != 0 ? state : kNonZeroState;
}

int GameRandom() {
    const uint32_t s = gameRandomState;
    gameRandomState = ((s << 1) & kLow23) | (((s >> 22) ^ (s >> 4)) & 1);
    return static_cast<int>(gameRandomState);
}

void ResetGameRandom() { gameRandomState = kNonZeroState; }
