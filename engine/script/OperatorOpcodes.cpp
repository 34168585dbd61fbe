// OperatorOpcodes.cpp -- arithmetic, comparison, logic, bit, interval and assignment
// opcodes. a is the left operand (pushed first), b the right one (on top).
#include "engine/actors/characters/Character.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

#include <string>

namespace {

// Carries out operators by replacing operands on the context's stack with one result. Most
// handlers pass a rule to Binary or Unary, which check the depth and store what the rule returns;
// addition, subtraction and multiplication try IntFastPath first. Interval tests and assignments
// manage their own operands. A handler short of operands returns 0 and leaves the stack as it was,
// whereas a rule without an answer yields none as an ordinary result and the handler still returns
// 1. Arithmetic on two ints wraps at 32 bits.
bool BothInt(const Value& a, const Value& b) { return a.IsInt() && b.IsInt(); }
bool EitherNone(const Value& a, const Value& b) { return a.IsNone() || b.IsNone(); }

// Runs a two-operand rule on the two values on top of the stack.
template <typename Rule>
int Binary(ScriptContext& c, Rule rule) {
    if (c.top < 2) return 0;
    // The rule reads both operands by reference while they are still on the stack; only then does
    // ReplaceTop lower top and overwrite a. With 7 below 2 and Sub, 5 lands where 7 was.
    return ReplaceTop(c, 2, rule(StackAt(c, 1), StackAt(c, 0)));
}

// Like Binary for one operand: the result overwrites it and top stays the same.
template <typename Rule>
int Unary(ScriptContext& c, Rule rule) {
    if (c.top < 1) return 0;
    return ReplaceTop(c, 1, rule(StackAt(c, 0)));
}

// Integer power reduced to 32 bits, by repeated squaring.
int32_t IntPow(int32_t base, int32_t exponent) {
    // Unsigned, because the products may overflow and must wrap. For 3 to the 5th: bit 0 makes
    // result 3, factor goes 9 then 81, and bit 2 makes result 243. An exponent of 0 leaves 1.
    uint32_t result = 1, factor = static_cast<uint32_t>(base);
    // A negative exponent would be read here as a huge unsigned one; Pow turns those away first.
    for (uint32_t e = static_cast<uint32_t>(exponent); e; e >>= 1) {
        if (e & 1) result *= factor;
        factor *= factor;
    }
    return static_cast<int32_t>(result);
}

Value Add(Value& a, Value& b) {
    if (BothInt(a, b)) return Value::MakeInt(WrapAdd(a.IntPayload(), b.IntPayload()));
    if (EitherNone(a, b)) return Value();
    // One string is enough to make this a concatenation: the other operand is turned into text
    // too, in operand order. none has already returned above, so it never becomes text.
    if (a.IsString() || b.IsString()) {
        std::string text(a.ToText());
        text.append(b.ToText());
        return Value::MakeString(text);  // none past the string cap
    }
    return Value::MakeFloat(a.ToFloat() + b.ToFloat());
}

// Unlike Add, strings get no case of their own here or in Mul: they go through ToFloat.
Value Sub(Value& a, Value& b) {
    if (BothInt(a, b)) return Value::MakeInt(WrapSub(a.IntPayload(), b.IntPayload()));
    if (EitherNone(a, b)) return Value();
    return Value::MakeFloat(a.ToFloat() - b.ToFloat());
}

Value Mul(Value& a, Value& b) {
    if (BothInt(a, b)) return Value::MakeInt(WrapMul(a.IntPayload(), b.IntPayload()));
    if (EitherNone(a, b)) return Value();
    return Value::MakeFloat(a.ToFloat() * b.ToFloat());
}

Value Div(Value& a, Value& b) {
    if (EitherNone(a, b)) return Value();
    if (BothInt(a, b)) {
        const int32_t x = a.IntPayload(), y = b.IntPayload();
        if (y == 0) return Value();
        if (x == INT32_MIN && y == -1) return Value::MakeInt(INT32_MIN);  // wraps, no trap
        // Truncates toward zero: -7 / 2 gives -3.
        return Value::MakeInt(x / y);
    }
    // An omitted divisor yields none without being converted to a number.
    if (b.Type() == ValueType::Omitted) return Value();
    const float divisor = b.ToFloat();
    // Matches negative zero as well, so a float division by zero gives none, not an infinity.
    if (divisor == 0.0f) return Value();
    return Value::MakeFloat(a.ToFloat() / divisor);
}

Value Mod(Value& a, Value& b) {
    // Ints only: a float or string on either side gives none. The remainder takes the sign of a,
    // so -7 % 3 is -1.
    if (!BothInt(a, b) || b.IntPayload() == 0) return Value();
    if (b.IntPayload() == -1) return Value::MakeInt(0);  // also INT_MIN % -1, without a trap
    return Value::MakeInt(a.IntPayload() % b.IntPayload());
}

Value Pow(Value& a, Value& b) {
    if (EitherNone(a, b)) return Value();
    if (BothInt(a, b)) {
        if (a.IntPayload() < 0 || b.IntPayload() < 0) return Value();
        return Value::MakeInt(IntPow(a.IntPayload(), b.IntPayload()));
    }
    const float x = a.ToFloat(), y = b.ToFloat();
    // Written as negated tests so that NaN is refused along with negative operands.
    if (!(x >= 0.0f) || !(y >= 0.0f)) return Value();
    // Computed in double so that a result too large for float still reaches NarrowToFloat as a
    // finite number: 10 to the 39th comes out as infinity.
    return Value::MakeFloat(NarrowToFloat(std::pow(static_cast<double>(x), static_cast<double>(y))));
}

// Comparison: -1, 0 or 1 for a against b; the caller has ruled out none.
template <typename Test>
Value Compare(const Value& a, const Value& b, Test test) {
    if (EitherNone(a, b)) return Value();
    if (BothInt(a, b)) return Value::MakeInt(test(a.IntPayload() < b.IntPayload() ? -1 : a.IntPayload() > b.IntPayload()));
    // Text order applies only when both are strings; a string against a number is compared as
    // floats below.
    if (a.IsString() && b.IsString()) {
        // compare may return any negative or positive number, while the tests look for exactly -1
        // and 1, so the sign is normalised.
        const int order = a.Text().compare(b.Text());
        return Value::MakeInt(test(order < 0 ? -1 : order > 0));
    }
    const float x = a.ToFloat(), y = b.ToFloat();
    if (x < y) return Value::MakeInt(test(-1));
    if (x > y) return Value::MakeInt(test(1));
    return Value::MakeInt(x == y ? test(0) : test(2));  // 2: unordered (NaN)
}

// Both operands are already on the stack, so nothing is short-circuited: 0 && none is none, not 0.
template <typename Op>
Value Logical(const Value& a, const Value& b, Op op) {
    if (EitherNone(a, b)) return Value();
    if (BothInt(a, b)) return Value::MakeInt(op(a.IntPayload() != 0, b.IntPayload() != 0) ? 1 : 0);
    return Value::MakeInt(op(a.ToFloat() != 0.0f, b.ToFloat() != 0.0f) ? 1 : 0);
}

template <typename Op>
Value Bitwise(const Value& a, const Value& b, Op op) {
    if (!BothInt(a, b)) return Value();
    return Value::MakeInt(op(a.IntPayload(), b.IntPayload()));
}

// Interval test on x, lo, hi (x deepest); `closedLow`/`closedHigh` pick <= over <.
int Interval(ScriptContext& c, bool closedLow, bool closedHigh, bool negate) {
    if (c.top < 3) return 0;
    const Value& x = StackAt(c, 2);
    const Value& lo = StackAt(c, 1);
    const Value& hi = StackAt(c, 0);
    // none in any position wins over negate, so the negated tests give none too.
    if (x.IsNone() || lo.IsNone() || hi.IsNone()) return ReplaceTop(c, 3, Value());
    bool inside;
    if (x.IsInt() && lo.IsInt() && hi.IsInt()) {
        const int32_t v = x.IntPayload(), l = lo.IntPayload(), h = hi.IntPayload();
        inside = (closedLow ? l <= v : l < v) && (closedHigh ? v <= h : v < h);
    } else {
        // One operand that is not an int moves all three to float, which holds every int exactly
        // only up to 16777216.
        const float v = x.ToFloat(), l = lo.ToFloat(), h = hi.ToFloat();
        inside = (closedLow ? l <= v : l < v) && (closedHigh ? v <= h : v < h);
    }
    // negate flips the answer. For x 5 in 5..10, a closed low end gives 1 and an open one 0; the
    // negated forms give 0 and 1.
    return ReplaceTop(c, 3, Value::MakeInt((inside != negate) ? 1 : 0));
}

// The value a numbered variable keeps: strings stay, numbers become the array's type.
Value StoredNumbered(const Value& v, bool asFloat) {
    if (v.IsString()) return v;
    if (asFloat) return Value::MakeFloat(v.ToFloat());
    return Value::MakeInt(v.ToInt());
}

Value StoredNamed(const Value& v, bool asFloat) {
    if (v.IsString()) return v;
    return asFloat ? Value::MakeFloat(v.ToFloat()) : Value::MakeInt(v.ToInt());
}

// var(i) := v and fvar(i) := v: pops v, then i; pushes v unconverted.
int Assign(ScriptContext& c, bool asFloat) {
    if (c.top < 2) return 0;
    Value value, index;
    // The value is on top, so it must come off before the index.
    c.Pop(value);
    c.Pop(index);
    Character* target = c.ResolveRedirect();
    // A none index fails the opcode after both operands are popped; nothing is pushed in their
    // place.
    if (index.IsNone()) return 0;
    // Without a target, or with a none value, nothing is stored, yet the value is still pushed
    // below as the expression's result.
    if (target && !value.IsNone()) {
        if (index.IsString()) {
            const std::string name(index.Text());
            Value old;
            if (asFloat) {
                // The old value is read and logged before the set; afterwards it could no longer
                // be fetched.
                target->GetNamedFVar(name, old);
                c.LogNamedFVar(target, name, old);
                target->SetNamedFVar(name, StoredNamed(value, true));
            } else {
                target->GetNamedVar(name, old);
                c.LogNamedVar(target, name, old);
                target->SetNamedVar(name, StoredNamed(value, false));
            }
        } else {
            const int32_t i = index.ToInt();
            // An index outside the array skips the store without failing the opcode.
            if (i >= 0 && i < kCharacterVarCount) {
                Value& slot = asFloat ? target->fvars[i] : target->vars[i];
                // Must come before the assignment, while slot still holds the old value.
                c.LogNumbered(target, asFloat ? kUndoFVar : kUndoVar, i, slot);
                slot = StoredNumbered(value, asFloat);
            }
        }
    }
    return c.Push(std::move(value)) ? 1 : 0;
}

// Two ints: the result replaces a in place.
template <int32_t (*Wrap)(int32_t, int32_t)>
bool IntFastPath(ScriptContext& c) {
    // Each false return comes before any change, so the caller can hand the same stack to Binary.
    if (c.top < 2) return false;
    Value& a = StackAt(c, 1);
    const Value& b = StackAt(c, 0);
    if (!BothInt(a, b)) return false;
    a.SetInt(Wrap(a.IntPayload(), b.IntPayload()));
    // Drops b; a already holds the result, so no Value is built or moved.
    --c.top;
    return true;
}

}  // namespace

int OpAdd(ScriptContext& c) { return IntFastPath<WrapAdd>(c) ? 1 : Binary(c, Add); }
int OpSub(ScriptContext& c) { return IntFastPath<WrapSub>(c) ? 1 : Binary(c, Sub); }
int OpMul(ScriptContext& c) { return IntFastPath<WrapMul>(c) ? 1 : Binary(c, Mul); }
int OpDiv(ScriptContext& c) { return Binary(c, Div); }
int OpMod(ScriptContext& c) { return Binary(c, Mod); }
int OpPow(ScriptContext& c) { return Binary(c, Pow); }

// Only ints and floats have a negation; a string gives none, although Logical would convert it.
int OpLNot(ScriptContext& c) {
    return Unary(c, [](const Value& a) {
        if (a.IsInt()) return Value::MakeInt(a.IntPayload() == 0 ? 1 : 0);
        if (a.IsFloat()) return Value::MakeInt(a.FloatPayload() == 0.0f ? 1 : 0);
        return Value();
    });
}

int OpANot(ScriptContext& c) {
    return Unary(c, [](const Value& a) { return a.IsInt() ? Value::MakeInt(~a.IntPayload()) : Value(); });
}

// The smallest int negates to itself through WrapNeg. Strings give none.
int OpMinus(ScriptContext& c) {
    return Unary(c, [](const Value& a) {
        if (a.IsInt()) return Value::MakeInt(WrapNeg(a.IntPayload()));
        if (a.IsFloat()) return Value::MakeFloat(-a.FloatPayload());
        return Value();
    });
}

int OpEq(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o == 0; }); }); }
// Also true for the unordered result 2, so a NaN operand makes this 1 while the other five
// comparisons give 0.
int OpNotEq(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o != 0; }); }); }
int OpLt(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o == -1; }); }); }
int OpGt(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o == 1; }); }); }
int OpLtEq(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o == -1 || o == 0; }); }); }
// Two equality tests rather than o >= 0, which would also accept the unordered 2.
int OpGtEq(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Compare(a, b, [](int o) { return o == 1 || o == 0; }); }); }

int OpLAnd(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Logical(a, b, [](bool x, bool y) { return x && y; }); }); }
int OpLOr(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Logical(a, b, [](bool x, bool y) { return x || y; }); }); }
int OpLXor(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Logical(a, b, [](bool x, bool y) { return x != y; }); }); }

int OpAAnd(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Bitwise(a, b, [](int32_t x, int32_t y) { return x & y; }); }); }
int OpAOr(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Bitwise(a, b, [](int32_t x, int32_t y) { return x | y; }); }); }
int OpAXor(ScriptContext& c) { return Binary(c, [](Value& a, Value& b) { return Bitwise(a, b, [](int32_t x, int32_t y) { return x ^ y; }); }); }

// In these suffixes the first letter is the low end and the second the high end; C includes the
// bound, O leaves it out.
int OpEqOO(ScriptContext& c) { return Interval(c, false, false, false); }
int OpEqOC(ScriptContext& c) { return Interval(c, false, true, false); }
int OpEqCO(ScriptContext& c) { return Interval(c, true, false, false); }
int OpEqCC(ScriptContext& c) { return Interval(c, true, true, false); }
int OpNotEqOO(ScriptContext& c) { return Interval(c, false, false, true); }
int OpNotEqOC(ScriptContext& c) { return Interval(c, false, true, true); }
int OpNotEqCO(ScriptContext& c) { return Interval(c, true, false, true); }
int OpNotEqCC(ScriptContext& c) { return Interval(c, true, true, true); }

// The flag picks the variable array and the stored type; the pushed result keeps the type of the
// assigned value.
int OpVarAssign(ScriptContext& c) { return Assign(c, false); }
int OpFVarAssign(ScriptContext& c) { return Assign(c, true); }
