// HitApplication_local.h -- the steps that a clean hit (CharacterHit.cpp) and a guard
// (Guarding.cpp) share.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/CombatState.h"

#include <cstdint>

// One hit being applied: the character taking it, the attacking state, its definition,
// the hit owner O (null once gone) and the projectile whose boxes hit.
struct HitApplication {
    Character& self;
    CombatState& attacker;
    const HitDef& def;
    Character* owner;
    bool fromProjectile;  // the attack has a box source (a projectile's, not O's own)
    Actor* boxSource;     // that projectile, null once gone
    bool ownerAlive;      // O is held by the match and not dead
};

// a + b limited to the int range.
int32_t SaturatingAdd(int32_t a, int32_t b);
// Power += amount (nothing for 0), summed in 64 bits and limited to 0..powerMax.
void AddHitPower(Character& c, int32_t amount);
// The hit's damage after the defence multiplier: damage / multiplier in double, truncated
// and saturated to the int range. A quotient that is no number (0 / 0) gives 0, so a
// zero damage never hurts whatever the multiplier; a multiplier of 0 gives the int limit
// of the damage's sign, a negative one turns the damage into a gain.
int32_t DamageAfterDefence(int32_t damage, float defenceMul);
// life -= the damage after defence, limited to [lowest, lifeMax]: lowest is 0 when `kill`
// is set outside training, else 1.
void TakeHitDamage(Character& c, int32_t damage, int32_t kill);
// The cornered push: for a character's own attack whose owner is no helper, when the
// character's back is within 1 pixel of the screen edge, O's x velocity += push and its
// frictions become 0.7.
void CorneredPush(const HitApplication& hit, float push);
// Get-hit velocity x := -(O's facing x velocity x); the world velocities from it.
void SetWorldHitVelocity(Character& c, const Character& owner);
// Plays (group, number): from the common sounds on channel group 0 when `common` is set
// and the match has them, else from `source`'s archive on its side's group. Group -1
// plays nothing.
void PlayHitSound(const Character* source, int32_t common, int32_t group, int32_t number);
// Copies the hit definition's ground and air types and the fall velocities.
void CopyHitTypes(GetHitState& hit, const HitDef& def);
// Frozen characters still run their states once after a hit during a pause.
void RunOnceIfPaused(Character& c);
// The spark of a hit (guard false) or a guard, made by the explod factory: an effect
// explod of the character hit, at the spark offset from it (a hit spark's height from
// the projectile that hit, else from O; a guard spark's from the character's front).
void ShowSpark(const HitApplication& hit, bool guard);
// The guard branch of ApplyHit (Guarding.cpp).
void ApplyGuard(HitApplication& hit);

// Letter codes of state and move types.
inline constexpr int32_t kTypeStand = 'S';
inline constexpr int32_t kTypeCrouch = 'C';
inline constexpr int32_t kTypeAir = 'A';
inline constexpr int32_t kTypeLying = 'L';
inline constexpr int32_t kMoveIdle = 'I';
inline constexpr int32_t kMoveAttack = 'A';
inline constexpr int32_t kMoveHit = 'H';
