// ScriptContextDispatch.cpp -- running code blocks: the dispatch loop.
//
// The loop keeps the instruction position and the stack height in registers. The
// commonest opcodes on int and float operands (literal pushes, + - *, % and / on ints, the six
// comparisons and the interval tests, && and ||) are done in the loop itself with
// exactly their handlers' results; so are the commonest triggers of the acting character
// while a run of the states keeps its facts (see the notes above Dispatch). Every other
// case, including each of those opcodes on other operand types, a full stack or a
// missing operand word, goes to the opcode's handler in the table. A 16-bit literal
// directly followed by one of the binary operators is applied to the value on top
// without being pushed (Lua's constant-operand instructions do the same).
//
// Dispatch is threaded through label addresses (GCC and Clang): each inline opcode
// ends with its own indirect jump, which predicts far better than one shared jump. The
// same loop walks from block to block: through a controller's trigger lines, and through
// a whole controller list of a loaded script, returning only where a controller's
// triggers held, so a controller passed over costs no call at all.
#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "engine/actors/characters/Character.h"
#include "engine/script/OpcodeHandlerTable.h"
#include "engine/script/OpcodeHandlers_local.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/ScriptWalk_local.h"

#include <cassert>

#if !defined(__GNUC__)
#error "the dispatch loop needs label addresses (GCC or Clang)"
#endif

namespace {

// The opcodes the loop runs itself, numbered for the dispatch; kViaTable sends an
// opcode to its table handler.
enum InlineOp : uint8_t {
    kViaTable, kPushInt16, kPushInt32, kPushFloat, kPushIntZero, kPushIntOne,
    kAdd, kSub, kMul, kEq, kNotEq, kLt, kGt, kLtEq, kGtEq, kLAnd, kLOr,
    kMod, kDiv, kInterval,
    kIntField, kCtrl, kAlive, kLetter, kLetterNotEq, kVar, kCommand, kCommandNotEq, kPower, kVelX, kVelY, kPosY,
    kNoEntry, kInlineOpCount
};

// The int field of the subject that a kIntField, kLetter or kLetterNotEq trigger reads.
using IntField = int32_t Character::*;

struct InlineRoute {
    Opcode opcode;
    InlineOp op;
    IntField field = nullptr;
};

constexpr InlineRoute kInlineRoutes[] = {
    {scFUNC_PUSH_INT16, kPushInt16}, {scFUNC_PUSH_INT32, kPushInt32}, {scFUNC_PUSH_FLOAT, kPushFloat},
    {scFUNC_PUSH_INT_ZERO, kPushIntZero}, {scFUNC_PUSH_INT_ONE, kPushIntOne},
    {scFUNC_ADD, kAdd}, {scFUNC_SUB, kSub}, {scFUNC_MUL, kMul},
    {scFUNC_EQ, kEq}, {scFUNC_NOTEQ, kNotEq}, {scFUNC_LT, kLt}, {scFUNC_GT, kGt},
    {scFUNC_LTEQ, kLtEq}, {scFUNC_GTEQ, kGtEq}, {scFUNC_LAND, kLAnd}, {scFUNC_LOR, kLOr},
    {scFUNC_MOD, kMod}, {scFUNC_DIV, kDiv},
    {scFUNC_EQ_OO, kInterval}, {scFUNC_EQ_OC, kInterval}, {scFUNC_EQ_CO, kInterval}, {scFUNC_EQ_CC, kInterval},
    {scFUNC_NOTEQ_OO, kInterval}, {scFUNC_NOTEQ_OC, kInterval}, {scFUNC_NOTEQ_CO, kInterval},
    {scFUNC_NOTEQ_CC, kInterval},
    // Triggers of the acting character (see the notes above Dispatch).
    {scFUNC_TIME, kIntField, &Character::stateTime},
    {scFUNC_STATENO, kIntField, &Character::stateNo},
    {scFUNC_PREVSTATENO, kIntField, &Character::prevStateNo},
    {scFUNC_LIFE, kIntField, &Character::life},
    {scFUNC_LIFEMAX, kIntField, &Character::lifeMax},
    {scFUNC_PALNO, kIntField, &Character::paletteNo},
    {scFUNC_ID, kIntField, &Character::id},
    {scFUNC_FACING, kIntField, &Character::facing},
    {scFUNC_CTRL, kCtrl},
    {scFUNC_ALIVE, kAlive},
    {scFUNC_STATETYPE, kLetter, &Character::stateType},
    {scFUNC_STATETYPE_NOTEQ, kLetterNotEq, &Character::stateType},
    {scFUNC_MOVETYPE, kLetter, &Character::moveType},
    {scFUNC_MOVETYPE_NOTEQ, kLetterNotEq, &Character::moveType},
    {scFUNC_VAR, kVar},
    {scFUNC_COMMAND, kCommand},
    {scFUNC_COMMAND_NOTEQ, kCommandNotEq},
    {scFUNC_POWER, kPower},
    {scFUNC_VEL_X, kVelX},
    {scFUNC_VEL_Y, kVelY},
    {scFUNC_POS_Y, kPosY},
};

constexpr bool EveryInlineOpRouted() {
    for (uint8_t op = kPushInt16; op < kNoEntry; ++op) {
        bool routed = false;
        for (const InlineRoute& route : kInlineRoutes) routed = routed || route.op == op;
        if (!routed) return false;
    }
    return true;
}
static_assert(EveryInlineOpRouted(), "a route for every inline op");

// The route of every 16-bit opcode word, so the loop needs no separate range test:
// words without a table entry route to kNoEntry.
struct InlineIndex {
    uint8_t of[0x10000];
};

constexpr InlineIndex BuildInlineIndex() {
    InlineIndex index{};
    for (uint32_t word = kOpcodeTableSize; word < 0x10000; ++word) index.of[word] = kNoEntry;
    for (const InlineRoute& route : kInlineRoutes) index.of[route.opcode] = route.op;
    return index;
}

struct FieldIndex {
    IntField of[kOpcodeTableSize];
};

constexpr FieldIndex BuildFieldIndex() {
    FieldIndex index{};
    for (const InlineRoute& route : kInlineRoutes) index.of[route.opcode] = route.field;
    return index;
}

constexpr InlineIndex kInline = BuildInlineIndex();
constexpr FieldIndex kFieldOf = BuildFieldIndex();

// Both operand types in one number: (a << 4) | b.
constexpr unsigned TypePair(ValueType a, ValueType b) {
    return (static_cast<unsigned>(a) << 4) | static_cast<unsigned>(b);
}
constexpr unsigned kIntInt = TypePair(ValueType::Int, ValueType::Int);
constexpr unsigned kIntFloat = TypePair(ValueType::Int, ValueType::Float);
constexpr unsigned kFloatInt = TypePair(ValueType::Float, ValueType::Int);
constexpr unsigned kFloatFloat = TypePair(ValueType::Float, ValueType::Float);

// The float reading of an int or float.
float NumberAsFloat(const Value& v) { return v.IsInt() ? static_cast<float>(v.IntPayload()) : v.FloatPayload(); }

template <uint8_t Op, typename T>
bool Compare(T x, T y) {
    if (Op == kEq) return x == y;
    if (Op == kNotEq) return x != y;  // also true for an unordered (NaN) pair, as the handler gives
    if (Op == kLt) return x < y;
    if (Op == kGt) return x > y;
    if (Op == kLtEq) return x <= y;
    return x >= y;
}

// Logic on the truth of two numbers (non-zero; a NaN is true, as the handlers read it).
template <uint8_t Op, typename T>
bool Logic(T x, T y) {
    return Op == kLAnd ? x != 0 && y != 0 : x != 0 || y != 0;
}

template <uint8_t Op>
void ApplyInts(Value& a, int32_t x, int32_t y) {
    // % and / by 0 give none; by -1 neither traps (INT_MIN / -1 wraps, % -1 is 0).
    if (Op == kMod) {
        if (y == 0) a.SetNone();
        else a.SetInt(y == -1 ? 0 : x % y);
    } else if (Op == kDiv) {
        if (y == 0) a.SetNone();
        else a.SetInt(y == -1 ? WrapNeg(x) : x / y);
    } else if (Op == kAdd) a.SetInt(WrapAdd(x, y));
    else if (Op == kSub) a.SetInt(WrapSub(x, y));
    else if (Op == kMul) a.SetInt(WrapMul(x, y));
    else if (Op == kLAnd || Op == kLOr) a.SetInt(Logic<Op>(x, y) ? 1 : 0);
    else a.SetInt(Compare<Op>(x, y) ? 1 : 0);
}

template <uint8_t Op>
void ApplyFloats(Value& a, float x, float y) {
    if (Op == kAdd) a.SetFloat(x + y);
    else if (Op == kSub) a.SetFloat(x - y);
    else if (Op == kMul) a.SetFloat(x * y);
    else if (Op == kLAnd || Op == kLOr) a.SetInt(Logic<Op>(x, y) ? 1 : 0);
    else a.SetInt(Compare<Op>(x, y) ? 1 : 0);
}

// a = a Op b for an inline operator on two numbers; false (nothing changed) for any
// other pair, which the handler then takes. Ints wrap; other number pairs use single
// precision, as the handlers' float rule does.
template <uint8_t Op>
[[gnu::always_inline]] inline bool ApplyOperator(Value& a, const Value& b) {
    const unsigned pair = TypePair(a.Type(), b.Type());
    if (pair == kIntInt) {
        ApplyInts<Op>(a, a.IntPayload(), b.IntPayload());
        return true;
    }
    if (Op == kMod || Op == kDiv) return false;  // ints only here
    if (pair != kFloatFloat && pair != kIntFloat && pair != kFloatInt) return false;
    ApplyFloats<Op>(a, NumberAsFloat(a), NumberAsFloat(b));
    return true;
}

// a = a Op literal for an int literal.
template <uint8_t Op>
[[gnu::always_inline]] inline bool ApplyLiteral(Value& a, int32_t literal) {
    if (a.IsInt()) ApplyInts<Op>(a, a.IntPayload(), literal);
    else if (a.IsFloat() && Op != kMod && Op != kDiv) ApplyFloats<Op>(a, a.FloatPayload(), static_cast<float>(literal));
    else return false;
    return true;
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

}  // namespace

bool ScriptContext::RunBlock() {
    bool unused = false;
    return Dispatch<DispatchMode::kBlock, false>(unused);
}

// Fetches the next opcode and jumps to its code; the end of the block ends the run.
#define QM_NEXT                                     \
    do {                                            \
        if (pc >= end) goto done;                   \
        op = word(pc++);                            \
        goto* kTargets[kInline.of[op]];             \
    } while (0)

// An inline operator: on the two values on top, and on the top value with a literal
// that was not pushed.
#define QM_OPERATOR(name, Op)                                                          \
    name:                                                                              \
    if (sp < 2 || !ApplyOperator<Op>(base[sp - 2], base[sp - 1])) goto viaTable;       \
    --sp;                                                                              \
    QM_NEXT;                                                                           \
    name##Literal:                                                                     \
    if (!ApplyLiteral<Op>(base[sp - 1], literal)) goto pushLiteral;                    \
    ++pc;                                                                              \
    QM_NEXT;

// One loop serves a single block (RunBlock), a controller's parameter lines, its trigger
// lines, and a whole controller list. With kParams the values each block leaves become
// its line's list in `params`, and the loop goes on to the next block up to the
// controller's 0xFFFF (EvaluateParams). With kTriggers the end of each block applies the
// trigger group rule and goes on to the next trigger block in the same loop, so a
// controller's triggers cost one call; with kList a controller whose triggers do not
// hold is passed over in the loop as well, and the loop returns only for a controller
// whose triggers held (its parameters and handler are the caller's), at the end of the
// list, or on a failure. kLoaded walks blocks the loader checked (ScriptWalk_local.h).
//
// The triggers routed to the loop itself read the acting character, and only while a
// run's facts scope is open (KnownSelf: no redirection pending, the character alive in
// the match, learnt once and kept until a handler runs); COMMAND and POWER read its root
// the same way. Every other case, and any operand of another type than the fast path
// takes, goes to the handler, so each gives exactly what its handler gives.
template <ScriptContext::DispatchMode kMode, bool kLoaded>
bool ScriptContext::Dispatch(bool& hold) {
    static_assert(kMode != DispatchMode::kList || kLoaded, "only loaded lists run in one call");
    constexpr bool kTriggers = kMode == DispatchMode::kTriggers || kMode == DispatchMode::kList;
    constexpr bool kList = kMode == DispatchMode::kList;
    constexpr bool kParams = kMode == DispatchMode::kParams;
    static const void* const kTargets[] = {
        &&viaTable, &&pushInt16, &&pushInt32, &&pushFloat, &&pushIntZero, &&pushIntOne,
        &&add, &&sub, &&mul, &&eq, &&notEq, &&lt, &&gt, &&ltEq, &&gtEq, &&lAnd, &&lOr,
        &&mod, &&div, &&interval,
        &&intField, &&ctrl, &&alive, &&letter, &&letterNotEq, &&var, &&command, &&commandNotEq, &&power,
        &&velX, &&velY, &&posY,
        &&fail,
    };
    // Where a 16-bit literal goes by the opcode after it.
    static const void* const kAfterLiteral[] = {
        &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral,
        &&addLiteral, &&subLiteral, &&mulLiteral, &&eqLiteral, &&notEqLiteral, &&ltLiteral,
        &&gtLiteral, &&ltEqLiteral, &&gtEqLiteral, &&lAndLiteral, &&lOrLiteral,
        &&modLiteral, &&divLiteral, &&pushLiteral,
        &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral,
        &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral, &&pushLiteral,
        &&pushLiteral,
    };
    static_assert(sizeof kTargets / sizeof kTargets[0] == kInlineOpCount, "a target per inline op");
    static_assert(sizeof kAfterLiteral / sizeof kAfterLiteral[0] == kInlineOpCount, "a target per inline op");
    // Locals, not members: the value writes below may alias any member.
    Value* const base = stack;
    const int capacity = stackCapacity;
    const uint8_t* const bytes = code.bytes;
    const auto word = [bytes](uint32_t index) { return ScriptCode::WordAt(bytes, index); };
    uint32_t pc = 0, end = 0, id = 0;
    int sp = 0;
    uint16_t op = 0;
    int32_t literal = 0;
    hold = false;
    if (kList) goto nextController;
    if (kParams) {
        params.Clear();
        goto nextParam;
    }

startBlock:
    // A block ([len][id][code] at cur) starts with an empty stack and no redirection,
    // also when it is broken.
    top = 0;
    redirectKind = 0;
firstBlock:  // the same, reached from nextController, which has done both
    if (!kLoaded) {
        if (cur >= code.words) return false;
        const uint32_t len = word(cur);
        if (len == 0 || len > code.words - cur - 1) {
            cur = code.words;  // a broken block: nothing after it can be found
            return false;
        }
    }
    end = cur + 1 + word(cur);
    id = word(cur + 1);
    blockEnd = end;
    pc = cur + 2;
    sp = 0;
    QM_NEXT;

pushInt16:
    if (pc >= end || sp >= capacity) goto viaTable;
    literal = word(pc++);  // unsigned: 0xFFFF is 65535
    if (pc < end && sp > 0) goto* kAfterLiteral[kInline.of[word(pc)]];
pushLiteral:
    base[sp++].SetInt(literal);
    QM_NEXT;
pushInt32:
    if (end - pc < 2 || sp >= capacity) goto viaTable;
    base[sp++].SetInt(JoinHalves(word(pc), word(pc + 1)));
    pc += 2;
    QM_NEXT;
pushFloat:
    if (end - pc < 2 || sp >= capacity) goto viaTable;
    base[sp++].SetFloat(FloatFromBits(static_cast<uint32_t>(JoinHalves(word(pc), word(pc + 1)))));
    pc += 2;
    QM_NEXT;
pushIntZero:
    if (sp >= capacity) goto viaTable;
    base[sp++].SetInt(0);
    QM_NEXT;
pushIntOne:
    if (sp >= capacity) goto viaTable;
    base[sp++].SetInt(1);
    QM_NEXT;
    QM_OPERATOR(add, kAdd)
    QM_OPERATOR(sub, kSub)
    QM_OPERATOR(mul, kMul)
    QM_OPERATOR(eq, kEq)
    QM_OPERATOR(notEq, kNotEq)
    QM_OPERATOR(lt, kLt)
    QM_OPERATOR(gt, kGt)
    QM_OPERATOR(ltEq, kLtEq)
    QM_OPERATOR(gtEq, kGtEq)
    QM_OPERATOR(lAnd, kLAnd)
    QM_OPERATOR(lOr, kLOr)
    QM_OPERATOR(mod, kMod)
    QM_OPERATOR(div, kDiv)

intField: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetInt(s->*kFieldOf.of[op]);
    QM_NEXT;
}
ctrl: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetInt(s->ctrl != 0 ? 1 : 0);
    QM_NEXT;
}
alive: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetInt(s->life > 0 ? 1 : 0);
    QM_NEXT;
}
letter: {
    const Character* const s = KnownSelf();
    if (!s || sp < 1 || !base[sp - 1].IsInt()) goto viaTable;
    Value& letter = base[sp - 1];
    letter.SetInt(s->*kFieldOf.of[op] == letter.IntPayload() ? 1 : 0);
    QM_NEXT;
}
letterNotEq: {
    const Character* const s = KnownSelf();
    if (!s || sp < 1 || !base[sp - 1].IsInt()) goto viaTable;
    Value& letter = base[sp - 1];
    letter.SetInt(s->*kFieldOf.of[op] != letter.IntPayload() ? 1 : 0);
    QM_NEXT;
}
var: {
    const Character* const s = KnownSelf();
    if (!s || sp < 1 || !base[sp - 1].IsInt()) goto viaTable;
    Value& index = base[sp - 1];
    const int32_t i = index.IntPayload();
    index.SetInt(i < 0 || i >= kCharacterVarCount ? 0 : s->vars[i].ToInt());
    QM_NEXT;
}
command:
commandNotEq: {
    if (!KnownSelf() || pc >= end || sp >= capacity) goto viaTable;
    const uint16_t name = word(pc++);
    const Character* const root = KnownRoot();
    // On most ticks no command is active: the name is looked up only when one is.
    const bool active = root && root->commands && !root->commands->activeNames.empty() &&
                        root->IsCommandActive(GetString(name));
    base[sp++].SetInt(active != (kInline.of[op] == kCommandNotEq) ? 1 : 0);
    QM_NEXT;
}
power: {
    if (!KnownSelf() || sp >= capacity) goto viaTable;
    if (const Character* const root = KnownRoot()) base[sp++].SetInt(root->power);
    else base[sp++].SetNone();
    QM_NEXT;
}
velX: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetFloat(s->vel.x);
    QM_NEXT;
}
velY: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetFloat(s->vel.y);
    QM_NEXT;
}
posY: {
    const Character* const s = KnownSelf();
    if (!s || sp >= capacity) goto viaTable;
    base[sp++].SetFloat(s->pos.y);
    QM_NEXT;
}
interval: {
    // x lo hi, all ints: whether x lies in the interval the opcode names.
    if (sp < 3 || !base[sp - 3].IsInt() || !base[sp - 2].IsInt() || !base[sp - 1].IsInt()) goto viaTable;
    const unsigned form = static_cast<unsigned>(op - scFUNC_EQ_OO);  // bit 2 negates, 1 closes low, 0 high
    const int32_t x = base[sp - 3].IntPayload(), lo = base[sp - 2].IntPayload(), hi = base[sp - 1].IntPayload();
    const bool inside = ((form & 2) ? lo <= x : lo < x) && ((form & 1) ? x <= hi : x < hi);
    base[sp - 3].SetInt(inside != ((form & 4) != 0) ? 1 : 0);
    sp -= 2;
    QM_NEXT;
}

viaTable:
    // The handler sees the position just after the opcode word.
    cur = pc;
    top = sp;
    NoteStackTop();
    if (kOpcodeHandlerTable[op](*this) == 0) {
        cur = end;
        return false;
    }
    pc = cur;
    sp = top;
    QM_NEXT;

done:
    // The block ran to its end; cur is then the word after it, as its length word says.
    top = sp;
    cur = end;
    if (kParams) {
        ParamValueList& list = params.Replace(static_cast<int32_t>(id));
        for (int k = 0; k < sp; ++k) list.Append(std::move(base[k]));
        goto nextParam;
    }
    if (!kTriggers) return true;
    if (sp == 0) return false;  // a trigger line must leave a value
    switch (NextTriggerStep<kLoaded>(code, cur, id, TriggerTruth(base[sp - 1]))) {
    case TriggerStep::kRunNext: goto startBlock;
    case TriggerStep::kHeld: hold = true; return true;
    case TriggerStep::kFailed:
        if (!kList) return true;
        cur = listSpan_->end;
        goto controllerDone;
    default: return false;
    }

    // ---- kList: the controllers of the list, as RunLoadedList describes
controllerDone:
    if (!NextListController()) return true;
nextController: {
    // The loader checked the list: its words lie inside the code up to its 0xFFFF.
    uint32_t at = cur;
    const uint16_t number = word(at++);
    if (number == kEndWord) {
        cur = at;
        return true;
    }
    assert(listSpan_->start + 1 == at);
    ctrlNumber = number;
    top = 0;  // forgets a pending redirection with its argument
    redirectKind = 0;
    const uint16_t len = word(at);
    if (len == kEndWord) {  // a controller without blocks
        cur = at + 1;
        goto controllerDone;
    }
    cur = at;
    if (!IsMachineTrigger(word(at + 1))) {
        cur = listSpan_->end;
        goto controllerDone;
    }
    ClearUndoLog();
    goto firstBlock;
}

    // ---- kParams: the parameter lines up to the controller's 0xFFFF
nextParam:
    switch (PeekId<kLoaded>(code, cur)) {
    case kBroken: return false;
    case kNoBlock: ++cur; return true;
    default: goto startBlock;
    }

fail:  // an opcode word without a table entry
    top = sp;
    cur = end;
    return false;
}

template bool ScriptContext::Dispatch<ScriptContext::DispatchMode::kBlock, false>(bool&);
template bool ScriptContext::Dispatch<ScriptContext::DispatchMode::kParams, false>(bool&);
template bool ScriptContext::Dispatch<ScriptContext::DispatchMode::kParams, true>(bool&);
template bool ScriptContext::Dispatch<ScriptContext::DispatchMode::kTriggers, false>(bool&);
template bool ScriptContext::Dispatch<ScriptContext::DispatchMode::kList, true>(bool&);

#undef QM_OPERATOR
#undef QM_NEXT
