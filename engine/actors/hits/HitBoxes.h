// HitBoxes.h -- the collision-box tests of hit collection.
//
// Boxes are those of the element an actor shows (the AnimPlayer's displayed element, or
// its action's first element when that index is out of range), transformed by the
// actor's box matrix. A box counts as the rectangle its first and third corners span.
#pragma once

#include "engine/actors/hits/CombatState.h"
#include "engine/actors/hits/HitPair.h"

class Actor;
struct AnimElement;
struct AnimPlayer;

// The element `player` shows, or null without a player, an action or elements.
const AnimElement* ShownElementOf(const AnimPlayer* player);

// Touching edges overlap.
bool AreaOverlap(const HitRect& a, const HitRect& b);

// The actor's shown boxes in world pixels; no element gives hasElement false and no boxes.
void CollectActorBoxes(const Actor& actor, ActorBoxes& out);

// The contact bits between boxes already collected: kContactHit when the attack is
// present and an attack box of `boxActor` touches a body box of `defender`;
// kContactReversal when the reversal is active, the defender's own attack is present
// and it has a body box, and an attack box of each touch.
int32_t TestCollectedBoxes(const CombatState& attacker, const ActorBoxes& boxActor, const ActorBoxes& defender,
                           bool defenderAttackPresent);

// The actor whose boxes and position an attack uses: its box source while that is held
// by the match, else its hit owner; null when the one it names is gone.
Actor* BoxActorOf(const CombatState& attacker);

// The contact bits of `attacker` against `defender`: 0 unless the hit owner exists, and
// it and the defender are alive in the match and not dead, and both the box actor and
// the defender show an element.
int32_t TestHitBoxes(const CombatState& attacker, const Actor& defender);
