// CombatState.h -- the hit-related part of every actor.
#pragma once

#include <cstdint>

// What the last hit or guard left in an actor, and its own move-contact counters.
struct GetHitState {
    float xVel = 0.0f;  // get-hit velocity in world terms
    float yVel = 0.0f;
    int32_t lieDownTimer = 0;   // ticks
    uint8_t lieDownMarker = 0;  // lets the lie-down timer count
    int32_t moveContact = 0;    // counting up while non-zero
    int32_t moveGuarded = 0;
    int32_t moveHit = 0;
    int32_t hitShakeTime = 0;   // ticks; counts down while above 0
    int32_t hitTime = 0;        // ticks; counts down to -1 once the shake is over
    int32_t hitTicks = 0;       // ticks in a get-hit move type; counts up from 0
};

struct CombatState {
    uint8_t hitDefActive = 0;   // a hit definition is present
    GetHitState getHit;
    int32_t stateJuggleCost = 0;  // the JUGGLE parameter of the current statedef
    int32_t jugglePoints = 0;     // what is left of the air juggle points
};
