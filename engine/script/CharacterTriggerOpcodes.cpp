// CharacterTriggerOpcodes.cpp -- the triggers that read one character's state: life,
// power, control, state numbers and letters, velocity, variables, constants, commands
// and the objects it owns.
//
// Every handler pops its operands, then resolves its subject (the acting character or
// the redirection's target), then reads its inline words, and pushes one value. A
// missing subject gives none unless a handler says otherwise.
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

#include <string>

namespace {

// Channels of a character's mixer channel group.
constexpr int32_t kSoundChannels = 16;

using VariableArray = ::Value (Character::*)[kCharacterVarCount];

// Pops one operand, resolves the subject and pushes read(subject, operand), or none
// without a subject.
template <typename Read>
int OperandTrigger(ScriptContext& c, Read read) {
    Value operand;
    if (!c.Pop(operand)) return 0;
    Character* s = c.ResolveRedirect();
    return PushResult(c, s ? read(*s, operand) : Value());
}

// As OperandTrigger, but a none operand gives none too.
template <typename Read>
int StrictOperandTrigger(ScriptContext& c, Read read) {
    return OperandTrigger(c, [&read](Character& s, const Value& operand) {
        return operand.IsNone() ? Value() : read(s, operand);
    });
}

// The letter `field` compared with the operand's letter code. A none operand reads as 0,
// or gives none when `noneGivesNone`.
int LetterTrigger(ScriptContext& c, int32_t Character::*field, bool negate, bool noneGivesNone) {
    return OperandTrigger(c, [=](Character& s, const Value& letter) {
        if (noneGivesNone && letter.IsNone()) return Value();
        return IntTruth((s.*field == letter.ToInt()) != negate);
    });
}

// The variable var(index) or fvar(index) names: a named one for a string index (copied
// into `named`), else numbered 0..127; null when the index names none.
const Value* FindVariable(const Character& s, const Value& index, bool isFloat, Value& named) {
    if (index.IsNone()) return nullptr;
    if (index.IsString()) {
        if (isFloat) s.GetNamedFVar(index.Text(), named);
        else s.GetNamedVar(index.Text(), named);
        return &named;
    }
    const int32_t i = index.ToInt();
    if (i < 0 || i >= kCharacterVarCount) return nullptr;
    return isFloat ? &s.fvars[i] : &s.vars[i];
}

// var(index) as an int and fvar(index) as a float: 0 whenever nothing is read, also
// without a subject.
int VariableTrigger(ScriptContext& c, bool isFloat) {
    Value index;
    if (!c.Pop(index)) return 0;
    const Character* s = c.ResolveRedirect();
    Value named;
    const Value* v = s ? FindVariable(*s, index, isFloat, named) : nullptr;
    if (isFloat) return PushResult(c, Value::MakeFloat(v ? v->ToFloat() : 0.0f));
    return PushResult(c, Value::MakeInt(v ? v->ToInt() : 0));
}

// sysvar(index) and sysfvar(index): the stored value unchanged; none for a none index or
// one outside 0..127.
int SystemVariableTrigger(ScriptContext& c, VariableArray vars) {
    return StrictOperandTrigger(c, [vars](Character& s, const Value& index) {
        const int32_t i = index.ToInt();
        return i >= 0 && i < kCharacterVarCount ? (s.*vars)[i] : Value();
    });
}

// The command named by the inline string is active for the subject's root (a helper
// reads its player's commands); a root that is gone has none active.
int CommandTrigger(ScriptContext& c, bool negate) {
    Character* s = c.ResolveRedirect();
    uint16_t index = 0;
    if (!c.ReadOperand(index)) return 0;
    if (!s) return c.PushNone() ? 1 : 0;
    const Character* root = c.RootOf(*s);
    const bool active = root && root->IsCommandActive(c.GetString(index));
    return c.PushInt(active != negate ? 1 : 0) ? 1 : 0;
}

// A count of the running match's objects for the subject; 0 outside a match.
template <typename Count>
Value SceneCount(const Character& s, Count count) {
    const FightSceneCore* scene = GetFightScene();
    return Value::MakeInt(scene ? count(*scene, s) : 0);
}

bool IsHelper(const Character& s) { return s.GetKind() == kKindHelper; }

}  // namespace

int OpAlive(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(s.life > 0); });
}

int OpCommand(ScriptContext& c) { return CommandTrigger(c, false); }
int OpCommandNotEq(ScriptContext& c) { return CommandTrigger(c, true); }

int OpConst(ScriptContext& c) {
    return OperandTrigger(c, [](Character& s, const Value& id) {
        Value out;
        s.GetConstValue(id.ToInt(), out);
        return out;
    });
}

int OpCtrl(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(s.ctrl != 0); });
}

int OpFacing(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.facing); });
}

int OpFVar(ScriptContext& c) { return VariableTrigger(c, true); }

int OpId(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.id); });
}

int OpIsHelper(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(IsHelper(s)); });
}

int OpIsHelper1Op(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& id) { return IntTruth(IsHelper(s) && s.id == id.ToInt()); });
}

int OpLife(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.life); });
}

int OpLifeMax(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.lifeMax); });
}

int OpMoveType(ScriptContext& c) { return LetterTrigger(c, &Character::moveType, false, false); }
int OpMoveTypeNotEq(ScriptContext& c) { return LetterTrigger(c, &Character::moveType, true, false); }

int OpNumExplod(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        return SceneCount(s, [](const FightSceneCore& scene, const Character& o) { return scene.NumExplod(o, -1); });
    });
}

int OpNumExplod1Op(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& id) {
        const int32_t n = id.ToInt();
        return SceneCount(s, [n](const FightSceneCore& scene, const Character& o) { return scene.NumExplod(o, n); });
    });
}

int OpNumHelper(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        return SceneCount(s, [](const FightSceneCore& scene, const Character& o) { return scene.NumHelper(o, -1); });
    });
}

int OpNumHelper1Op(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& id) {
        const int32_t n = id.ToInt();
        return SceneCount(s, [n](const FightSceneCore& scene, const Character& o) { return scene.NumHelper(o, n); });
    });
}

int OpPalNo(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.paletteNo); });
}

// Power belongs to the player: helpers read their root's; none once the root is gone.
int OpPower(ScriptContext& c) {
    return SubjectTrigger(c, [&c](Character& s) {
        const Character* root = c.RootOf(s);
        return root ? Value::MakeInt(root->power) : Value();
    });
}

int OpPowerMax(ScriptContext& c) {
    return SubjectTrigger(c, [&c](Character& s) {
        const Character* root = c.RootOf(s);
        return root ? Value::MakeInt(root->powerMax) : Value();
    });
}

int OpPrevStateNo(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.prevStateNo); });
}

int OpStateNo(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.stateNo); });
}

int OpStateType(ScriptContext& c) { return LetterTrigger(c, &Character::stateType, false, false); }
int OpStateTypeNotEq(ScriptContext& c) { return LetterTrigger(c, &Character::stateType, true, false); }

int OpSysFVar(ScriptContext& c) { return SystemVariableTrigger(c, &Character::sysFVars); }
int OpSysVar(ScriptContext& c) { return SystemVariableTrigger(c, &Character::sysVars); }

int OpTime(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeInt(s.stateTime); });
}

// timemod op divisor, value: stateTime modulo the divisor (negative for a negative
// time) compared with the value by the inline token; none for a divisor below 1, a none
// operand or an unknown token.
int OpTimeMod(ScriptContext& c) {
    Value value, divisor;
    if (!c.Pop(value) || !c.Pop(divisor)) return 0;
    const Character* s = c.ResolveRedirect();
    uint16_t token = 0;
    if (!c.ReadOperand(token)) return 0;
    if (!s || divisor.IsNone() || value.IsNone()) return PushResult(c, Value());
    const int32_t d = divisor.ToInt();
    if (d < 1) return PushResult(c, Value());
    bool known = false;
    const bool holds = CompareByToken(s->stateTime % d, value.ToInt(), token, known);
    return PushResult(c, known ? IntTruth(holds) : Value());
}

int OpVar(ScriptContext& c) { return VariableTrigger(c, false); }

int OpVelX(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeFloat(s.vel.x); });
}

int OpVelY(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Value::MakeFloat(s.vel.y); });
}

int OpPhysics(ScriptContext& c) { return LetterTrigger(c, &Character::physics, false, true); }
int OpPhysicsNotEq(ScriptContext& c) { return LetterTrigger(c, &Character::physics, true, true); }

// The asserted flags under the mask: the bits themselves, not 0 or 1.
int OpAssertSpecial(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& mask) {
        return Value::MakeInt(s.assertFlags & mask.ToInt());
    });
}

int OpIsAI(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(!IsHelper(s) && s.aiFlag != 0); });
}

// A channel outside the group's 0..15 (a negative one too, which would name another
// group's channel or every channel) is never playing.
int OpPlayingSnd(ScriptContext& c) {
    return OperandTrigger(c, [](Character& s, const Value& channel) {
        const int32_t n = channel.ToInt();
        return IntTruth(n >= 0 && n < kSoundChannels && s.IsSoundPlaying(n));
    });
}
