// HitEligibility.h -- the tests an attack or a reversal must pass before it reaches a
// character, shared by Character::CanBeHitBy and Character::CanBeReversedBy.
//
// The attacker is given as its CombatState; its hit owner is resolved through the
// running match, and an attacker whose hit owner is gone passes none of the tests.
#pragma once

#include "engine/actors/hits/CombatState.h"

class Actor;
class Character;

// The character credited with the attacker's hits, or null once it is gone. During hit
// resolution it is resolved once per pass and remembered in the combat state.
Character* HitOwnerOf(const CombatState& attacker);

// The hit flags (HitDef::hitFlags bits) any one of which lets an attack past the first
// test of Character::CanBeHitBy, from the character's state type, move type and fall.
int32_t AcceptedHitFlags(const Character& c);

// The affect team, superpause, chain and no-chain tests, in that order:
// - affect team E refuses a hit owner of the defender's side, F one of the other side;
// - the defender is not hittable while it owns the running superpause with its
//   superpause-unhittable flag set;
// - a chain id of 1 or more must equal the defender's get-hit hit id;
// - a no-chain id of 1 or more that equals the defender's hit id refuses the hit when
//   the hit owner is the defender's last attacker.
bool PassesOpeningTests(const CombatState& attacker, const Character& defender);

// The trade of priorities when both hit each other in the tick. When the defender's own
// definition could hit the attacker (the attacking projectile when there is a box
// source, else the hit owner, asked with CanBeHitBy(defender's state, 0)): a lower
// attacker priority is refused; at equal priority a DODGE defender refuses, and a HIT or
// MISS defender refuses an attacker of type DODGE or MISS. Otherwise it passes.
bool PassesTradePriority(CombatState& attacker, Character& defender);

// Unless the hit owner's root asserts NOJUGGLECHECK, the juggle points the attacker has
// left for the defender must cover its state's juggle cost plus its definition's air
// juggle.
bool PassesJuggle(const CombatState& attacker, const Character& defender);
