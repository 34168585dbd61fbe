// HitResolution.cpp -- the hit pipeline of one tick: collecting the contacts of every
// attacking fighter, then resolving them, reversals before hits.
//
// A fighter's boxes are transformed once per collection. Pairs are recorded in attacker
// order, then receiver order, so the pair of the other direction is found by a binary
// search.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitBoxes.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>

int32_t HitTickState::BitsOf(int32_t receiver, int32_t attacker) const {
    const auto before = [](const HitPair& p, const HitPair& key) {
        return p.attacker != key.attacker ? p.attacker < key.attacker : p.receiver < key.receiver;
    };
    const HitPair key{receiver, attacker, 0};
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, before);
    return it != pairs.end() && it->attacker == attacker && it->receiver == receiver ? it->bits : 0;
}

namespace {

Character* AsCharacter(Actor* actor) {
    const uint8_t kind = actor->GetKind();
    return kind == kKindPlayer || kind == kKindHelper ? dynamic_cast<Character*>(actor) : nullptr;
}

// A projectile always attacks; a character while in move type A with its attack present
// or its reversal active.
bool Attacks(Actor& fighter) {
    if (fighter.GetKind() == kKindProjectile) return true;
    const Character* c = AsCharacter(&fighter);
    return c && c->moveType == 'A' && (c->combat.hitDef.present || c->combat.reversalActive);
}

// The team side (1 or 2) of the fighter's root, or 0.
int RootSide(Actor& fighter) {
    const Character* root = ResolveCharacterInMatch(fighter.root);
    if (!root) root = AsCharacter(&fighter);
    return root ? root->teamSide : 0;
}

bool OwnerCanAttack(const FightSceneCore& scene, const CombatState& combat) {
    const Character* owner = HitOwnerOf(combat);
    return owner && !owner->IsDead() && scene.IsObjectAlive(combat.hitOwner);
}

}  // namespace

void FightSceneCore::CollectHits() {
    HitTickState& t = hitTick_;
    t.fighters.clear();
    t.pairs.clear();
    CollectFighters(t.fighters);
    bool sideHasTargets[2] = {false, false};
    for (Actor* fighter : t.fighters) {
        fighter->hitCheckPending = 1;
        fighter->combat.PruneTargets();
        const int side = RootSide(*fighter);
        if (!fighter->combat.targets.empty() && (side == 1 || side == 2)) sideHasTargets[side - 1] = true;
    }
    for (int side = 0; side < 2; ++side)
        if (!sideHasTargets[side]) comboCounts[side] = 0;

    const size_t count = t.fighters.size();
    if (t.boxes.size() < count) t.boxes.resize(count);
    for (size_t i = 0; i < count; ++i) CollectActorBoxes(*t.fighters[i], t.boxes[i]);
    for (size_t a = 0; a < count; ++a) CollectContactsOf(static_cast<int32_t>(a));
}

void FightSceneCore::CollectContactsOf(int32_t a) {
    HitTickState& t = hitTick_;
    Actor& attacker = *t.fighters[a];
    if (!Attacks(attacker) || !OwnerCanAttack(*this, attacker.combat)) return;
    const Actor* boxActor = BoxActorOf(attacker.combat);
    if (!boxActor) return;
    const ActorBoxes* boxes = &t.boxes[a];
    if (boxActor != &attacker) {
        CollectActorBoxes(*boxActor, t.scratchBoxes);
        boxes = &t.scratchBoxes;
    }
    const int32_t count = static_cast<int32_t>(t.fighters.size());
    for (int32_t i = 0; i < count; ++i) {
        if (i == a) continue;
        const bool defenderPresent = t.fighters[i]->combat.hitDef.present != 0;
        const int32_t bits = TestCollectedBoxes(attacker.combat, *boxes, t.boxes[i], defenderPresent);
        if (bits != 0) t.pairs.push_back(HitPair{i, a, bits});
    }
}

void FightSceneCore::ResolveHits() {
    HitTickState& t = hitTick_;
    for (size_t k = 0; k < t.pairs.size(); ++k) {
        const HitPair pair = t.pairs[k];
        Actor& receiver = *t.fighters[pair.receiver];
        Actor& attacker = *t.fighters[pair.attacker];
        const int32_t back = t.BitsOf(pair.attacker, pair.receiver);
        if ((pair.bits & kContactReversal) && ResolveReversal(receiver, attacker, (back & kContactReversal) != 0))
            continue;
        if (pair.bits & kContactHit) ResolveHit(receiver, attacker, (back & kContactHit) != 0);
    }
    for (const HitPair& pair : t.pairs) {
        HitDef& def = t.fighters[pair.attacker]->combat.hitDef;
        if (def.used) {
            def.present = 0;
            def.used = 0;
        }
    }
    t.pairs.clear();
    t.fighters.clear();
}

bool FightSceneCore::ResolveReversal(Actor& receiver, Actor& attacker, bool mutual) {
    const int m = mutual ? 1 : 0;
    if (!receiver.CanBeReversedBy(&attacker.combat, m)) return false;
    receiver.ApplyReversal(&attacker.combat, m);
    attacker.NotifyReversalLanded(&receiver.combat, m);
    attacker.combat.hitDef.used = 1;
    return true;
}

void FightSceneCore::ResolveHit(Actor& receiver, Actor& attacker, bool mutual) {
    HitDef& def = attacker.combat.hitDef;
    if (!def.present) return;  // a hit-once definition that already hit in this tick
    const int m = mutual ? 1 : 0;
    if (!receiver.CanBeHitBy(&attacker.combat, m)) return;
    receiver.ApplyHit(&attacker.combat, m);
    attacker.NotifyHitLanded(&receiver.combat, m);
    if (def.hitOnce) def.present = 0;
    def.used = 1;
}
