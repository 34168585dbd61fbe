// CombatState.h -- the hit-related part of every actor.
//
// Rules of use:
// - Every reference kept here across ticks is a handle (hit owner, box source, targets,
//   the last attacker): it is resolved through the running match and never touches an
//   object that is gone.
// - `hitDef` is this actor's attack (HitDef.h). Its hits are credited to `hitOwner`: the
//   character itself after HITDEF or REVERSALDEF, the creator's root for a projectile.
//   `boxSource` is empty for a character's own attack and names the projectile whose
//   collision boxes and position a projectile's attack uses.
// - `firstHit` is set by HITDEF and cleared when the first hit of that activation is
//   counted into the hit owner's hitCount.
// How the hit pipeline reaches the rest:
// - collecting hits: PruneTargets on every fighter; an actor attacks while in move type
//   A with `hitDef.present` or `reversalActive`; `hitDef.used` marks a definition that
//   hit or reversed in the tick, and resolution then clears `present`;
// - the hit test: PassesOpeningTests, PassesTradePriority and PassesJuggle
//   (HitEligibility.h) and HitBySlotsAllow on the defender's `hitBy` (HitSlots.h);
// - applying a hit: AddTarget on the hit owner's state, GetTargetJuggle and
//   SpendTargetJuggle for juggle points, FindHitOverride on the defender's
//   `hitOverrides` (a slot only ever holds a state number a script gave), and the
//   GetHitState fields below;
// - reversals: Character::CanBeReversedBy, which matches the reverser's `reversal`
//   against the attacking character's state type and `hitDef.attribute`;
// - projectiles: ReadHitDefParams with HitDefSettingFor the creating character, then
//   MarkPresent, `hitOwner` the creator's root and `boxSource` the projectile;
//   ProjectileContactLog.h records their contacts.
#pragma once

#include "engine/actors/hits/HitDef.h"
#include "engine/actors/hits/HitSlots.h"
#include "engine/platform/system/ObjectHandle.h"

#include <cstdint>
#include <vector>

class Character;

// What the last hit or guard left in an actor, and its own move-contact counters. The
// names after the fields are the GETHITVAR selectors that read them.
struct GetHitState {
    uint8_t snapGiven = 0;
    int32_t snapX = 0;  // XOFF
    int32_t snapY = 0;  // YOFF
    int32_t snapZ = 0;  // ZOFF
    float worldXVel = 0.0f;  // XVEL: get-hit velocity in world terms
    float worldYVel = 0.0f;  // YVEL
    float yAccel = 0.0f;     // YACCEL
    int32_t hitId = 0;       // CHAINID: the attacker's hit definition id
    Handle<Character> attacker;  // the hit owner of the last hit
    uint8_t guarded = 0;     // GUARDED: the last contact was guarded
    uint8_t bound = 0;       // ISBOUND: held by a target bind; cleared when no bind holds
    int32_t fall = 0;        // FALL
    int32_t fallDamage = 0;  // FALL.DAMAGE
    float fallXVel = 0.0f;   // FALL.XVEL
    float fallYVel = 0.0f;   // FALL.YVEL
    int32_t fallRecover = 0;      // FALL.RECOVER
    int32_t fallRecoverTime = 0;  // FALL.RECOVERTIME (ticks)
    int32_t fallKill = 0;         // FALL.KILL
    int32_t fallEnvShakeTime = 0;        // FALL.ENVSHAKE.TIME (ticks)
    float fallEnvShakeFrequency = 0.0f;  // FALL.ENVSHAKE.FREQ (degrees per tick)
    int32_t fallEnvShakeAmplitude = 0;   // FALL.ENVSHAKE.AMPL (pixels)
    float fallEnvShakePhase = 0.0f;      // FALL.ENVSHAKE.PHASE (degrees)
    int32_t hitType = 0;     // TYPE: the ground or air type that applied
    int32_t animType = 0;    // ANIMTYPE
    int32_t airType = 0;     // AIRTYPE
    int32_t groundType = 0;  // GROUNDTYPE
    int32_t damage = 0;      // DAMAGE
    int32_t fallCount = 0;   // FALLCOUNT: falls of this combo (raised in state 5100)
    int32_t hitTicks = 0;    // FALL.TIME (below 0 as 0): 0 from a hit that made the
                             // character fall, else -1; counts up in move type H
    int32_t hitShakeTime = 0;   // HITSHAKETIME (ticks); counts down while above 0
    int32_t hitTime = 0;        // HITTIME (ticks); counts down to -1 once the shake is over
    int32_t lieDownTimer = 0;   // RECOVERTIME (ticks)
    uint8_t lieDownMarker = 0;  // lets the lie-down timer count
    int32_t slideTime = 0;      // SLIDETIME (ticks)
    int32_t ctrlTime = 0;       // CTRLTIME (ticks)
    int32_t moveContact = 0;    // the actor's own hits: set on contact, counting up while
    int32_t moveGuarded = 0;    // non-zero
    int32_t moveHit = 0;
    float xVel = 0.0f;  // get-hit velocity relative to the facing (HITVEL, HITVELSET);
    float yVel = 0.0f;  // turning negates x
};

// One character this actor's hits hold.
struct TargetEntry {
    int32_t hitId = 0;          // id of the hit definition that first hit the target
    Handle<Character> target;
    int32_t jugglePoints = 0;   // juggle points left for this target
};

// The targets in the order they were first hit.
using TargetList = std::vector<TargetEntry>;

struct CombatState {
    HitDef hitDef;
    GetHitState getHit;
    ObjectHandle hitOwner;   // the character credited with this state's hits
    ObjectHandle boxSource;  // the projectile whose boxes a hit uses; empty for own
    TargetList targets;
    uint8_t firstHit = 0;    // the activation's first hit is still to be counted
    HitBySlot hitBy[kHitBySlots];
    HitOverrideSlot hitOverrides[kHitOverrideSlots];
    uint8_t reversalActive = 0;
    ReversalDef reversal;
    int32_t jugglePoints = 0;     // the root's DATA.AIRJUGGLE, set at round set-up and helper creation
    int32_t stateJuggleCost = 0;  // the JUGGLE parameter of the current statedef

    // Clears the hit definition's presence, the reversal, the box source and the
    // guarded flag; the guard distance becomes kNoGuardDistance.
    void Reset();

    // Lists `target` hit by `def`: true when it was listed already (nothing changes),
    // else appends {def.id, target, this state's juggle points} and returns false.
    bool AddTarget(const Character& target, const HitDef& def);
    // Empties the list; during a match, a target still alive loses its bind time.
    void ClearTargets();
    // Drops every target that is gone, dead or no longer in move type H. A dropped target
    // that is still held by the match first loses its get-hit hit id, attacker, fall
    // screen shake time and fall count, and its bind time; one that is gone is never
    // touched.
    void PruneTargets();
    // The juggle points left for `target`, or this state's own when it is not listed.
    int32_t GetTargetJuggle(const Character& target) const;
    // Takes `amount` from the target's juggle points, not below 0; nothing when it is
    // not listed.
    void SpendTargetJuggle(const Character& target, int32_t amount);
};
