// HitEligibility.cpp -- team, superpause, chain, priority and juggle tests of a hit.
#include "engine/actors/hits/HitEligibility.h"

#include "converter/ScriptKeywordValues.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <cstdint>

namespace {

// The side compared is the hit owner's, and any affectTeam value other than E or F lets both sides
// through.
bool PassesAffectTeam(const HitDef& def, const Character& owner, const Character& defender) {
    if (def.affectTeam == 'E') return owner.teamSide != defender.teamSide;
    if (def.affectTeam == 'F') return owner.teamSide == defender.teamSide;
    return true;
}

bool PassesSuperPause(const Character& defender) {
    const FightSceneCore* scene = GetFightScene();
    if (!scene || scene->pauseType != kPauseSuperPause) return true;
    return !(scene->superPauseOwner.Names(&defender) && defender.superPauseUnhittable);
}

bool PassesChain(const HitDef& def, const Character& defender) {
    // With chainId 5 the defender's hitId must be 5; with 0 or a negative id no earlier hit is
    // required.
    return def.chainId < 1 || def.chainId == defender.combat.getHit.hitId;
}

bool PassesNoChain(const HitDef& def, const Character& owner, const Character& defender) {
    const GetHitState& hit = defender.combat.getHit;
    // Ids below 1 are skipped even if hitId holds the same value.
    for (int32_t id : def.noChainId)
        if (id >= 1 && id == hit.hitId && hit.attacker.Names(&owner)) return false;
    return true;
}

// Assumes equal priorities. HIT against HIT passes both ways, so both land; HIT beats MISS, since
// only the MISS attacker is refused; MISS against MISS refuses both.
bool PassesEqualPriority(int32_t attackerType, int32_t defenderType) {
    if (defenderType == kPriorityDodge) return false;
    const bool defenderTrades = defenderType == kPriorityHit || defenderType == kPriorityMiss;
    return !(defenderTrades && (attackerType == kPriorityDodge || attackerType == kPriorityMiss));
}

}  // namespace

Character* HitOwnerOf(const CombatState& attacker) { return ResolveCharacterInMatch(attacker.hitOwner); }

bool PassesOpeningTests(const CombatState& attacker, const Character& defender) {
    const Character* owner = HitOwnerOf(attacker);
    if (!owner) return false;
    const HitDef& def = attacker.hitDef;
    return PassesAffectTeam(def, *owner, defender) && PassesSuperPause(defender) && PassesChain(def, defender) &&
           PassesNoChain(def, *owner, defender);
}

bool PassesTradePriority(CombatState& attacker, Character& defender) {
    Actor* other = ResolveActorInMatch(attacker.boxSource);
    if (!other) other = HitOwnerOf(attacker);
    // Asking with 0 leaves the priority trade out of the nested test, so the two fighters' checks
    // do not call each other endlessly.
    if (!other || !other->CanBeHitBy(&defender.combat, 0)) return true;
    const HitDef& a = attacker.hitDef;
    const HitDef& d = defender.combat.hitDef;
    if (a.priority != d.priority) return a.priority > d.priority;
    return PassesEqualPriority(a.priorityType, d.priorityType);
}

bool PassesJuggle(const CombatState& attacker, const Character& defender) {
    Character* owner = HitOwnerOf(attacker);
    if (!owner) return false;
    const Character* root = owner->RootCharacter();
    // A missing root does not waive the check; the points are still compared.
    if (root && (root->assertFlags & scASSERT_NOJUGGLECHECK) != 0) return true;
    // Summed in 64 bits so large costs cannot wrap. A state cost of 4 plus an air juggle of 11
    // needs 15 points: 15 left passes, 14 does not.
    const int64_t cost = static_cast<int64_t>(attacker.stateJuggleCost) + attacker.hitDef.airJuggle;
    return attacker.GetTargetJuggle(defender) >= cost;
}
