// ScriptContext.h -- one character's execution state on the script machine.
//
// Rules of use: the value stack is an array the caller supplies (`stack`,
// `stackCapacity`); `code` and `strings` are those of the script whose code runs and
// are set before any block runs. Positions (`cur`, `blockEnd`) are word indexes into
// `code`. Opcode handlers read their inline operands with ReadOperand, which never
// passes the end of the running block; the next block is always found from the
// length word, whatever a handler did.
#pragma once

#include "converter/ScriptSelectors.h"
#include "engine/script/ParamMap.h"
#include "engine/script/ScriptCode.h"
#include "engine/script/StateControllerTable.h"
#include "engine/script/StateTable.h"
#include "engine/script/StringPool.h"
#include "engine/script/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

class Character;

// What an undo entry restores.
enum UndoKind : int16_t {
    kUndoSysVar = 0,
    kUndoNamedSysVar = 1,
    kUndoSysFVar = 2,
    kUndoNamedSysFVar = 3,
    kUndoVar = 4,
    kUndoNamedVar = 5,
    kUndoFVar = 6,
    kUndoNamedFVar = 7,
};

struct UndoEntry {
    Character* target = nullptr;
    std::string name;  // named kinds
    int16_t kind = kUndoVar;
    uint16_t index = 0;  // numbered kinds
    Value oldValue;
};

inline constexpr int kUndoCapacity = 128;
inline constexpr int kControllerCounters = 512;  // fireCount and spacingCount entries

class ScriptContext {
public:
    ScriptContext() = default;
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // Runs the block at `cur` ([len][id][code]). `top` and `redirectKind` start at 0.
    // Returns false as soon as an opcode fails (or the block does not lie inside the
    // code); true when it ran to its end. Either way `cur` is then the word after the
    // block, as its length word says.
    bool RunBlock();

    // Decides and runs the controller whose blocks start at `cur` (Part of a state's
    // list): true when it was passed over or its handler returned non-zero, false when
    // its code failed or its handler returned 0. Unless it failed, `cur` is then the
    // word after the controller's 0xFFFF.
    bool RunController();
    // Runs a controller list of a loaded script from `cur` (its first controller-number
    // word) as a state runs it: ctrlIndex counts from 0, stateChanged starts at 0, and a
    // state change ends the list in states -3 and above. `span` is the list's first
    // controller as the loader found it (StateTable::ControllersFrom). The loader checked
    // the list's blocks, so they are found without checking them again; the code in
    // them is checked as always. False when a controller's code or handler failed.
    bool RunLoadedList(const StateTable::ControllerSpan* span);

    // Copies `value` onto the stack; false when the stack is full.
    bool Push(const Value& value) {
        if (top >= stackCapacity) return false;
        stack[top++] = value;
        NoteStackTop();
        return true;
    }
    bool Push(Value&& value) {
        if (top >= stackCapacity) return false;
        stack[top++] = std::move(value);
        NoteStackTop();
        return true;
    }
    // Pushes a number or none; false when the stack is full.
    bool PushInt(int32_t i) {
        if (top >= stackCapacity) return false;
        stack[top++].SetInt(i);
        NoteStackTop();
        return true;
    }
    bool PushNone() {
        if (top >= stackCapacity) return false;
        stack[top++].SetNone();
        NoteStackTop();
        return true;
    }
    // Takes the top value into `out`; false (out unchanged) when the stack is empty.
    bool Pop(Value& out) {
        if (top <= 0) return false;
        out = std::move(stack[--top]);
        return true;
    }
    // Raises stackReach to `top` (every value a handler may write lies below it).
    void NoteStackTop() {
        if (top > stackReach) stackReach = top;
    }

    // Reads the next inline operand word of the running opcode; false when it would
    // pass the end of the block.
    bool ReadOperand(uint16_t& out) {
        if (cur >= blockEnd) return false;
        out = code.Word(cur++);
        return true;
    }

    Character* GetSelf() const { return self; }
    // String `index` of the running script's table; "" beyond it or without one.
    std::string_view GetString(uint32_t index) const {
        return strings ? strings->GetString(index) : std::string_view();
    }

    // The character a trigger reads: self, or the target of the pending redirection
    // (whose argument, for the kinds that take one, is popped). Consumes the
    // redirection. Null when the target does not exist, is not alive in the running
    // match, or no match runs.
    Character* ResolveRedirect() {
        if (redirectKind == kRedirectSelf && (known_ & kKnownSelf)) return liveSelf_;
        return ResolveRedirectInScene();
    }
    // subject.RootCharacter(), kept for the acting character while the facts are open.
    Character* RootOf(Character& subject) {
        if (&subject == self && (known_ & kKnownRoot)) return selfRoot_;
        return FindRootOf(subject);
    }
    // Drops a pending redirection, popping its argument when it takes one.
    void ResetRedirect();

    void ClearUndoLog() { undoCount = 0; }
    // Restores every logged old value, last entry first; undoCount is left as it was.
    void RollbackUndoLog();
    // Append an entry; once the log holds kUndoCapacity entries further ones are
    // dropped (the assignment still happens but cannot be taken back).
    void LogNumbered(Character* target, UndoKind kind, int index, const Value& oldValue);
    void LogNamedVar(Character* target, std::string_view name, const Value& oldValue);
    void LogNamedFVar(Character* target, std::string_view name, const Value& oldValue);

    // Clears fireCount and spacingCount (entering a state).
    void ClearControllerCounters();

    // Facts of a run of the states. Whether the acting character is alive in the running
    // match, and which character is its root, cannot change while triggers run (they
    // only read) nor between the lists and statedefs of one run: only a controller's
    // handler can change them. While a scope is open each fact is asked of the scene once
    // and kept until a handler runs (it is dropped before and after every handler call)
    // or the outermost scope ends; a scope opened inside an open one adds nothing.
    // Without an open scope (a block or a redirection run on its own) every call asks
    // the scene.
    class FactsScope {
    public:
        explicit FactsScope(ScriptContext& context) : context_(context), outer_(context.factsOpen_) {
            if (outer_) return;
            context.factsOpen_ = 1;
            context.known_ = 0;
        }
        ~FactsScope() {
            if (outer_) return;
            context_.factsOpen_ = 0;
            context_.known_ = 0;
        }
        FactsScope(const FactsScope&) = delete;
        FactsScope& operator=(const FactsScope&) = delete;

    private:
        ScriptContext& context_;
        uint8_t outer_;
    };
    // Drops the kept facts (a handler may have changed them).
    void ForgetFacts() { known_ = 0; }

    // The running state, kept together at the front: the loop reads it on every opcode.
    const StringPool* strings = nullptr;
    ScriptCode code;
    uint32_t cur = 0;       // next word to run
    uint32_t blockEnd = 0;  // word after the running block
    Value* stack = nullptr;
    int stackCapacity = 0;
    int top = 0;
    // One past the highest stack index a handler may have written since the stack's
    // owner last reset it to 0: string values can only lie below it.
    int stackReach = 0;
    uint32_t redirectKind = 0;
    Character* self = nullptr;
    const StateControllerTable* controllers = &GetStateControllerTable();
    int32_t stateNo = 0;
    uint32_t ctrlNumber = 0;
    uint32_t ctrlIndex = 0;
    uint8_t stateChanged = 0;
    uint8_t inHitPause = 0;
    int undoCount = 0;  // 0..kUndoCapacity

private:
    uint8_t factsOpen_ = 0;
    uint8_t known_ = 0;  // kKnown* bits of the facts kept
    Character* liveSelf_ = nullptr;
    Character* selfRoot_ = nullptr;
    const StateTable::ControllerSpan* listSpan_ = nullptr;  // RunLoadedList's controller

public:
    ParamMap params;
    uint32_t fireCount[kControllerCounters] = {};
    uint16_t spacingCount[kControllerCounters] = {};  // only indexes below 512 have one
    UndoEntry undo[kUndoCapacity];

private:
    enum : uint8_t { kKnownSelf = 1, kKnownRoot = 2 };
    Character* ResolveRedirectInScene();
    Character* FindRootOf(Character& subject);
    // The acting character when the next trigger reads it and it is alive in the match,
    // from the facts (learnt here while a scope is open); null otherwise, the trigger's
    // handler then deciding.
    const Character* KnownSelf() {
        if (redirectKind != kRedirectSelf) return nullptr;
        if (!(known_ & kKnownSelf)) {
            if (!factsOpen_) return nullptr;
            LearnSelf();
        }
        return liveSelf_;
    }
    // The root of the acting character that KnownSelf gave.
    const Character* KnownRoot() {
        if (!(known_ & kKnownRoot)) LearnRoot();
        return selfRoot_;
    }
    void LearnSelf();
    void LearnRoot();

    // What the dispatch loop runs from `cur`: the block there alone; a controller's
    // parameter lines into `params` up to its 0xFFFF (`cur` then past it); its trigger
    // lines by the group rule, `hold` then saying whether they held (`cur` at the first
    // block that is no trigger when they did); or the rest of a loaded list (listSpan_
    // its next controller) up to a controller whose triggers hold (`hold` set, `cur` at
    // its first block that is no trigger) or the list's end.
    enum class DispatchMode : uint8_t { kBlock, kParams, kTriggers, kList };
    // kLoaded: the blocks are a loaded script's (RunLoadedList).
    template <DispatchMode kMode, bool kLoaded>
    bool Dispatch(bool& hold);
    template <bool kLoaded>
    bool RunHeldController();
    // Steps listSpan_ and ctrlIndex to the next controller of the list; false when a
    // state change ends the list.
    bool NextListController() {
        ++listSpan_;
        ++ctrlIndex;
        return !(stateChanged && stateNo >= -3);
    }
    // Evaluates the parameter lines from `cur` into `params` (Dispatch kParams).
    template <bool kLoaded>
    bool EvaluateParams();
    // Moves `cur` past the controller's 0xFFFF; false when its blocks cannot be read.
    bool SkipControllerBlocks();
    UndoEntry* NextUndoEntry(Character* target, UndoKind kind);
    bool PassesHitPause();
    bool PassesPersistent();
};

// True for the redirection kinds whose argument lies on the stack.
bool RedirectTakesArgument(uint32_t kind);
