// ScriptContextController.cpp -- deciding and running one state controller.
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "engine/script/ScriptContext.h"

#include <cstdlib>

namespace {

// The machine takes TRIGGERALL and TRIGGER1 to TRIGGER31 as trigger lines.
constexpr int kLastMachineTrigger = TriggerLineType(31);
constexpr bool IsMachineTrigger(uint32_t id) {
    return id >= static_cast<uint32_t>(kLineTypeTriggerAll) && id <= static_cast<uint32_t>(kLastMachineTrigger);
}

// Trigger truth: none is false, numbers when non-zero, omitted values and strings true.
bool TriggerTruth(const Value& v) {
    switch (v.Type()) {
    case ValueType::None: return false;
    case ValueType::Int: return v.IntPayload() != 0;
    case ValueType::Float: return v.FloatPayload() != 0.0f;
    default: return true;
    }
}

constexpr uint32_t kNoBlock = 0xFFFFFFFF;  // PeekId: the end word comes next
constexpr uint32_t kBroken = 0xFFFFFFFE;   // PeekId: the list runs out of the code

// The id of the block at `pos`, kNoBlock at the list's 0xFFFF, kBroken when the block
// cannot be read.
uint32_t PeekId(const ScriptCode& code, uint32_t pos) {
    if (pos >= code.words) return kBroken;
    const uint16_t len = code.Word(pos);
    if (len == kEndWord) return kNoBlock;
    if (len == 0 || pos + 1 >= code.words) return kBroken;
    return code.Word(pos + 1);
}

// Moves `pos` past the block there; false when it passes the end of the code.
bool SkipBlock(const ScriptCode& code, uint32_t& pos) {
    const uint32_t len = code.Word(pos);
    if (len > code.words - pos - 1) return false;
    pos += len + 1;
    return true;
}

}  // namespace

bool ScriptContext::SkipControllerBlocks() {
    for (;;) {
        const uint32_t id = PeekId(code, cur);
        if (id == kBroken) return false;
        if (id == kNoBlock) {
            ++cur;
            return true;
        }
        if (!SkipBlock(code, cur)) return false;
    }
}

// Runs the trigger groups from `cur`. On true, `hold` says whether the triggers held;
// when they held `cur` is at the first block that is no trigger (or the end word).
bool ScriptContext::EvaluateTriggers(bool& hold) {
    hold = false;
    for (;;) {
        const uint32_t id = PeekId(code, cur);
        if (id == kBroken || !RunBlock() || top == 0) return false;
        const bool truth = TriggerTruth(stack[top - 1]);
        uint32_t next = PeekId(code, cur);
        if (next == kBroken) return false;
        if (truth) {
            if (next == kNoBlock || !IsMachineTrigger(next)) return hold = true, true;
            if (next == id || id == static_cast<uint32_t>(kLineTypeTriggerAll)) continue;
            while (IsMachineTrigger(next)) {  // a numbered group held: skip the rest
                if (!SkipBlock(code, cur)) return false;
                if ((next = PeekId(code, cur)) == kBroken) return false;
            }
            return hold = true, true;
        }
        if (id == static_cast<uint32_t>(kLineTypeTriggerAll)) return true;
        while (next == id) {  // skip the rest of this group
            if (!SkipBlock(code, cur)) return false;
            if ((next = PeekId(code, cur)) == kBroken) return false;
        }
        if (next == kNoBlock || !IsMachineTrigger(next)) return true;
    }
}

bool ScriptContext::EvaluateParams() {
    params.Clear();
    for (;;) {
        const uint32_t id = PeekId(code, cur);
        if (id == kBroken) return false;
        if (id == kNoBlock) {
            ++cur;
            return true;
        }
        if (!RunBlock()) return false;
        ParamValueList& list = params.Replace(static_cast<int32_t>(id));
        for (int k = 0; k < top; ++k) list.Append(std::move(stack[k]));
    }
}

bool ScriptContext::PassesHitPause() {
    if (!inHitPause) return true;
    const ParamValueList* list = params.FindList(scPARAM_IGNOREHITPAUSE);
    return list && !list->Empty() && list->At(0).ToInt() != 0;
}

bool ScriptContext::PassesPersistent() {
    const uint32_t count = ++fireCount[ctrlIndex];
    const ParamValueList* list = params.FindList(scPARAM_PERSISTENT);
    if (!list || list->Empty()) return true;
    const int32_t n = list->At(0).ToInt();
    if (n == 0) return count == 1;
    if (n < 0 || n == 1) return true;
    return count % static_cast<uint32_t>(n) == 1;
}

bool ScriptContext::RunController() {
    const uint32_t first = PeekId(code, cur);
    if (first == kBroken) return false;
    if (first == kNoBlock) {
        ++cur;
        return true;
    }
    if (!IsMachineTrigger(first)) return SkipControllerBlocks();

    ClearUndoLog();
    bool hold = false;
    if (!EvaluateTriggers(hold)) return false;
    if (!hold) return SkipControllerBlocks();
    if (!EvaluateParams()) return false;

    if (!PassesHitPause()) {
        RollbackUndoLog();
        return true;
    }
    if (stateNo >= 0) {
        // A state of 0 and above may hold 512 controllers at most.
        if (ctrlIndex >= static_cast<uint32_t>(kControllerCounters)) std::exit(1000);
        if (!PassesPersistent()) {
            RollbackUndoLog();
            return true;
        }
    }
    const StateControllerHandler handler = controllers ? controllers->handlers[ctrlNumber & 0xFF] : nullptr;
    if (!handler) return true;
    return handler(*this) != 0;
}
