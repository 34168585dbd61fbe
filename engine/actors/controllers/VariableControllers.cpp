// VariableControllers.cpp -- VARSET, VARADD, VARRANDOM, VARRANGESET and the PARENT and
// ROOT forms that let a helper set or add to its parent's or root's variables.
//
// These controllers write no undo entries: they run only after the controller's
// triggers held and its hit-pause and persistence tests passed, so nothing is rolled
// back. The parent and root are resolved through their handles on every run.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/system/GameRandom.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// "valueまたはfvalueがない" (no value or fvalue) in Shift-JIS.
constexpr char kNoValueMessage[] =
    "value\x82\xdc\x82\xbd\x82\xcd"
    "fvalue\x82\xaa\x82\xc8\x82\xa2\n";

constexpr int32_t kVarRangeSetLastInt = 59;
constexpr int32_t kVarRangeSetLastFloat = 39;
constexpr int32_t kVarRandomHigh = 1000;

bool IsVarNumber(int32_t n) { return n >= 0 && n < kCharacterVarCount; }

int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// One of the four variable kinds a SYSVAR, SYSFVAR, VAR or FVAR line reaches: its
// numbered array and its named store.
struct VarKind {
    int32_t param;
    bool isFloat;
    ::Value (Character::*array)[kCharacterVarCount];
    void (Character::*setNamed)(std::string_view, const ::Value&);
    void (Character::*getNamed)(std::string_view, ::Value&) const;
};

// The lines of two values, in the order they are applied.
constexpr VarKind kVarKinds[] = {
    {scPARAM_SYSVAR, false, &Character::sysVars, &Character::SetNamedSysVar, &Character::GetNamedSysVar},
    {scPARAM_SYSFVAR, true, &Character::sysFVars, &Character::SetNamedSysFVar, &Character::GetNamedSysFVar},
    {scPARAM_VAR, false, &Character::vars, &Character::SetNamedVar, &Character::GetNamedVar},
    {scPARAM_FVAR, true, &Character::fvars, &Character::SetNamedFVar, &Character::GetNamedFVar},
};

// The value a SET stores: strings stay strings, numbers become the kind's type,
// anything else its zero.
::Value StoredValue(const ::Value& v, bool isFloat) {
    if (v.IsString()) return v;
    if (isFloat) return ::Value::MakeFloat(v.IsFloat() || v.IsInt() ? v.ToFloat() : 0.0f);
    return ::Value::MakeInt(v.IsFloat() || v.IsInt() ? v.ToInt() : 0);
}

// The value an ADD stores: the number readings of the current value and the amount.
::Value SumValue(const ::Value& current, const ::Value& amount, bool isFloat) {
    if (isFloat) return ::Value::MakeFloat(current.ToFloat() + amount.ToFloat());
    return ::Value::MakeInt(WrapAdd(current.ToInt(), amount.ToInt()));
}

// V, FV and VALUE. False when V or FV names no variable.
bool ApplyValue(Character& c, const ControllerParams& p, bool add) {
    int32_t number = 0;
    bool isFloat = true;  // VALUE alone sets float variable 0
    if (const ::Value* v = p.Element(scPARAM_V, 0)) {
        number = v->ToInt();
        if (!IsVarNumber(number)) return false;
        isFloat = false;
    }
    if (const ::Value* fv = p.Element(scPARAM_FV, 0)) {
        number = fv->ToInt();
        if (!IsVarNumber(number)) return false;
    }
    const ::Value* value = p.Element(scPARAM_VALUE, 0);
    if (!value) return true;
    ::Value& slot = isFloat ? c.fvars[number] : c.vars[number];
    if (add) slot = SumValue(slot, *value, isFloat);
    else slot = isFloat ? ::Value::MakeFloat(value->ToFloat()) : ::Value::MakeInt(value->ToInt());
    return true;
}

// One SYSVAR, SYSFVAR, VAR or FVAR line. False when its number names no variable.
bool ApplyKindLine(Character& c, const ControllerParams& p, const VarKind& kind, bool add) {
    if (p.Count(kind.param) < 2) return true;
    const ::Value& which = *p.Element(kind.param, 0);
    const ::Value& amount = *p.Element(kind.param, 1);
    if (which.IsString()) {
        const std::string_view name = which.Text();
        if (add) {
            ::Value current;
            (c.*kind.getNamed)(name, current);
            (c.*kind.setNamed)(name, SumValue(current, amount, kind.isFloat));
        } else {
            (c.*kind.setNamed)(name, StoredValue(amount, kind.isFloat));
        }
        return true;
    }
    const int32_t n = which.ToInt();
    if (!IsVarNumber(n)) return false;
    ::Value& slot = (c.*kind.array)[n];
    slot = add ? SumValue(slot, amount, kind.isFloat) : StoredValue(amount, kind.isFloat);
    return true;
}

// The VARSET body (or VARADD's with `add`) on `c`: 0 when a number is out of range,
// with the steps before it kept.
int SetOrAdd(Character& c, const ControllerParams& p, bool add) {
    if (!ApplyValue(c, p, add)) return 0;
    for (const VarKind& kind : kVarKinds)
        if (!ApplyKindLine(c, p, kind, add)) return 0;
    return 1;
}

int SctrlVarSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    return self ? SetOrAdd(*self, ControllerParams(context), false) : 0;
}

int SctrlVarAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    return self ? SetOrAdd(*self, ControllerParams(context), true) : 0;
}

enum class Relative { kParent, kRoot };

// The PARENT and ROOT forms: a helper acts on its parent or root while the match holds
// it alive; anyone else, or a helper whose parent or root is gone, changes nothing.
int SetOrAddRelative(ScriptContext& context, Relative which, bool add) {
    Character* self = context.GetSelf();
    if (!self) return 0;
    if (self->GetKind() != kKindHelper) return 1;
    const FightSceneCore* scene = GetFightScene();
    const ObjectHandle& handle = which == Relative::kParent ? self->parent : self->root;
    Character* target = which == Relative::kParent ? self->ParentCharacter() : self->RootCharacter();
    if (!scene || !target || !scene->IsObjectAlive(handle)) return 1;
    return SetOrAdd(*target, ControllerParams(context), add);
}

int SctrlParentVarSet(ScriptContext& c) { return SetOrAddRelative(c, Relative::kParent, false); }
int SctrlParentVarAdd(ScriptContext& c) { return SetOrAddRelative(c, Relative::kParent, true); }
int SctrlRootVarSet(ScriptContext& c) { return SetOrAddRelative(c, Relative::kRoot, false); }
int SctrlRootVarAdd(ScriptContext& c) { return SetOrAddRelative(c, Relative::kRoot, true); }

// A number from `low` to `high` (either order) drawn from the match generator. The span
// is counted in 64 bits, so the full int range divides by 2^32, never by 0.
int32_t RandomInRange(int32_t low, int32_t high) {
    if (high < low) std::swap(low, high);
    const int64_t span = static_cast<int64_t>(high) - low + 1;
    return static_cast<int32_t>(low + GameRandom() % span);
}

int SctrlVarRandom(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 0;
    const ControllerParams p(context);
    int32_t low = 0;
    int32_t high = kVarRandomHigh;
    const size_t bounds = p.Count(scPARAM_RANGE);
    if (bounds == 1) {
        high = p.Int(scPARAM_RANGE, 0, 0);
    } else if (bounds >= 2) {
        low = p.Int(scPARAM_RANGE, 0, 0);
        high = p.Int(scPARAM_RANGE, 1, 0);
    }
    const int32_t r = RandomInRange(low, high);  // drawn even without V
    const ::Value* v = p.Element(scPARAM_V, 0);
    if (!v) return 1;
    if (v->IsString()) {
        self->SetNamedVar(v->Text(), ::Value::MakeInt(r));
    } else {
        const int32_t n = v->ToInt();
        if (IsVarNumber(n)) self->vars[n] = ::Value::MakeInt(r);
    }
    return 1;
}

// VARRANGESET: VALUE (unconverted) into the integer variables, else FVALUE into the
// float variables, from FIRST to LAST. The range is clamped to the variables first,
// so no script value makes the loop longer than the array.
int SctrlVarRangeSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 0;
    const ControllerParams p(context);
    const ::Value* value = p.Element(scPARAM_VALUE, 0);
    ::Value* array = self->vars;
    int32_t lastDefault = kVarRangeSetLastInt;
    if (!value) {
        value = p.Element(scPARAM_FVALUE, 0);
        array = self->fvars;
        lastDefault = kVarRangeSetLastFloat;
    }
    if (!value) {
        std::fputs(kNoValueMessage, stdout);
        return 1;
    }
    const int32_t first = std::max(p.Int(scPARAM_FIRST, 0, 0), 0);
    const int32_t last = std::min(p.Int(scPARAM_LAST, 0, lastDefault), kCharacterVarCount - 1);
    for (int32_t n = first; n <= last; ++n) array[n] = *value;
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_VARSET, SctrlVarSet},
    {scCTRL_VARADD, SctrlVarAdd},
    {scCTRL_VARRANDOM, SctrlVarRandom},
    {scCTRL_VARRANGESET, SctrlVarRangeSet},
    {scCTRL_PARENTVARSET, SctrlParentVarSet},
    {scCTRL_PARENTVARADD, SctrlParentVarAdd},
    {scCTRL_ROOTVARSET, SctrlRootVarSet},
    {scCTRL_ROOTVARADD, SctrlRootVarAdd},
};

}  // namespace

void RegisterVariableControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
