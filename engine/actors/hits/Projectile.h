// Projectile.h -- an attack that flies on its own: made by PROJECTILE, drawn from its
// owner's art, hitting with a definition read like HITDEF's.
//
// Rules of use:
// - The owner is the creating character's root (the projectile's parent); the owner's
//   sprites and animations are borrowed, the AnimPlayer is the projectile's own. The
//   owner is reached through its handle and may be gone.
// - Flying (removal state 0), the definition is present whenever the miss timer is 0.
//   Removal (leaving the bounds, its time running out, a character's hit), cancelling
//   (another projectile's hit) and using up its hits play a final animation, or kill the
//   projectile at once when there is none; from then on it hits nothing.
// - Contacts, guards, hits and cancels are written to the projectile contact log under
//   the owner and id 0, and the projectile's id when that is above 0.
#pragma once

#include "engine/actors/characters/Actor.h"

#include <cstdint>

class Character;

enum ProjectileRemoval : int32_t {
    kProjectileFlying = 0,
    kProjectileRemoved = 1,
    kProjectileCancelled = 2,
};

// The remove time of a projectile whose final animation is playing.
inline constexpr int32_t kProjectileFinalAnimation = -2;
// Live projectiles one root may own; PROJECTILE makes no more.
inline constexpr int kMaxProjectilesPerRoot = 1024;
// The hit flag (P) of the attacks that hit projectiles.
inline constexpr int32_t kProjectileHitFlag = 0x20;

class Projectile : public Actor {
public:
    // A projectile of `creator`'s root, facing 1, without shadow, kind 3.
    explicit Projectile(Character& creator);
    ~Projectile() override;

    // Miss timer, motion, bounds, the remove time and the final animation. Returns 0.
    int Update(int arg) override;
    bool IsVisible() const override { return true; }
    bool CanDrawShadow() const override;
    bool CanDrawReflection() const override;
    // Hit by an attack whose hit flags hold P (0x20), unless its affect team refuses the
    // owner's side.
    int CanBeHitBy(CombatState* attacker, int mutual) override;
    // The definition's hit flags hold P: without it CanBeHitBy refuses at once.
    static bool TakesHitsOf(const HitDef& def) { return (def.hitFlags & kProjectileHitFlag) != 0; }
    // After this projectile's hit or guard: the miss time, the hits left, the hit
    // animation and the contact log. Nothing for a projectile that was cancelled in the
    // same resolution, so both of two projectiles cancelling each other keep the cancel.
    int NotifyHitLanded(CombatState* defender, int mutual) override;
    // A character's attack removes the projectile; another projectile's cancels it (and
    // the other loses a priority point against a stronger one, or is cancelled too at
    // equal priority). The attacker's hit owner counts the hit.
    int ApplyHit(CombatState* attacker, int mutual) override;
    int CanBeReversedBy(CombatState* other, int mutual) override { return IgnoreHitEvent(other, mutual); }
    int NotifyReversalLanded(CombatState* other, int mutual) override { return IgnoreHitEvent(other, mutual); }
    int ApplyReversal(CombatState* other, int mutual) override { return IgnoreHitEvent(other, mutual); }
    bool IsFrozen() const override { return false; }

    // Flying only: plays the remove animation with the remove velocity (killed without
    // one) and hits nothing more.
    void Remove();
    // Plays the cancel animation (Remove without one), hits nothing more and logs the
    // cancel.
    void Cancel();
    // The owner while the match holds it, else null.
    Character* Owner() const;
    // Replaces the AnimPlayer with one playing `action` of the owner's animations; false
    // (and no player) for an action below 0 or missing.
    bool PlayAction(int32_t action);

    int32_t missTimer = 0;  // ticks the definition stays away
    int32_t removal = kProjectileFlying;
    int32_t projAnim = 0;
    int32_t hitAnim = -1;  // -1 none
    int32_t removeAnim = -1;
    int32_t cancelAnim = -1;
    int32_t removeOnHit = 1;
    int32_t removeTime = -1;  // ticks; -1 never, -2 the final animation plays
    Vec3 vel;
    Vec3 removeVel;
    Vec3 accel;
    Vec3 velMul{1.0f, 1.0f, 1.0f};
    int32_t hitsLeft = 1;
    int32_t missTime = 0;  // ticks after each hit
    int32_t edgeBound = 40;   // pixels beyond the screen edges
    int32_t stageBound = 40;  // pixels beyond the stage bounds
    int32_t heightLow = 0;    // lowest and highest y
    int32_t heightHigh = 1;
    Vec3 offset;
    int32_t posType = 0;
    float creatorFacing = 1.0f;
    int32_t priority = 1;
    uint8_t spent = 0;  // hits nothing ever again

private:
    // Owner's memo for one hit resolution pass (see CombatState's owner memo).
    mutable Character* ownerMemo_ = nullptr;
    mutable uint32_t ownerMemoPass_ = 0;

    // No further hits.
    void Spend();
    bool OutOfBounds() const;
    void StepRemoveTime();
    // The log records of the owner under id 0 and, above 0, the projectile's id.
    template <class F>
    void ForEachLogRecord(F f) const;
};
