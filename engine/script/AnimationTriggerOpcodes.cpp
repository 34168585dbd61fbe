// AnimationTriggerOpcodes.cpp -- the triggers that ask about a character's animation:
// the action playing, the element shown, when elements start, the time left, whether an
// action exists, and the sprite on screen.
//
// The element-time triggers measure the action's elapsed time as the player's
// actionTick, so on the tick an action loops they hold for the loop-start element. A
// character without an animation player reads as one playing no action.
#include "engine/actors/characters/Character.h"
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

namespace {

// The element comparisons of ANIMELEM, as their comparison tokens select them.
enum class ElementCompare { Equal, NotEqual, GreaterEqual, Greater, LessEqual, Less };

ElementCompare CompareOfToken(uint16_t token) {
    switch (token) {
    case scCMP_GT: return ElementCompare::Greater;
    case scCMP_LT: return ElementCompare::Less;
    case scCMP_NOTEQ: return ElementCompare::NotEqual;
    case scCMP_GTEQ: return ElementCompare::GreaterEqual;
    case scCMP_LTEQ: return ElementCompare::LessEqual;
    default: return ElementCompare::Equal;  // "=" and any other word
    }
}

const AnimPlayer& PlayerOf(const Character& s) {
    static const AnimPlayer kIdle{};
    const AnimPlayer* player = s.GetAnimPlayer();
    return player ? *player : kIdle;
}

int ElementCount(const AnimPlayer& p) { return p.action ? static_cast<int>(p.action->elements.size()) : 0; }

// The action tick at which the element of 0-based index k starts: 0 for k <= 0, the end
// of element k - 1 below the count, and for k = count the action's end (-1 when endless).
long long ElementStart(const AnimPlayer& p, int k) {
    const int count = ElementCount(p);
    if (k <= 0) return 0;
    if (k < count) return p.action->elements[k - 1]->endTick;
    const int total = p.action->elements[count - 1]->endTick;
    return total >= kEndlessTicks ? -1 : total;
}

// (actionTick - ticks) compared with the start of element index k; false without an
// action or for k beyond the count.
bool CompareElementStart(const AnimPlayer& p, int k, int ticks, ElementCompare op) {
    if (!p.action || k > ElementCount(p)) return false;
    const long long left = static_cast<long long>(p.actionTick) - ticks;
    const long long right = ElementStart(p, k);
    switch (op) {
    case ElementCompare::NotEqual: return left != right;
    case ElementCompare::GreaterEqual: return left >= right;
    case ElementCompare::Greater: return left > right;
    case ElementCompare::LessEqual: return left <= right;
    case ElementCompare::Less: return left < right;
    case ElementCompare::Equal: break;
    }
    return left == right;
}

// Ticks since element n (1-based, at most the count) started; for n below 1 since the
// action started. Saturates at the int range.
int32_t TicksSinceElementStart(const AnimPlayer& p, int32_t n) {
    const long long since = static_cast<long long>(p.actionTick) - ElementStart(p, n < 1 ? 0 : n - 1);
    return since > INT32_MAX ? INT32_MAX : since < INT32_MIN ? INT32_MIN : static_cast<int32_t>(since);
}

// Pops the operands (the last pushed into operands[count - 1]) and resolves the subject;
// false on a stack underflow.
bool PopThenResolve(ScriptContext& c, Value* operands, int count, Character*& subject) {
    for (int i = count - 1; i >= 0; --i)
        if (!c.Pop(operands[i])) return false;
    subject = c.ResolveRedirect();
    return true;
}

// The character whose animations ANIMEXIST asks: in a custom state the root of the
// custom-state owner (the owner itself once its root is gone), else the subject.
Character& AnimationOwner(Character& s) {
    Character* owner = s.IsInOwnStates() ? nullptr : s.CustomStateOwner();
    if (!owner) return s;
    Character* root = owner->RootCharacter();
    return root ? *root : *owner;
}

}  // namespace

int OpAnim(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(PlayerOf(s).ActionNumber()); });
}

// animelem op n: the action tick compared with the start of element n.
int OpAnimElem(ScriptContext& c) {
    Value n;
    Character* s = nullptr;
    if (!PopThenResolve(c, &n, 1, s)) return 0;
    uint16_t token = 0;
    if (!c.ReadOperand(token)) return 0;
    const int32_t element = n.ToInt();
    if (!s || n.IsNone() || element < 1) return PushResult(c, Value());
    return PushResult(c, IntTruth(CompareElementStart(PlayerOf(*s), element - 1, 0, CompareOfToken(token))));
}

// animelem = n, op t: the ticks since element n started compared with t.
int OpAnimElem2Op(ScriptContext& c) {
    Value operands[2];  // n, t
    Character* s = nullptr;
    if (!PopThenResolve(c, operands, 2, s)) return 0;
    uint16_t token = 0;
    if (!c.ReadOperand(token)) return 0;
    const int32_t element = operands[0].ToInt();
    if (!s || operands[0].IsNone() || operands[1].IsNone() || element < 1) return PushResult(c, Value());
    const bool holds = CompareElementStart(PlayerOf(*s), element - 1, operands[1].ToInt(), CompareOfToken(token));
    return PushResult(c, IntTruth(holds));
}

// animelem(a) = n: action a plays and element n starts on this tick; 0 (not none) while
// another action plays.
int OpAnimElem1Op(ScriptContext& c) {
    Value operands[2];  // a, n
    Character* s = nullptr;
    if (!PopThenResolve(c, operands, 2, s)) return 0;
    if (!s || operands[0].IsNone() || operands[1].IsNone()) return PushResult(c, Value());
    const AnimPlayer& p = PlayerOf(*s);
    const int32_t element = operands[1].ToInt();
    const bool holds = p.ActionNumber() == operands[0].ToInt() && element >= 1 &&
                       CompareElementStart(p, element - 1, 0, ElementCompare::Equal);
    return PushResult(c, IntTruth(holds));
}

// The element shown t ticks from now; a long time is reduced modulo the loop, so any t
// costs the same.
int OpAnimElemNo(ScriptContext& c) {
    Value t;
    Character* s = nullptr;
    if (!PopThenResolve(c, &t, 1, s)) return 0;
    if (!s || t.IsNone()) return PushResult(c, Value());
    return PushResult(c, Value::MakeInt(PlayerOf(*s).ElementAtTime(t.ToInt())));
}

// Ticks since element n started; 1 for n 0 (or omitted) and for n beyond the last element.
int OpAnimElemTime(ScriptContext& c) {
    Value n;
    Character* s = nullptr;
    if (!PopThenResolve(c, &n, 1, s)) return 0;
    if (!s || n.IsNone()) return PushResult(c, Value());
    const AnimPlayer& p = PlayerOf(*s);
    const int32_t element = n.ToInt();
    if (element == 0 || element > ElementCount(p)) return PushResult(c, Value::MakeInt(1));
    return PushResult(c, Value::MakeInt(TicksSinceElementStart(p, element)));
}

int OpAnimExist(ScriptContext& c) {
    Value action;
    Character* s = nullptr;
    if (!PopThenResolve(c, &action, 1, s)) return 0;
    if (!s || action.IsNone()) return PushResult(c, Value());
    return PushResult(c, IntTruth(AnimationOwner(*s).HasAnim(action.ToInt())));
}

// The subject's root's animations (the subject's own, which it shares, once the root is
// gone).
int OpSelfAnimExist(ScriptContext& c) {
    Value action;
    Character* s = nullptr;
    if (!PopThenResolve(c, &action, 1, s)) return 0;
    if (!s || action.IsNone()) return PushResult(c, Value());
    Character* root = s->RootCharacter();
    return PushResult(c, IntTruth((root ? *root : *s).HasAnim(action.ToInt())));
}

int OpAnimTime(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(PlayerOf(s).AnimTime()); });
}

// The displayed element's numbers: -1 without an action, and -1 without a subject too.
int OpSpriteNo(ScriptContext& c) {
    const Character* s = c.ResolveRedirect();
    return PushResult(c, Value::MakeInt(s ? PlayerOf(*s).ImageNumber() : -1));
}

int OpGroupNo(ScriptContext& c) {
    const Character* s = c.ResolveRedirect();
    return PushResult(c, Value::MakeInt(s ? PlayerOf(*s).GroupNumber() : -1));
}
