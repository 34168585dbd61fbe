// CombatState.h -- the hit-related part of every actor.
#pragma once

#include "engine/platform/system/ObjectHandle.h"

#include <cstdint>
#include <vector>

class Character;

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
    uint8_t guarded = 0;        // the last hit was guarded
    uint8_t bound = 0;          // held by a target bind; cleared when no bind holds
    int32_t fallEnvShakeTime = 0;  // ticks of the fall's screen shake
    float fallEnvShakeFrequency = 0.0f;  // degrees per tick
    int32_t fallEnvShakeAmplitude = 0;   // pixels
    float fallEnvShakePhase = 0.0f;      // degrees
    int32_t fallCount = 0;      // falls of this combo (raised while in state 5100)
};

// One actor this actor's hits hold.
struct TargetEntry {
    int32_t hitId = 0;             // id of the hit definition that first hit the target
    Handle<Character> target;
    int32_t jugglePoints = 0;      // juggle points left for this target
};

// Attribute words a hit-by or hit-override slot holds, the ending -1 included.
inline constexpr int kSlotAttributeWords = 32;
inline constexpr int kHitBySlots = 2;
inline constexpr int kHitOverrideSlots = 8;

// HITBY (mode 0) or NOTHITBY (mode 1): which attacks may hit while its time lasts.
struct HitBySlot {
    int32_t mode = 0;
    int32_t time = 0;          // ticks left; 0 is inactive
    int32_t stateLetters = 0;  // S 1, C 2, A 4; 0 any
    int32_t attributes[kSlotAttributeWords] = {-1};  // ended by -1
};

// HITOVERRIDE: the state a matching attack sends the character to instead.
struct HitOverrideSlot {
    int32_t stateLetters = 0;
    int32_t attributes[kSlotAttributeWords] = {-1};  // ended by -1
    int32_t stateNo = -1;
    int32_t time = 0;  // ticks left; 0 is inactive
    uint8_t forceAir = 0;
};

// Guard distance of a cleared hit definition.
inline constexpr float kNoGuardDistance = -999.0f;

struct CombatState {
    uint8_t hitDefActive = 0;      // a hit definition is present
    float guardDistance = kNoGuardDistance;
    GetHitState getHit;
    ObjectHandle hitOwner;         // the character credited with this state's hits
    ObjectHandle boxSource;        // the projectile whose boxes a hit uses; empty for own
    std::vector<TargetEntry> targets;  // in the order first hit
    uint8_t reversalActive = 0;
    int32_t stateJuggleCost = 0;  // the JUGGLE parameter of the current statedef
    int32_t jugglePoints = 0;     // what is left of the air juggle points
    HitBySlot hitBy[kHitBySlots];
    HitOverrideSlot hitOverrides[kHitOverrideSlots];

    // Clears the hit definition's presence, the reversal, the box source and the
    // guarded flag; the guard distance becomes -999.
    void Reset();
    // Empties the target list; during a match, a target still alive loses its bind time.
    void ClearTargets();
};
