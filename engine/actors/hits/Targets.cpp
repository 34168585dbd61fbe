// Targets.cpp -- the target list of a combat state: adding, pruning, clearing and the
// juggle points left per target. Targets are handles resolved through the running
// match, so a target deleted earlier is never touched.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/CombatState.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>
#include <cstdint>

namespace {

// A handle is made from one object and serials are never reused, so the handle naming
// `target` is the one holding its serial: the search compares serials in place.
TargetEntry* FindEntry(TargetList& targets, const Character& target) {
    const uint64_t serial = target.GetSerial();
    for (TargetEntry& entry : targets)
        if (entry.target.Serial() == serial) return &entry;
    return nullptr;
}

const TargetEntry* FindEntry(const TargetList& targets, const Character& target) {
    const uint64_t serial = target.GetSerial();
    for (const TargetEntry& entry : targets)
        if (entry.target.Serial() == serial) return &entry;
    return nullptr;
}

// What a target keeps of its attacker once the attacker lets it go.
void ForgetAttacker(Character& target) {
    GetHitState& hit = target.combat.getHit;
    hit.hitId = 0;
    hit.attacker = Handle<Character>();
    hit.fallEnvShakeTime = 0;
    hit.fallCount = 0;
    target.bindTime = 0;
}

}  // namespace

bool CombatState::AddTarget(const Character& target, const HitDef& def) {
    if (FindEntry(targets, target)) return true;
    targets.push_back(TargetEntry{def.id, Handle<Character>(&target), jugglePoints});
    return false;
}

void CombatState::ClearTargets() {
    for (const TargetEntry& entry : targets) {
        if (Character* target = ResolveCharacterInMatch(entry.target)) {
            if (!target->IsDead()) target->bindTime = 0;
        }
    }
    targets.clear();
}

void CombatState::PruneTargets() {
    auto dropped = [](const TargetEntry& entry) {
        Character* target = ResolveCharacterInMatch(entry.target);
        if (!target) return true;
        if (!target->IsDead() && target->moveType == 'H') return false;
        ForgetAttacker(*target);
        return true;
    };
    targets.erase(std::remove_if(targets.begin(), targets.end(), dropped), targets.end());
}

int32_t CombatState::GetTargetJuggle(const Character& target) const {
    const TargetEntry* entry = FindEntry(targets, target);
    return entry ? entry->jugglePoints : jugglePoints;
}

void CombatState::SpendTargetJuggle(const Character& target, int32_t amount) {
    TargetEntry* entry = FindEntry(targets, target);
    if (!entry) return;
    const int64_t left = static_cast<int64_t>(entry->jugglePoints) - amount;
    entry->jugglePoints = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}
