// CharacterReversal.cpp -- whether a character's attack is reversed by another actor's
// reversal definition.
//
// The reversing actor's REVERSALDEF decides which attacks it reverses: its state letters
// are matched against the attacking character's state type and its attribute words
// against the attacking definition's attribute.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitEligibility.h"

int Character::CanBeReversedBy(CombatState* reverser, int mutual) {
    if (!reverser || !reverser->reversalActive) return 0;
    if (!PassesOpeningTests(*reverser, *this)) return 0;
    if (mutual && !PassesTradePriority(*reverser, *this)) return 0;
    if (!PassesJuggle(*reverser, *this)) return 0;
    const ReversalDef& reversal = reverser->reversal;
    if (!StateLettersAllow(reversal.stateLetters, stateType)) return 0;
    return AttributeListAccepts(reversal.attributes, combat.hitDef.attribute) ? 1 : 0;
}
