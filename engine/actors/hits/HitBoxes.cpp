// HitBoxes.cpp -- transformed collision boxes and their contact tests.
#include "engine/actors/hits/HitBoxes.h"

#include "engine/actors/characters/Actor.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <algorithm>

namespace {

// The rectangles of the boxes whose four corners each follow in `corners`.
void TransformBoxes(const Actor& actor, const SharedList<Vec3>& corners, std::vector<HitRect>& out) {
    out.clear();
    const size_t boxes = corners.size() / 4;
    out.reserve(boxes);
    for (size_t b = 0; b < boxes; ++b) {
        Vec3 first, third;
        Vec3 p;
        actor.boxMatrix.Transform(first, p.Set(corners[4 * b].x, corners[4 * b].y, 1.0f));
        actor.boxMatrix.Transform(third, p.Set(corners[4 * b + 2].x, corners[4 * b + 2].y, 1.0f));
        out.push_back(HitRect{std::min(first.x, third.x), std::min(first.y, third.y), std::max(first.x, third.x),
                              std::max(first.y, third.y)});
    }
}

bool AnyOverlap(const std::vector<HitRect>& a, const std::vector<HitRect>& b) {
    for (const HitRect& x : a)
        for (const HitRect& y : b)
            if (AreaOverlap(x, y)) return true;
    return false;
}

bool AliveInMatch(const GameObject* object) {
    const FightSceneCore* scene = GetFightScene();
    return object && !object->IsDead() && scene && scene->IsObjectAlive(ObjectHandle(object));
}

}  // namespace

const AnimElement* ShownElementOf(const AnimPlayer* player) {
    if (!player || !player->action || player->action->elements.empty()) return nullptr;
    const auto& elements = player->action->elements;
    const int index = player->displayedElement;
    if (index >= 0 && index < static_cast<int>(elements.size())) return elements[index].get();
    return elements[0].get();
}

bool AreaOverlap(const HitRect& a, const HitRect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

void CollectActorBoxes(const Actor& actor, ActorBoxes& out) {
    const AnimElement* element = ShownElementOf(actor.GetAnimPlayer());
    out.hasElement = element != nullptr;
    out.attack.clear();
    out.body.clear();
    if (!element) return;
    TransformBoxes(actor, element->clsn1Corners, out.attack);
    TransformBoxes(actor, element->clsn2Corners, out.body);
}

int32_t TestCollectedBoxes(const CombatState& attacker, const ActorBoxes& boxActor, const ActorBoxes& defender,
                           bool defenderAttackPresent) {
    if (!boxActor.hasElement || !defender.hasElement) return 0;
    int32_t bits = 0;
    if (attacker.hitDef.present && AnyOverlap(defender.body, boxActor.attack)) bits |= kContactHit;
    if (attacker.reversalActive && defenderAttackPresent && !defender.body.empty() &&
        AnyOverlap(defender.attack, boxActor.attack))
        bits |= kContactReversal;
    return bits;
}

Actor* BoxActorOf(const CombatState& attacker) {
    if (!attacker.boxSource.IsEmpty()) return ResolveActorInMatch(attacker.boxSource);
    return HitOwnerOf(attacker);
}

int32_t TestHitBoxes(const CombatState& attacker, const Actor& defender) {
    const Character* owner = HitOwnerOf(attacker);
    if (!AliveInMatch(owner) || !AliveInMatch(&defender)) return 0;
    const Actor* boxActor = BoxActorOf(attacker);
    if (!boxActor) return 0;
    ActorBoxes attack, body;
    CollectActorBoxes(*boxActor, attack);
    CollectActorBoxes(defender, body);
    return TestCollectedBoxes(attacker, attack, body, defender.combat.hitDef.present != 0);
}
