// HitSlots.h -- hit-by slots, hit-override slots and the reversal definition, with the
// attribute words they match attacks by.
//
// Attribute words use the hit definition's encoding: class N 1, S 2, H 4 (or 8 for any
// class) plus type A 0x10, T 0x20, P 0x40. A word matches an attack's attribute when it
// equals it, or when it is of any class and its type bits (0xF0) equal the attack's.
// Every list holds at most kSlotAttributeWords - 1 words and is ended by -1.
// State letters: S 1, C 2, A 4; 0 stands for any state type.
#pragma once

#include "engine/script/ParamMap.h"

#include <cstddef>
#include <cstdint>

// Attribute words a slot holds, the ending -1 included.
inline constexpr int kSlotAttributeWords = 32;
inline constexpr int kHitBySlots = 2;
inline constexpr int kHitOverrideSlots = 8;

// Modes of a hit-by slot.
enum HitByMode : int32_t {
    kHitByOnly = 0,  // HITBY: only matching attacks may hit
    kNotHitBy = 1,   // NOTHITBY: matching attacks may not hit
};

// HITBY or NOTHITBY: which attacks may hit while its time lasts.
struct HitBySlot {
    int32_t mode = kHitByOnly;
    int32_t time = 0;          // ticks left; 0 is inactive
    int32_t stateLetters = 0;  // 0 any
    int32_t attributes[kSlotAttributeWords] = {-1};
};

// HITOVERRIDE: the state a matching attack sends the character to instead.
struct HitOverrideSlot {
    int32_t stateLetters = 0;
    int32_t attributes[kSlotAttributeWords] = {-1};
    int32_t stateNo = -1;
    int32_t time = 0;  // ticks left; 0 is inactive
    uint8_t forceAir = 0;  // stored only; hit resolution does not read it
};

// REVERSALDEF: which attacks the character reverses. The pauses, spark, sound and states
// are stored; no operation applies them yet.
struct ReversalDef {
    int32_t stateLetters = 0;
    int32_t attributes[kSlotAttributeWords] = {-1};
    int32_t p1Pause = 0;  // ticks
    int32_t p2Pause = 0;
    int32_t sparkNo = 0;
    int32_t sparkCommon = 1;  // 1 the fight effects, 0 the character's own
    int32_t hitSoundCommon = 0;
    int32_t hitSoundGroup = -1;  // -1 no sound
    int32_t hitSoundNumber = 0;
    int32_t p1StateNo = -1;  // -1 none
    int32_t p2StateNo = -1;
};

// words := elements `first` onward of `list` as integers (at most 31, later ones
// dropped), ended by -1. A null list gives the empty list.
void FillAttributeWords(int32_t (&words)[kSlotAttributeWords], const ParamValueList* list, size_t first);

// The word matches `attribute` (equal, or any class with equal type bits).
bool AttributeWordMatches(int32_t word, int32_t attribute);
// Some word of the list matches; false for the empty list.
bool AttributeListMatches(const int32_t (&words)[kSlotAttributeWords], int32_t attribute);
// The empty list, or some word matches.
bool AttributeListAccepts(const int32_t (&words)[kSlotAttributeWords], int32_t attribute);

// The letter bit of a state type code (S 1, C 2, A 4), 0 for any other (L).
int32_t StateLetterBit(int32_t stateType);
// `letters` is 0 (any) or holds the bit of `stateType`.
bool StateLettersAllow(int32_t letters, int32_t stateType);

// The hit-by slots let an attack of `attribute` hit a character of `stateType`: slot 0
// then slot 1, inactive slots passed over. A HITBY slot allows when its letters (unless
// 0) hold the state type and its list accepts the attribute; an allowing slot ends the
// test. A NOTHITBY slot refuses when its letters hold the state type, for any state type
// without a letter (lying), or when a word of its list matches. When an active HITBY
// slot existed and none allowed, the attack is refused.
bool HitBySlotsAllow(const HitBySlot (&slots)[kHitBySlots], int32_t stateType, int32_t attribute);
// True only when HitBySlotsAllow refuses every attribute for `stateType`: a NOTHITBY slot
// of the state type (or of a lying character) before any HITBY slot of it, or active
// HITBY slots none of which holds the state type. False may still refuse some attacks.
bool HitBySlotsRefuseAll(const HitBySlot (&slots)[kHitBySlots], int32_t stateType);

// The first active override slot whose letters allow `stateType` and whose list accepts
// `attribute`, or null.
const HitOverrideSlot* FindHitOverride(const HitOverrideSlot (&slots)[kHitOverrideSlots], int32_t stateType,
                                       int32_t attribute);
