// HitBoxes.h -- the collision-box tests of hit collection.
//
// Boxes are those of the element an actor shows (Actor::DisplayedElement), transformed
// by the actor's box matrix. A box counts as the rectangle its first and third corners
// span.
#pragma once

#include "engine/actors/hits/CombatState.h"
#include "engine/actors/hits/HitPair.h"

#include <vector>

class Actor;

// Touching edges overlap. The four comparisons are all made (no branch between them).
inline bool AreaOverlap(const HitRect& a, const HitRect& b) {
    return (a.left <= b.right) & (a.right >= b.left) & (a.top <= b.bottom) & (a.bottom >= b.top);
}

// Some rectangle of rects[aBegin, aEnd) touches one of rects[bBegin, bEnd).
inline bool AnyOverlap(const HitRect* rects, int32_t aBegin, int32_t aEnd, int32_t bBegin, int32_t bEnd) {
    for (int32_t i = aBegin; i < aEnd; ++i)
        for (int32_t j = bBegin; j < bEnd; ++j)
            if (AreaOverlap(rects[i], rects[j])) return true;
    return false;
}

// Appends the actor's shown boxes in world pixels to `rects` and says where they lie; no
// element gives hasElement false and no boxes.
BoxSpan CollectActorBoxes(const Actor& actor, std::vector<HitRect>& rects);

// The contact bits between boxes already collected into `rects`: kContactHit when the
// attack is present and an attack box of `boxActor` touches a body box of `defender`;
// kContactReversal when the reversal is active, the defender's own attack is present
// and it has a body box, and an attack box of each touch.
inline int32_t TestCollectedBoxes(const CombatState& attacker, const std::vector<HitRect>& rects,
                                  const BoxSpan& boxActor, const BoxSpan& defender, bool defenderAttackPresent) {
    if (!boxActor.hasElement || !defender.hasElement) return 0;
    const HitRect* r = rects.data();
    int32_t bits = 0;
    if (attacker.hitDef.present &&
        AnyOverlap(r, defender.bodyBegin, defender.bodyEnd, boxActor.attackBegin, boxActor.attackEnd))
        bits |= kContactHit;
    if (attacker.reversalActive && defenderAttackPresent && defender.bodyEnd > defender.bodyBegin &&
        AnyOverlap(r, defender.attackBegin, defender.attackEnd, boxActor.attackBegin, boxActor.attackEnd))
        bits |= kContactReversal;
    return bits;
}

// The actor whose boxes and position an attack uses: its box source while that is held
// by the match, else its hit owner; null when the one it names is gone.
Actor* BoxActorOf(const CombatState& attacker);

// The contact bits of `attacker` against `defender`: 0 unless the hit owner exists, and
// it and the defender are alive in the match and not dead, and both the box actor and
// the defender show an element.
int32_t TestHitBoxes(const CombatState& attacker, const Actor& defender);
