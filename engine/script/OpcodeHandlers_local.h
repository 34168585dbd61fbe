// OpcodeHandlers_local.h -- stack helpers shared by the opcode handler files.
#pragma once

#include "converter/ScriptSelectors.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/Value.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

// The value `depth` below the top (0 is the top); the caller checked c.top.
inline Value& StackAt(ScriptContext& c, int depth) { return c.stack[c.top - 1 - depth]; }

// Replaces the `count` operands on top of the stack by `result` (count >= 1).
inline int ReplaceTop(ScriptContext& c, int count, Value&& result) {
    c.top -= count - 1;
    c.stack[c.top - 1] = std::move(result);
    return 1;
}

// A double narrowed to single precision; magnitudes beyond the float range become
// infinities, as the hardware rounds them.
inline float NarrowToFloat(double d) {
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}

inline int32_t WrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// ---- Helpers of the trigger handlers

// Pushes a trigger's result: 1, or 0 when the stack is full.
inline int PushResult(ScriptContext& c, Value&& result) { return c.Push(std::move(result)) ? 1 : 0; }

inline Value IntTruth(bool b) { return Value::MakeInt(b ? 1 : 0); }

// a compared with b by a comparison token (scCMP_*); `known` is false, and the result
// false, for any other word.
inline bool CompareByToken(int64_t a, int64_t b, uint16_t token, bool& known) {
    known = true;
    switch (token) {
    case scCMP_GT: return a > b;
    case scCMP_LT: return a < b;
    case scCMP_EQ: return a == b;
    case scCMP_NOTEQ: return a != b;
    case scCMP_GTEQ: return a >= b;
    case scCMP_LTEQ: return a <= b;
    default: known = false; return false;
    }
}

// Resolves the subject and pushes read(subject), or none without one.
template <typename Read>
int SubjectTrigger(ScriptContext& c, Read read) {
    Character* s = c.ResolveRedirect();
    return PushResult(c, s ? read(*s) : Value());
}
