// MathOpcodes.cpp -- the built-in functions that read no character: whole-number
// functions, trigonometry, logarithms, conversions, selection, interpolation, the game
// random number and the shifts. Every one but the shifts drops a pending redirection
// (with its argument) after taking its own arguments.
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/render/Math2D.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

#include <cmath>

namespace {

// Takes the `count` arguments off the stack, drops a pending redirection, pushes the
// result.
int Finish(ScriptContext& c, int count, Value&& result) {
    // The function's own arguments lie above the argument of a pending redirection, so they must
    // leave the stack before ResetRedirect runs. The result has to be a value of its own by then,
    // because its former slots are given up here.
    c.top -= count;
    c.ResetRedirect();
    return c.Push(std::move(result)) ? 1 : 0;
}

// The functions compute in double and are narrowed once, at the end, so a script sees float
// results.
Value FloatOf(double d) { return Value::MakeFloat(NarrowToFloat(d)); }
// An int passes through float first, so one beyond 16777216 in size may lose its low bits before
// the function sees it.
double Wide(const Value& v) { return static_cast<double>(v.ToFloat()); }
bool IsNumber(const Value& v) { return v.IsInt() || v.IsFloat(); }

// One-argument function whose argument must not be none (nor a string when
// `stringGivesNone`).
template <typename Rule>
int Function1(ScriptContext& c, Rule rule) {
    if (c.top < 1) return 0;
    // The rule works on the slot itself while the argument is still on the stack; Finish removes
    // it only after the result exists.
    Value& x = StackAt(c, 0);
    Value result = rule(x);
    return Finish(c, 1, std::move(result));
}

template <typename Rule>
int Function2(ScriptContext& c, Rule rule) {
    if (c.top < 2) return 0;
    // The last argument is on top, so the deeper slot is handed over first and the rule sees its
    // arguments in script order.
    Value result = rule(StackAt(c, 1), StackAt(c, 0));
    return Finish(c, 2, std::move(result));
}

template <typename Rule>
int Function3(ScriptContext& c, Rule rule) {
    if (c.top < 3) return 0;
    // The slots are passed as modifiable references, which lets a rule such as the one in OpIfElse
    // move a value out instead of copying it.
    Value result = rule(StackAt(c, 2), StackAt(c, 1), StackAt(c, 0));
    return Finish(c, 3, std::move(result));
}

// f of the float reading; none for none (and for strings unless `strings`).
template <typename F>
int Real(ScriptContext& c, bool strings, F f) {
    return Function1(c, [&](const Value& x) {
        // A string is refused here or read as a float, depending on the function; none is refused
        // in both cases.
        if (x.IsNone() || (!strings && x.IsString())) return Value();
        return FloatOf(f(Wide(x)));
    });
}

Value ArcFunction(const Value& x, double (*f)(double)) {
    if (x.IsNone() || x.IsString()) return Value();
    const double v = Wide(x);
    // Written as a negated range test so that NaN, which fails both comparisons, gives none along
    // with values such as 1.5.
    if (!(v >= -1.0 && v <= 1.0)) return Value();
    return FloatOf(f(v));
}

// The whole number of a float reading as an int, saturating.
Value WholeNumber(const Value& x, double (*f)(double)) {
    if (x.IsNone() || x.IsString()) return Value();
    // FLOOR of -1.5 goes to -2.0 and then to int -2, while CEIL gives -1. The rounding is done
    // before the truncation, which therefore has no fraction left to cut.
    return Value::MakeInt(SaturatingTrunc(NarrowToFloat(f(Wide(x)))));
}

// MAX (greater) and MIN; the inline word is the argument count.
int Extreme(ScriptContext& c, bool greater) {
    uint16_t n = 0;
    // The count comes from the script, so it is checked against the stack depth before a slot is
    // read.
    if (!c.ReadOperand(n) || c.top < n) return 0;
    if (n == 0) return Finish(c, 0, Value());
    // Starts from the last argument and walks down towards the first. It is a copy, so the slots
    // stay intact until Finish drops them.
    Value best = StackAt(c, 0);
    for (int k = 1; k < n; ++k) {
        const Value& v = StackAt(c, k);
        // A none among the earlier arguments is skipped, but a none as the last argument stays in
        // `best` to the end and becomes the result.
        if (best.IsNone() || v.IsNone()) continue;
        if (best.IsFloat() || v.IsFloat()) {
            const float x = v.ToFloat(), y = best.ToFloat();
            // The winner's type depends on the order: MAX(2, 1.5) starts at 1.5 and is set to
            // float 2.0, while MAX(1.5, 2) starts at int 2 and keeps it. The strict comparison
            // leaves `best` alone on a tie.
            if (greater ? x > y : x < y) best.SetFloat(x);
        } else {
            const int32_t x = v.ToInt(), y = best.ToInt();
            if (greater ? x > y : x < y) best.SetInt(x);
        }
    }
    return Finish(c, n, std::move(best));
}

}  // namespace

int OpAbs(ScriptContext& c) {
    return Function1(c, [](const Value& x) {
        // Negation goes through WrapNeg because plain negation of -2147483648 overflows, which is
        // undefined for signed ints.
        if (x.IsInt()) return Value::MakeInt(x.IntPayload() < 0 ? WrapNeg(x.IntPayload()) : x.IntPayload());
        if (x.IsFloat()) return Value::MakeFloat(std::fabs(x.FloatPayload()));
        return Value();
    });
}

// The parameter type of ArcFunction selects the double overload of std::acos.
int OpAcos(ScriptContext& c) { return Function1(c, [](const Value& x) { return ArcFunction(x, std::acos); }); }
int OpAsin(ScriptContext& c) { return Function1(c, [](const Value& x) { return ArcFunction(x, std::asin); }); }
// The lambda is needed because the overloaded name std::atan alone gives the template nothing to
// deduce F from.
int OpAtan(ScriptContext& c) { return Real(c, false, [](double v) { return std::atan(v); }); }
int OpCeil(ScriptContext& c) { return Function1(c, [](const Value& x) { return WholeNumber(x, std::ceil); }); }
int OpFloor(ScriptContext& c) { return Function1(c, [](const Value& x) { return WholeNumber(x, std::floor); }); }
int OpCos(ScriptContext& c) { return Real(c, false, [](double v) { return std::cos(v); }); }
int OpSin(ScriptContext& c) { return Real(c, false, [](double v) { return std::sin(v); }); }
int OpExp(ScriptContext& c) { return Real(c, false, [](double v) { return std::exp(v); }); }
// TAN and the hyperbolic functions accept a string through its float reading; SIN, COS, ATAN and
// EXP give none for one.
int OpTan(ScriptContext& c) { return Real(c, true, [](double v) { return std::tan(v); }); }
int OpCosh(ScriptContext& c) { return Real(c, true, [](double v) { return std::cosh(v); }); }
int OpSinh(ScriptContext& c) { return Real(c, true, [](double v) { return std::sinh(v); }); }
int OpTanh(ScriptContext& c) { return Real(c, true, [](double v) { return std::tanh(v); }); }

int OpIfElse(ScriptContext& c) {
    return Function3(c, [](Value& cond, Value& then, Value& otherwise) {
        if (cond.IsNone()) return Value();
        // An int is tested on its own payload, without a detour through float; other kinds count
        // as true when their float reading is not 0.
        const bool pick = cond.IsInt() ? cond.IntPayload() != 0 : cond.ToFloat() != 0.0f;
        // The picked value keeps its own type. Moving it out is fine because Finish drops both
        // slots straight afterwards.
        return pick ? std::move(then) : std::move(otherwise);
    });
}

int OpLog(ScriptContext& c) {
    return Function2(c, [](const Value& base, const Value& x) {
        if (!IsNumber(base) || !IsNumber(x)) return Value();
        const double b = Wide(base), v = Wide(x);
        // The negated comparisons also turn NaN away. Base 1 would divide by a logarithm of 0.
        if (!(b > 0.0) || !(v > 0.0) || b == 1.0) return Value();  // base 1 has no logarithm
        // Change of base: LOG(2, 8) is ln 8 / ln 2, about 3.
        return FloatOf(std::log(v) / std::log(b));
    });
}

int OpLn(ScriptContext& c) {
    return Function1(c, [](const Value& x) {
        if (!IsNumber(x) || !(Wide(x) > 0.0)) return Value();
        return FloatOf(std::log(Wide(x)));
    });
}

int OpShiftL(ScriptContext& c) {
    if (c.top < 2) return 0;
    const Value& a = StackAt(c, 1);
    const Value& b = StackAt(c, 0);
    if (!a.IsInt() || !b.IsInt()) return ReplaceTop(c, 2, Value());
    // Shifting the unsigned bits avoids undefined signed overflow, and the mask keeps the count
    // within 0 to 31: 1 shifted by 33 moves one place and gives 2.
    const uint32_t bits = static_cast<uint32_t>(a.IntPayload()) << (b.IntPayload() & 31);
    return ReplaceTop(c, 2, Value::MakeInt(static_cast<int32_t>(bits)));
}

int OpShiftR(ScriptContext& c) {
    if (c.top < 2) return 0;
    const Value& a = StackAt(c, 1);
    const Value& b = StackAt(c, 0);
    if (!a.IsInt() || !b.IsInt()) return ReplaceTop(c, 2, Value());
    // The unsigned shift fills with zeros instead of the sign: -8 shifted by 1 gives 2147483644,
    // not -4.
    const uint32_t bits = static_cast<uint32_t>(a.IntPayload()) >> (b.IntPayload() & 31);
    return ReplaceTop(c, 2, Value::MakeInt(static_cast<int32_t>(bits)));
}

int OpAtan2(ScriptContext& c) {
    return Function2(c, [](const Value& y, const Value& x) {
        if (y.IsNone() || x.IsNone()) return Value();
        return FloatOf(std::atan2(Wide(y), Wide(x)));
    });
}

int OpAtoF(ScriptContext& c) {
    return Function1(c, [](const Value& x) { return x.IsNone() ? Value() : Value::MakeFloat(x.ToFloat()); });
}

int OpAtoI(ScriptContext& c) {
    return Function1(c, [](const Value& x) { return x.IsNone() ? Value() : Value::MakeInt(x.ToInt()); });
}

int OpFtoA(ScriptContext& c) {
    return Function1(c, [](const Value& x) {
        // None becomes an empty string, so the result is a string for every argument, unlike AtoF
        // and AtoI, which pass none on.
        return Value::MakeString(x.IsNone() ? std::string() : FormatScriptFloat(x.ToFloat()));
    });
}

int OpItoA(ScriptContext& c) {
    return Function1(c, [](const Value& x) {
        return Value::MakeString(x.IsNone() ? std::string() : FormatScriptInt(x.ToInt()));
    });
}

int OpFMod(ScriptContext& c) {
    return Function2(c, [](const Value& a, const Value& b) {
        if (a.IsNone() || b.IsNone() || b.ToFloat() == 0.0f) return Value();  // by 0: none
        // The result takes the sign of the dividend: -7 by 3 gives -1.0, not 2.0.
        return FloatOf(std::fmod(Wide(a), Wide(b)));
    });
}

int OpSqrt(ScriptContext& c) {
    return Function1(c, [](const Value& x) {
        if (x.IsNone() || !(Wide(x) >= 0.0)) return Value();
        return FloatOf(std::sqrt(Wide(x)));
    });
}

int OpClamp(ScriptContext& c) {
    return Function3(c, [](const Value& x, const Value& lo, const Value& hi) {
        if (x.IsNone() || lo.IsNone() || hi.IsNone()) return Value();
        // The bounds alone choose the result's type: a float x between two int bounds comes out as
        // an int.
        if (lo.IsFloat() || hi.IsFloat()) {
            const float v = x.ToFloat(), l = lo.ToFloat(), h = hi.ToFloat();
            return Value::MakeFloat(v < l ? l : v > h ? h : v);
        }
        const int32_t v = x.ToInt(), l = lo.ToInt(), h = hi.ToInt();
        // The lower bound is tested first, which matters when the bounds are crossed: with 5 and
        // 1, x = 3 gives 5 and x = 7 gives 1.
        return Value::MakeInt(v < l ? l : v > h ? h : v);
    });
}

int OpMax(ScriptContext& c) { return Extreme(c, true); }
int OpMin(ScriptContext& c) { return Extreme(c, false); }

int OpLerp(ScriptContext& c) {
    return Function3(c, [](const Value& a, const Value& b, const Value& t) {
        if (a.IsNone() || b.IsNone() || t.IsNone()) return Value();
        const float x = a.ToFloat(), y = b.ToFloat(), s = t.ToFloat();
        // The weight is not limited to 0 to 1, so LERP(10, 20, 1.5) runs on to 25. The result is a
        // float even for three ints.
        return Value::MakeFloat(x + (y - x) * s);
    });
}

int OpRandom(ScriptContext& c) {
    const int r = GameRandom() % 1000;
    return Finish(c, 0, Value::MakeInt(r));
}

int OpRandomPick(ScriptContext& c) {
    uint16_t n = 0;
    if (!c.ReadOperand(n)) return 0;
    // The draw stands before the depth check as well, so a run that fails there has still advanced
    // the random sequence. Moving it would shift the numbers later draws get.
    const int r = GameRandom();  // drawn on every run, also for a count of 0
    if (c.top < n) return 0;
    if (n == 0) return Finish(c, 0, Value());
    // The index counts from the top: with three arguments and a draw of 7, 7 % 3 = 1 picks the
    // middle one. The value is moved out before Finish gives up its slot.
    Value kept = std::move(StackAt(c, r % n));
    return Finish(c, n, std::move(kept));
}
