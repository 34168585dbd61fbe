// ScriptWalk_local.h -- finding the blocks of a controller, and the trigger group rule.
//
// Each walk comes in two forms. The checked form (kLoaded false) takes nothing for
// granted: it is what a block or controller run on its own uses. The loaded form walks a
// controller list of a loaded script, whose blocks the loader checked word by word
// (every length 1 or more and inside the image, every list ended by 0xFFFF), so it only
// reads: the lengths it follows are the ones the loader followed.
#pragma once

#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "engine/script/ScriptCode.h"

#include <cstdint>

inline constexpr uint32_t kNoBlock = 0xFFFFFFFF;  // PeekId: the end word comes next
inline constexpr uint32_t kBroken = 0xFFFFFFFE;   // PeekId: the list runs out of the code

// The machine takes TRIGGERALL and TRIGGER1 to TRIGGER31 as trigger lines.
inline constexpr uint32_t kTriggerAllId = static_cast<uint32_t>(kLineTypeTriggerAll);
inline constexpr uint32_t kLastMachineTrigger = static_cast<uint32_t>(TriggerLineType(31));
constexpr bool IsMachineTrigger(uint32_t id) { return id >= kTriggerAllId && id <= kLastMachineTrigger; }

// The id of the block at `pos`, kNoBlock at the list's 0xFFFF, kBroken when the block
// cannot be read.
template <bool kLoaded>
uint32_t PeekId(const ScriptCode& code, uint32_t pos) {
    if (kLoaded) {
        if (ScriptCode::WordAt(code.bytes, pos) == kEndWord) return kNoBlock;
        return ScriptCode::WordAt(code.bytes, pos + 1);
    }
    if (pos >= code.words) return kBroken;
    const uint16_t len = code.Word(pos);
    if (len == kEndWord) return kNoBlock;
    if (len == 0 || pos + 1 >= code.words) return kBroken;
    return code.Word(pos + 1);
}

// Moves `pos` past the block there; false when it passes the end of the code.
template <bool kLoaded>
bool SkipBlock(const ScriptCode& code, uint32_t& pos) {
    const uint32_t len = ScriptCode::WordAt(code.bytes, pos);
    if (!kLoaded && len > code.words - pos - 1) return false;
    pos += len + 1;
    return true;
}

// What follows a trigger block of group `id` whose value had truth `truth`, with `pos`
// at the next block.
enum class TriggerStep : uint8_t {
    kRunNext,  // run the block at `pos`, whose group `id` now names
    kHeld,     // the triggers hold; `pos` is at the first block that is no trigger
    kFailed,   // the triggers do not hold (`pos` somewhere inside the controller)
    kBroken,   // the blocks cannot be read
};

// The trigger group rule: TRIGGERALL lines must all hold, then the numbered groups are
// tried in order, each holding when all its lines hold; the first group that holds ends
// the search and its later groups are passed over.
template <bool kLoaded>
TriggerStep NextTriggerStep(const ScriptCode& code, uint32_t& pos, uint32_t& id, bool truth) {
    uint32_t next = PeekId<kLoaded>(code, pos);
    if (next == kBroken) return TriggerStep::kBroken;
    if (truth) {
        if (next == kNoBlock || !IsMachineTrigger(next)) return TriggerStep::kHeld;
        if (next == id || id == kTriggerAllId) {
            id = next;
            return TriggerStep::kRunNext;
        }
        while (IsMachineTrigger(next)) {  // a numbered group held: skip the rest
            if (!SkipBlock<kLoaded>(code, pos)) return TriggerStep::kBroken;
            if ((next = PeekId<kLoaded>(code, pos)) == kBroken) return TriggerStep::kBroken;
        }
        return TriggerStep::kHeld;
    }
    if (id == kTriggerAllId) return TriggerStep::kFailed;
    while (next == id) {  // skip the rest of this group
        if (!SkipBlock<kLoaded>(code, pos)) return TriggerStep::kBroken;
        if ((next = PeekId<kLoaded>(code, pos)) == kBroken) return TriggerStep::kBroken;
    }
    if (next == kNoBlock || !IsMachineTrigger(next)) return TriggerStep::kFailed;
    id = next;
    return TriggerStep::kRunNext;
}
