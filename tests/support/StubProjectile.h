// StubProjectile.h -- a projectile stand-in for tests: an actor of kind 3 that counts its
// updates and answers the hit test as told.
#pragma once

#include "engine/actors/characters/Actor.h"

class StubProjectile : public Actor {
public:
    StubProjectile() { SetKind(kKindProjectile); }
    int Update(int) override { return ++updates, 0; }
    bool IsVisible() const override { return true; }
    bool CanDrawShadow() const override { return false; }
    bool CanDrawReflection() const override { return false; }
    int CanBeHitBy(CombatState*, int) override { return hittable; }
    int NotifyHitLanded(CombatState*, int) override { return 0; }
    int ApplyHit(CombatState*, int) override { return 0; }
    int CanBeReversedBy(CombatState* o, int m) override { return IgnoreHitEvent(o, m); }
    int NotifyReversalLanded(CombatState* o, int m) override { return IgnoreHitEvent(o, m); }
    int ApplyReversal(CombatState* o, int m) override { return IgnoreHitEvent(o, m); }
    bool IsFrozen() const override { return false; }

    int updates = 0;
    int hittable = 0;  // what CanBeHitBy answers
};
