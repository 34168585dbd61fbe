// HitSlots.cpp -- attribute lists and the hit-by and hit-override slot tests.
#include "engine/actors/hits/HitSlots.h"

namespace {

// A word with this bit ignores the attack's class and compares only the bits of kTypeBits.
constexpr int32_t kAnyClass = 0x8;
constexpr int32_t kTypeBits = 0xF0;
constexpr int32_t kEndOfList = -1;

}  // namespace

// Words behind the ending -1 keep their old values, which is harmless because the readers here
// stop at the first -1. A -1 among the list's own elements therefore ends the list early too.
void FillAttributeWords(int32_t (&words)[kSlotAttributeWords], const ParamValueList* list, size_t first) {
    size_t n = 0;
    if (list) {
        // The test on n + 1 keeps one place free, so n is at most 31 and the -1 below always fits.
        for (size_t k = first; k < list->Size() && n + 1 < kSlotAttributeWords; ++k) words[n++] = list->At(k).ToInt();
    }
    words[n] = kEndOfList;
}

bool AttributeWordMatches(int32_t word, int32_t attribute) {
    if (word == attribute) return true;
    // For example, 0x18 matches 0x11 and 0x14, whose type bits are 0x10, but not 0x21.
    return (word & kAnyClass) != 0 && (word & kTypeBits) == (attribute & kTypeBits);
}

bool AttributeListMatches(const int32_t (&words)[kSlotAttributeWords], int32_t attribute) {
    for (int i = 0; i < kSlotAttributeWords && words[i] != kEndOfList; ++i)
        if (AttributeWordMatches(words[i], attribute)) return true;
    return false;
}

bool AttributeListAccepts(const int32_t (&words)[kSlotAttributeWords], int32_t attribute) {
    return words[0] == kEndOfList || AttributeListMatches(words, attribute);
}

int32_t StateLetterBit(int32_t stateType) {
    switch (stateType) {
    case 'S': return 1;
    case 'C': return 2;
    case 'A': return 4;
    default: return 0;
    }
}

bool StateLettersAllow(int32_t letters, int32_t stateType) {
    // A state type without a letter passes only when letters is 0: with letters 7 the bit is 0,
    // and 7 & 0 refuses it.
    return letters == 0 || (letters & StateLetterBit(stateType)) != 0;
}

// Slot order decides mixed cases: an accepting HITBY in slot 0 returns true before a NOTHITBY in
// slot 1 is read, while the reverse order lets the NOTHITBY refuse first.
bool HitBySlotsAllow(const HitBySlot (&slots)[kHitBySlots], int32_t stateType, int32_t attribute) {
    bool hitByActive = false;
    for (const HitBySlot& slot : slots) {
        if (slot.time == 0) continue;
        if (slot.mode == kHitByOnly) {
            hitByActive = true;
            if (StateLettersAllow(slot.stateLetters, stateType) && AttributeListAccepts(slot.attributes, attribute))
                return true;
        } else {
            const int32_t bit = StateLetterBit(stateType);
            // Letters of 0 do not mean any state type here, as they do for HITBY: they hold no bit
            // and so refuse nothing by themselves.
            if (bit == 0 || (slot.stateLetters & bit) != 0) return false;
            // AttributeListMatches, not AttributeListAccepts: an empty list must refuse nothing
            // here.
            if (AttributeListMatches(slot.attributes, attribute)) return false;
        }
    }
    return !hitByActive;
}

// Walks the slots in the order of HitBySlotsAllow but without an attribute, so a change to the
// rules of one must be made in both.
bool HitBySlotsRefuseAll(const HitBySlot (&slots)[kHitBySlots], int32_t stateType) {
    bool hitByActive = false;
    for (const HitBySlot& slot : slots) {
        if (slot.time == 0) continue;
        if (slot.mode == kHitByOnly) {
            // Its letters hold the state type: some attack passes it (and ends the test).
            if (StateLettersAllow(slot.stateLetters, stateType)) return false;
            hitByActive = true;
        } else {
            const int32_t bit = StateLetterBit(stateType);
            if (bit == 0 || (slot.stateLetters & bit) != 0) return true;
            // Otherwise it refuses only the attacks its words match.
        }
    }
    // One active HITBY slot with letters 1 (S) and a character in state 'A' gives 1 & 4 = 0, so no
    // attack can pass and the answer is true.
    return hitByActive;
}

const HitOverrideSlot* FindHitOverride(const HitOverrideSlot (&slots)[kHitOverrideSlots], int32_t stateType,
                                       int32_t attribute) {
    for (const HitOverrideSlot& slot : slots) {
        if (slot.time == 0) continue;
        if (StateLettersAllow(slot.stateLetters, stateType) && AttributeListAccepts(slot.attributes, attribute))
            return &slot;
    }
    return nullptr;
}
