// CombatState.cpp -- resetting the hit state and clearing targets.
#include "engine/actors/hits/CombatState.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"

void CombatState::Reset() {
    hitDefActive = 0;
    reversalActive = 0;
    boxSource = ObjectHandle();
    getHit.guarded = 0;
    guardDistance = kNoGuardDistance;
}

void CombatState::ClearTargets() {
    for (const TargetEntry& entry : targets) {
        // Resolved through the running match, so a target deleted earlier is never touched.
        if (Character* target = ResolveCharacterInMatch(entry.target)) {
            if (!target->IsDead()) target->bindTime = 0;
        }
    }
    targets.clear();
}
