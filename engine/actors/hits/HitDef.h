// HitDef.h -- the attack a character (HITDEF) or a projectile (PROJECTILE) may deliver.
//
// Rules of use:
// - HITDEF and PROJECTILE fill the record with ReadHitDefParams, one table of parameters
//   and defaults (HitDefParams.cpp); besides it only ATTACKDIST and CombatState::Reset
//   write a field the table reads (the guard distance).
//   A default that names another field takes that field's value after its own parameter
//   was read, so fields are read in the table's (this struct's) order.
// - `present` says the definition may hit; `used` is set by hit resolution for a
//   definition that hit or reversed in the tick, which then ends it.
// - The member defaults are the table's own fixed defaults, so a definition that was
//   never read behaves as one read from an empty parameter list, except for the defaults
//   that come from the character (sparks, guard distance, power gains).
// Letters and types:
//   state letters S 1, C 2, A 4; attribute class N 1, S 2, H 4 plus type A 0x10, T 0x20,
//   P 0x40; hit and guard flags L 1, H 2, A 4, F 8, D 0x10, P 0x20, "-" 0x40, "+" 0x80;
//   affect team B 66, E 69, F 70; priority types DODGE 0, HIT 1, MISS 2; hit types
//   NONE 0, HIGH 1, LOW 2, TRIP 3; anim types LIGHT 0, MEDIUM 1, HARD 2, BACK 3, UP 4,
//   DIAGUP 5 (HEAVY is 2 from HITDEF, 6 from PROJECTILE).
#pragma once

#include "engine/actors/effects/PalFX.h"

#include <cstdint>

class Character;
class ControllerParams;

// The guard distance of a cleared definition (pixels).
inline constexpr int32_t kNoGuardDistance = -999;
// A fall x velocity at or below this keeps the current x velocity.
inline constexpr float kKeepFallXVelocity = -99990.0f;

enum HitAttributeBits : int32_t {
    kAttrStanding = 0x1,  // state letters
    kAttrCrouching = 0x2,
    kAttrAerial = 0x4,
    kAttrThrowType = 0x20,  // attribute type T
};

enum HitPriorityType : int32_t {
    kPriorityDodge = 0,
    kPriorityHit = 1,
    kPriorityMiss = 2,
};

struct HitDef {
    uint8_t used = 0;
    uint8_t present = 0;
    int32_t stateLetters = 0;  // ATTR value 1
    int32_t attribute = 0;     // ATTR value 2
    int32_t hitFlags = 15;
    int32_t guardFlags = 0;
    int32_t affectTeam = 'E';
    int32_t animType = 0;
    int32_t airAnimType = 0;
    int32_t fallAnimType = 3;
    int32_t priority = 4;  // 1..7
    int32_t priorityType = kPriorityHit;
    int32_t hitDamage = 0;
    int32_t guardDamage = 0;
    int32_t hitPause = 0;    // ticks the attacker stops on a hit
    int32_t hitShake = 0;    // ticks the defender shakes on a hit
    int32_t guardPause = 0;  // ... on a guard
    int32_t guardShake = 0;
    int32_t sparkNo = 0;
    int32_t sparkCommon = 1;  // 1 the fight effects, 0 the character's own sprites
    int32_t guardSparkNo = 0;
    int32_t guardSparkCommon = 1;
    int32_t sparkX = 0, sparkY = 0, sparkZ = 0;  // pixels
    float sparkScaleX = 1.0f, sparkScaleY = 1.0f, sparkScaleZ = 1.0f;
    int32_t hitSoundCommon = 0;  // 1 the common sounds, 0 the character's own
    int32_t hitSoundGroup = -1;  // -1 no sound
    int32_t hitSoundNumber = 0;
    int32_t guardSoundCommon = 0;
    int32_t guardSoundGroup = -1;
    int32_t guardSoundNumber = 0;
    int32_t groundType = 1;
    int32_t airType = 1;
    int32_t groundSlideTime = 0;  // ticks
    int32_t guardSlideTime = 0;
    int32_t groundHitTime = 0;
    int32_t guardHitTime = 0;
    int32_t airHitTime = 20;
    int32_t guardCtrlTime = 0;
    int32_t guardDistance = kNoGuardDistance;  // pixels
    float yAccel = 0.35f;  // pixels per tick per tick
    float groundVelX = 0.0f, groundVelY = 0.0f;  // pixels per tick
    float guardVelX = 0.0f, guardVelY = 0.0f;
    float airVelX = 0.0f, airVelY = 0.0f;
    float airGuardVelX = 0.0f, airGuardVelY = 0.0f;
    float groundCornerPush = 0.0f;  // attacker x velocity added when the defender is cornered
    float airCornerPush = 0.0f;
    float downCornerPush = 0.0f;
    float guardCornerPush = 0.0f;
    float airGuardCornerPush = 0.0f;
    int32_t airGuardCtrlTime = 0;
    int32_t airJuggle = 0;  // juggle points the hit costs
    uint8_t minDistGiven = 0;
    int32_t minDistX = 0, minDistY = 0;
    uint8_t maxDistGiven = 0;
    int32_t maxDistX = 0, maxDistY = 0;
    uint8_t snapGiven = 0;
    int32_t snapX = 0, snapY = 0, snapZ = 0;
    int32_t p1SprPriority = 1;
    int32_t p2SprPriority = 0;
    int32_t p1Facing = 0;
    int32_t p1GetP2Facing = 0;
    int32_t p2Facing = 0;
    int32_t p1StateNo = -1;  // -1 none
    int32_t p2StateNo = -1;
    int32_t p2GetP1State = 1;
    int32_t forceStand = 0;
    int32_t fall = 0;
    float fallXVel = -99999.0f;  // at or below kKeepFallXVelocity: keep the x velocity
    float fallYVel = -4.5f;
    int32_t fallRecover = 1;
    int32_t fallRecoverTime = 4;  // ticks
    int32_t fallDamage = 0;
    int32_t airFall = 0;
    float downVelX = 0.0f, downVelY = 0.0f;
    int32_t downHitTime = 20;
    int32_t downBounce = 0;
    int32_t id = 0;
    int32_t chainId = -1;
    int32_t noChainId[2] = {-1, -1};
    uint8_t hitOnce = 0;
    int32_t kill = 1;
    int32_t guardKill = 1;
    int32_t fallKill = 1;
    int32_t hitCount = 1;               // NUMHITS
    int32_t attackerPowerOnHit = 0;     // GETPOWER
    int32_t attackerPowerOnGuard = 0;
    int32_t defenderPowerOnHit = 0;     // GIVEPOWER
    int32_t defenderPowerOnGuard = 0;
    PalFX palFx;
    int32_t envShakeTime = 0;  // ticks
    float envShakeFreq = 60.0f;
    int32_t envShakeAmpl = -4;
    float envShakePhase = 0.0f;
    int32_t fallEnvShakeTime = 0;
    float fallEnvShakeFreq = 60.0f;
    int32_t fallEnvShakeAmpl = -4;
    float fallEnvShakePhase = 0.0f;

    void MarkPresent() { present = 1; }
};

// What the defaults take from the character rather than from other fields.
struct HitDefSetting {
    int32_t sparkNo = 0;  // the root's DATA.SPARKNO
    int32_t sparkCommon = 1;  // 0 when the root's spark number has the S prefix
    int32_t guardSparkNo = 0;
    int32_t guardSparkCommon = 1;
    int32_t guardDistance = 0;  // the character's SIZE.ATTACK.DIST, truncated
    float attackLifeToPowerMul = 0.7f;  // [Rules] multipliers of the hit damage
    float getHitLifeToPowerMul = 0.6f;
};

// The default spark of `reader`'s root (itself when the root is gone): DATA.SPARKNO, or
// DATA.GUARD.SPARKNO for `guard`, and common unless that number has the S prefix.
void RootSparkDefault(Character& reader, bool guard, int32_t& number, int32_t& common);

// The setting of a definition that `reader` (the character running HITDEF or PROJECTILE)
// makes: spark defaults from its root (itself when the root is gone), the guard distance
// from its own constants, and the [Rules] multipliers, read from the configuration only
// when the parameters leave a power gain to its default.
HitDefSetting HitDefSettingFor(Character& reader, const ControllerParams& params);

// Reads every parameter of the table into `def`, ATTR included (a missing ATTR gives
// state letters and attribute 0), applying the clamps and the defaults. Multi-value
// parameters fill only the components the line gives; every other field takes its
// default. `present` and `used` are not touched. Allocates nothing.
void ReadHitDefParams(HitDef& def, const ControllerParams& params, const HitDefSetting& setting);
