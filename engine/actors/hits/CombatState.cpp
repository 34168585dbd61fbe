// CombatState.cpp -- resetting the hit state.
#include "engine/actors/hits/CombatState.h"

void CombatState::Reset() {
    hitDef.present = 0;
    hitDef.guardDistance = kNoGuardDistance;
    reversalActive = 0;
    boxSource = ObjectHandle();
    getHit.guarded = 0;
}
