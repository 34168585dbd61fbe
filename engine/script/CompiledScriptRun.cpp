// CompiledScriptRun.cpp -- running a state: its statedef and its controller list.
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/script/CompiledScript.h"
#include "engine/script/ScriptContext.h"

#include <algorithm>
#include <cstdio>

namespace {

// Element 0 of a statedef line, or null when the line is absent or left no value.
const Value* First(const ParamMap& params, int32_t id) {
    // RunStatedef fills each list from the top of the stack, so element 0 is the last value the
    // line pushed.
    const ParamValueList* list = params.FindList(id);
    return list && !list->Empty() ? &list->At(0) : nullptr;
}

// A value of 0 matches nothing, since the loop stops at the terminator before comparing it.
bool IsOneOf(int32_t v, const char* letters) {
    for (; *letters; ++letters)
        if (v == *letters) return true;
    return false;
}

void PrintLetterMessage(const char* what, int32_t v) {
    // Only the low byte is printed, so 321 shows as 'A' (321 - 256 = 65).
    std::printf("Undefined %s %c\n", what, static_cast<int>(static_cast<unsigned char>(v)));
}

// A missing line counts as 'S'; an explicit 'U' keeps the current type without a message.
void ApplyStateType(Character& c, const Value* line) {
    const int32_t v = line ? line->ToInt() : 'S';
    if (IsOneOf(v, "ACS")) {
        c.stateType = v;
    } else if (v == 'L') {
        GetHitState& hit = c.combat.getHit;
        // The timer is loaded only on entering 'L' with the marker clear, so going from one lying
        // state to another does not restart it.
        if (c.stateType != 'L' && !hit.lieDownMarker) {
            hit.lieDownTimer = c.GetConstInt(scCONST_DATA_LIEDOWN_TIME);
            hit.lieDownMarker = 1;
        }
        c.stateType = 'L';
    } else if (v != 'U') {
        PrintLetterMessage("StateType", v);
    }
}

void ApplyMoveType(Character& c, const Value* line) {
    const int32_t v = line ? line->ToInt() : 'I';
    if (IsOneOf(v, "AHI")) c.moveType = v;
    else if (v != 'U') PrintLetterMessage("MoveType", v);
}

void ApplyPhysics(Character& c, const Value* line) {
    const int32_t v = line ? line->ToInt() : 'N';
    // Other letters, 'U' included, leave the physics as it was, and no message is printed.
    if (IsOneOf(v, "SCAN")) c.physics = v;
}

void ApplyVelSet(Character& c, const ParamMap& params) {
    const ParamValueList* list = params.FindList(scSTATEDEF_VELSET);
    if (!list || list->Empty()) return;
    const size_t n = list->Size();  // stored last value first
    // For the values 2, -5 the list holds -5, 2: n is 2, so x takes At(1) = 2 and y takes At(0) =
    // -5. With a single value y keeps its old speed.
    c.vel.x = list->At(n - 1).ToFloat();
    if (n >= 2) c.vel.y = list->At(n - 2).ToFloat();
}

void ApplyFaceP2(Character& c, const Value* line) {
    if (!line || line->ToInt() == 0) return;
    FightSceneCore* scene = GetFightScene();
    Character* opponent = scene ? scene->NearestEnemy(c) : nullptr;
    if (!opponent) opponent = c.GetEnemy();
    if (!opponent) return;
    // Equal x positions give 1.
    const int32_t facing = c.pos.x > opponent->pos.x ? -1 : 1;
    if (facing == c.facing) return;
    c.facing = facing;
    // This runs after ApplyVelSet, so a velocity set by the same statedef is flipped too: x = 3
    // becomes -3 when the facing changes.
    c.vel.x = -c.vel.x;
    c.combat.getHit.xVel = -c.combat.getHit.xVel;
}

// Exactly 1 is required: a missing line, 0 and 2 all count as not persisting.
bool IsOne(const Value* line) { return line && line->ToInt() == 1; }

void ApplyPersistFlags(Character& c, const ParamMap& params) {
    // The hit definition also survives while the character has a custom state owner and is in move
    // type 'H'. ApplyMoveType has already run, so this tests the new state's move type.
    if (!IsOne(First(params, scSTATEDEF_HITDEFPERSIST)) && !(!c.customStateOwner.IsEmpty() && c.moveType == 'H')) {
        if (FightSceneCore* scene = GetFightScene()) scene->DeactivateHitDef(c);
    }
    if (!IsOne(First(params, scSTATEDEF_MOVEHITPERSIST))) {
        GetHitState& hit = c.combat.getHit;
        hit.moveContact = hit.moveGuarded = hit.moveHit = 0;
    }
    if (!IsOne(First(params, scSTATEDEF_HITCOUNTPERSIST))) c.hitCount = c.uniqueHitCount = 0;
}

void ApplyDrawOrder(Character& c, const ParamMap& params) {
    // Shifts -128..127 to 0..255: 5 becomes 133, and -200 is clamped to -128 and becomes 0.
    if (const Value* v = First(params, scSTATEDEF_SPRPRIORITY))
        c.SetPriority(std::clamp(v->ToInt(), -128, 127) + 128);
    // The three layer lines run in turn and the last one present wins: under = 1 followed by ontop
    // = 0 ends on layer 2.
    if (const Value* v = First(params, scSTATEDEF_UNDER)) c.SetLayer(v->ToInt() != 0 ? 1 : 2);
    if (const Value* v = First(params, scSTATEDEF_ONTOP)) c.SetLayer(v->ToInt() != 0 ? 3 : 2);
    if (const Value* v = First(params, scSTATEDEF_LAYER)) {
        const int32_t layer = v->ToInt();
        c.SetLayer(layer < 0 ? 1 : layer == 0 ? 2 : 3);
    }
}

// Applies an evaluated statedef in its fixed order.
void ApplyStatedef(Character& c, const ParamMap& params) {
    ApplyStateType(c, First(params, scSTATEDEF_TYPE));
    ApplyMoveType(c, First(params, scSTATEDEF_MOVETYPE));
    ApplyPhysics(c, First(params, scSTATEDEF_PHYSICS));
    if (const Value* v = First(params, scSTATEDEF_ANIM)) c.ChangeAnim(v->ToInt(), 1);
    ApplyVelSet(c, params);
    if (const Value* v = First(params, scSTATEDEF_CTRL)) c.ctrl = v->ToInt() != 0 ? 1 : 0;
    if (const Value* v = First(params, scSTATEDEF_POWERADD)) {
        // The sum is made in 64 bits so a large addend cannot overflow. With power 2900, an addend
        // of 300 and a maximum of 3000 the result is 3000. A negative maximum is raised to 0,
        // because std::clamp needs its lower bound not to exceed the upper.
        const int64_t power = static_cast<int64_t>(c.power) + v->ToInt();
        c.power = static_cast<int32_t>(std::clamp<int64_t>(power, 0, std::max(0, c.powerMax)));
    }
    if (const Value* v = First(params, scSTATEDEF_JUGGLE)) c.combat.stateJuggleCost = v->ToInt();
    ApplyFaceP2(c, First(params, scSTATEDEF_FACEP2));
    ApplyPersistFlags(c, params);
    ApplyDrawOrder(c, params);
}

}  // namespace

CompiledScript& CompiledScript::ScriptFor(const ScriptContext& context, int32_t stateNo) {
    if (stateNo < 0 || !context.self) return *this;
    // The owner's image goes with the owner: a gone owner runs nothing of it.
    const Character* owner = context.self->CustomStateOwner();
    if (!owner || owner->IsDead() || !owner->script || !owner->script->IsLoaded()) return *this;
    return *owner->script;
}

bool CompiledScript::RunStatedef(ScriptContext& context, int32_t stateNo, bool apply) {
    CompiledScript& script = ScriptFor(context, stateNo);
    const int64_t at = script.states.FindStatedef(stateNo);
    if (at < 0) return false;
    // Code and strings must come from the same script, as string operands are indexes into that
    // script's own pool. Nothing in the context changes before the lookup succeeds.
    context.code = script.code;
    context.strings = &script.stringPool;
    context.ClearControllerCounters();
    context.ResetRedirect();
    context.params.Clear();
    context.ClearUndoLog();
    context.cur = static_cast<uint32_t>(at);
    for (;;) {
        if (context.cur >= context.code.words) return false;
        // Each line opens with a length word and an id word. Both are only peeked at here; the
        // cursor still stands on the length when RunBlock starts.
        const uint16_t len = context.code.Word(context.cur);
        if (len == kEndWord) break;
        const uint16_t id = context.cur + 1 < context.code.words ? context.code.Word(context.cur + 1) : 0;
        if (!context.RunBlock()) return false;
        ParamValueList& list = context.params.Replace(id);
        // Values pushed as 2, -5 are appended as -5, 2, the reversed order that First and
        // ApplyVelSet rely on.
        for (int k = context.top - 1; k >= 0; --k) list.Append(std::move(context.stack[k]));
    }
    if (apply && context.self) ApplyStatedef(*context.self, context.params);
    return true;
}

bool CompiledScript::RunStateControllers(ScriptContext& context, int32_t stateNo) {
    CompiledScript& script = ScriptFor(context, stateNo);
    const StateTable::ListStart list = script.states.FindList(stateNo);
    if (list.start < 0) return false;
    context.code = script.code;
    context.strings = &script.stringPool;
    context.cur = static_cast<uint32_t>(list.start);
    // This must stay a named local: it lives until the return, and so spans the whole
    // RunLoadedList call.
    const ScriptContext::FactsScope facts(context);
    context.stateNo = stateNo;
    return context.RunLoadedList(list.first);
}
