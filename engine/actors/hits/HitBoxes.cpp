// HitBoxes.cpp -- transformed collision boxes and their contact tests.
#include "engine/actors/hits/HitBoxes.h"

#include "engine/actors/characters/Actor.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <algorithm>

namespace {

struct WorldPoint {
    float x;
    float y;
};

// The world x and y of the local point (x, y) under the actor's box matrix: the sums of
// Matrix3::Transform in the same order, without the third row it does not need here.
WorldPoint BoxPoint(const Matrix3& t, float x, float y) {
    return {t.m[0] * x + t.m[1] * y + t.m[2], t.m[3] * x + t.m[4] * y + t.m[5]};
}

// Appends the rectangles of the boxes whose four corners each follow in `corners`. The
// room is made first and each field is written on its own: a rectangle built whole and
// then copied is read back from memory just written field by field, which stalls.
void TransformBoxes(const Actor& actor, const SharedList<Vec3>& corners, std::vector<HitRect>& out) {
    const size_t boxes = corners.size() / 4;
    const size_t first = out.size();
    out.resize(first + boxes);
    HitRect* rect = out.data() + first;
    for (size_t b = 0; b < boxes; ++b, ++rect) {
        const WorldPoint p = BoxPoint(actor.boxMatrix, corners[4 * b].x, corners[4 * b].y);
        const WorldPoint q = BoxPoint(actor.boxMatrix, corners[4 * b + 2].x, corners[4 * b + 2].y);
        rect->left = std::min(p.x, q.x);
        rect->top = std::min(p.y, q.y);
        rect->right = std::max(p.x, q.x);
        rect->bottom = std::max(p.y, q.y);
    }
}

bool AliveInMatch(const GameObject* object) {
    const FightSceneCore* scene = GetFightScene();
    return object && !object->IsDead() && scene && scene->IsObjectAlive(ObjectHandle(object));
}

}  // namespace

BoxSpan CollectActorBoxes(const Actor& actor, std::vector<HitRect>& rects) {
    BoxSpan span;
    const AnimElement* element = actor.DisplayedElement();
    span.hasElement = element != nullptr;
    span.attackBegin = span.attackEnd = span.bodyBegin = span.bodyEnd = static_cast<int32_t>(rects.size());
    if (!element) return span;
    TransformBoxes(actor, element->clsn1Corners, rects);
    span.attackEnd = span.bodyBegin = static_cast<int32_t>(rects.size());
    TransformBoxes(actor, element->clsn2Corners, rects);
    span.bodyEnd = static_cast<int32_t>(rects.size());
    return span;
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
    std::vector<HitRect> rects;
    const BoxSpan attack = CollectActorBoxes(*boxActor, rects);
    const BoxSpan body = CollectActorBoxes(defender, rects);
    return TestCollectedBoxes(attacker, rects, attack, body, defender.combat.hitDef.present != 0);
}
