// ScriptContextController.cpp -- deciding and running state controllers: one on its own,
// and the lists of a loaded script.
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/ScriptWalk_local.h"

#include <cassert>
#include <cstdlib>

bool ScriptContext::SkipControllerBlocks() {
    for (;;) {
        const uint32_t id = PeekId<false>(code, cur);
        if (id == kBroken) return false;
        if (id == kNoBlock) {
            ++cur;
            return true;
        }
        if (!SkipBlock<false>(code, cur)) return false;
    }
}

template <bool kLoaded>
bool ScriptContext::EvaluateParams() {
    bool unused = false;
    return Dispatch<DispatchMode::kParams, kLoaded>(unused);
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

// The part of a controller run after its triggers held: its parameters, the hit-pause
// and persistence tests, then its handler.
template <bool kLoaded>
bool ScriptContext::RunHeldController() {
    if (!EvaluateParams<kLoaded>()) return false;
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
    // The handler may kill or move what the facts say, also for a run it starts itself.
    ForgetFacts();
    const int result = handler(*this);
    ForgetFacts();
    return result != 0;
}

bool ScriptContext::RunController() {
    const uint32_t first = PeekId<false>(code, cur);
    if (first == kBroken) return false;
    if (first == kNoBlock) {
        ++cur;
        return true;
    }
    if (!IsMachineTrigger(first)) return SkipControllerBlocks();
    ClearUndoLog();
    bool hold = false;
    if (!Dispatch<DispatchMode::kTriggers, false>(hold)) return false;
    if (!hold) return SkipControllerBlocks();
    return RunHeldController<false>();
}

bool ScriptContext::RunLoadedList(const StateTable::ControllerSpan* span) {
    ctrlIndex = 0;
    stateChanged = 0;
    listSpan_ = span;
    for (;;) {
        // Runs the controllers up to the next whose triggers hold.
        bool held = false;
        if (!Dispatch<DispatchMode::kList, true>(held)) return false;
        if (!held) return true;
        // A handler may run this character's states inside this run (which moves every
        // place of this context): the list goes on after the controller, in its own code.
        const ScriptCode listCode = code;
        const StringPool* const listStrings = strings;
        const int32_t listStateNo = stateNo;
        const uint32_t listIndex = ctrlIndex;
        const StateTable::ControllerSpan* const listAt = listSpan_;
        if (!RunHeldController<true>()) return false;
        code = listCode;
        strings = listStrings;
        stateNo = listStateNo;
        ctrlIndex = listIndex;
        listSpan_ = listAt;
        cur = listAt->end;
        if (!NextListController()) return true;
    }
}
