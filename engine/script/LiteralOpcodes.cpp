// LiteralOpcodes.cpp -- literal pushes and the redirection prefixes.
#include "converter/ScriptFormat.h"
#include "converter/ScriptSelectors.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

namespace {

// Only records the kind; nothing is pushed or looked up. The choice takes effect when a later
// handler calls ResolveRedirect, and a second prefix before that overwrites the first.
int Redirect(ScriptContext& c, RedirectKindNumber kind) {
    c.redirectKind = kind;
    return 1;
}

}  // namespace

int OpPushInt16(ScriptContext& c) {
    uint16_t word = 0;
    if (!c.ReadOperand(word)) return 0;
    return c.Push(Value::MakeInt(word)) ? 1 : 0;  // unsigned: 0xFFFF is 65535
}

int OpPushInt32(ScriptContext& c) {
    uint16_t low = 0, high = 0;
    // The low half comes first: words 0x0001, 0x0002 give 0x00020001, which is 131073.
    if (!c.ReadOperand(low) || !c.ReadOperand(high)) return 0;
    return c.Push(Value::MakeInt(JoinHalves(low, high))) ? 1 : 0;
}

int OpPushFloat(ScriptContext& c) {
    uint16_t low = 0, high = 0;
    if (!c.ReadOperand(low) || !c.ReadOperand(high)) return 0;
    // The joined words are the float's raw bits, not a number to convert: 0x0000, 0x3F80 give
    // 0x3F800000, which is 1.0.
    return c.Push(Value::MakeFloat(FloatFromBits(static_cast<uint32_t>(JoinHalves(low, high))))) ? 1 : 0;
}

// These three carry their value in the opcode itself, so no inline word is read.
int OpPushOmitted(ScriptContext& c) { return c.Push(Value::MakeOmitted()) ? 1 : 0; }
int OpPushIntZero(ScriptContext& c) { return c.Push(Value::MakeInt(0)) ? 1 : 0; }
int OpPushIntOne(ScriptContext& c) { return c.Push(Value::MakeInt(1)) ? 1 : 0; }

int OpPushString(ScriptContext& c) {
    uint16_t index = 0;
    // The index is read even when no character is acting, so the cursor still moves past it.
    if (!c.ReadOperand(index)) return 0;
    // Without an acting character (constants) a string literal is none.
    return c.Push(c.self ? Value::MakeString(c.GetString(index)) : Value()) ? 1 : 0;
}

int OpRedirParent(ScriptContext& c) { return Redirect(c, kRedirectParent); }
int OpRedirRoot(ScriptContext& c) { return Redirect(c, kRedirectRoot); }
int OpRedirPartner(ScriptContext& c) { return Redirect(c, kRedirectPartner); }
int OpRedirHelper(ScriptContext& c) { return Redirect(c, kRedirectHelper); }
int OpRedirTarget(ScriptContext& c) { return Redirect(c, kRedirectTarget); }
int OpRedirEnemy(ScriptContext& c) { return Redirect(c, kRedirectEnemy); }
int OpRedirEnemyNear(ScriptContext& c) { return Redirect(c, kRedirectEnemyNear); }
// The id is not popped here; it stays on the stack beneath whatever the following trigger pushes.
int OpRedirHelperId(ScriptContext& c) { return Redirect(c, kRedirectHelperId); }
int OpRedirTargetId(ScriptContext& c) { return Redirect(c, kRedirectTargetId); }
int OpRedirEnemyId(ScriptContext& c) { return Redirect(c, kRedirectEnemyIndex); }
int OpRedirEnemyNearId(ScriptContext& c) { return Redirect(c, kRedirectEnemyNearIndex); }
int OpRedirPlayerId(ScriptContext& c) { return Redirect(c, kRedirectPlayerId); }
int OpRedirPlayer(ScriptContext& c) { return Redirect(c, kRedirectPlayerIndex); }
