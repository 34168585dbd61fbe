// StateAnimControllers.cpp -- controllers of a character's state, animation, control
// flag, state letters, facing, draw priority, assert flags, commands and tag-in.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Element 0 of a line as an integer; a line that left no value reads as 0.
int32_t FirstInt(const ParamValueList& list) { return list.Empty() ? 0 : list.At(0).ToInt(); }

bool IsLetterOf(int32_t code, const char* letters) {
    for (; *letters; ++letters)
        if (code == *letters) return true;
    return false;
}

void PrintUndefinedLetter(const char* what, int32_t code) {
    std::printf("Undefined %s %c\n", what, static_cast<int>(static_cast<unsigned char>(code)));
}

// The state changes to `stateNo` when the running state's controllers end.
void SetPendingState(ScriptContext& context, Character& self, int32_t stateNo) {
    self.nextStateNo = stateNo;
    context.stateChanged = 1;
}

// ANIM, then CTRL, then VALUE (ascending ids); 1 when VALUE was among them.
int SctrlChangeState(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    bool sawValue = false;
    params.Walk([&](int32_t id, const ParamValueList& list) {
        if (id == scPARAM_ANIM) {
            self->ChangeAnim(FirstInt(list), 0);
        } else if (id == scPARAM_CTRL) {
            self->ctrl = FirstInt(list) != 0 ? 1 : 0;
        } else if (id == scPARAM_VALUE) {
            SetPendingState(context, *self, FirstInt(list));
            sawValue = true;
        }
    });
    return sawValue ? 1 : 0;
}

// Back to the own states, then as CHANGESTATE.
int SctrlSelfState(ScriptContext& context) {
    if (Character* self = context.GetSelf()) self->SetCustomStateOwner(nullptr);
    return SctrlChangeState(context);
}

int SctrlChangeAnim(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    self->ChangeAnim(params.Int(scPARAM_VALUE, 0, 0), params.Int(scPARAM_ELEM, 0, 0));
    return 1;
}

// In a custom state the action comes from the owner's animations.
int SctrlChangeAnim2(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const int32_t action = params.Int(scPARAM_VALUE, 0, 0);
    const int32_t element = params.Int(scPARAM_ELEM, 0, 0);
    if (self->IsInOwnStates()) self->ChangeAnim(action, element);
    else self->ChangeAnimFromOwner(action, element);
    return 1;
}

int SctrlCtrlSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    bool sawValue = false;
    params.Walk([&](int32_t id, const ParamValueList& list) {
        if (id != scPARAM_VALUE) return;
        self->ctrl = FirstInt(list) != 0 ? 1 : 0;
        sawValue = true;
    });
    return sawValue ? 1 : 0;
}

void SetMoveType(Character& self, int32_t code) {
    if (IsLetterOf(code, "AHI")) self.moveType = code;
    else if (code != 'U') PrintUndefinedLetter("MoveType", code);
}

void SetPhysics(Character& self, int32_t code) {
    if (IsLetterOf(code, "SCAN")) self.physics = code;
}

// Lying down starts the lie-down timer, unless a lie-down already armed it.
void SetStateType(Character& self, int32_t code) {
    if (IsLetterOf(code, "SCA")) {
        self.stateType = code;
    } else if (code == 'L') {
        if (self.stateType == 'L') return;
        self.stateType = 'L';
        GetHitState& hit = self.combat.getHit;
        if (!hit.lieDownMarker) {
            hit.lieDownTimer = self.GetConstInt(scCONST_DATA_LIEDOWN_TIME);
            hit.lieDownMarker = 1;
        }
    } else if (code != 'U') {
        PrintUndefinedLetter("StateType", code);
    }
}

// MOVETYPE, PHYSICS, STATETYPE, then VALUE (a second STATETYPE, so it wins).
int SctrlStateTypeSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    ControllerParams(context).Walk([&](int32_t id, const ParamValueList& list) {
        if (id == scPARAM_MOVETYPE) SetMoveType(*self, FirstInt(list));
        else if (id == scPARAM_PHYSICS) SetPhysics(*self, FirstInt(list));
        else if (id == scPARAM_STATETYPE || id == scPARAM_VALUE) SetStateType(*self, FirstInt(list));
    });
    return 1;
}

int SctrlTurn(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    self->facing = -self->facing;
    self->vel.x = -self->vel.x;
    self->combat.getHit.xVel = -self->combat.getHit.xVel;
    return 1;
}

// Priority -128..127, stored as 0..255.
int SctrlSprPriority(ScriptContext& context) {
    const ControllerParams params(context);
    if (!params.Has(scPARAM_VALUE)) return 0;
    Character* self = context.GetSelf();
    if (self) self->SetPriority(std::clamp(params.Int(scPARAM_VALUE, 0, 0), -128, 127) + 128);
    return 1;
}

// VALUE replaces the whole word; FLAG, FLAG2 and FLAG3 add bits. Nothing clears the
// word between ticks: what is asserted stays asserted until a VALUE replaces it.
int SctrlAssertSpecial(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    if (params.Has(scPARAM_VALUE)) self->assertFlags = params.Int(scPARAM_VALUE, 0, 0);
    for (int32_t id : {scPARAM_FLAG, scPARAM_FLAG2, scPARAM_FLAG3})
        if (params.Has(id)) self->assertFlags |= params.Int(id, 0, 0);
    return 1;
}

// VALUE is a string index of the running script; without it a random command.
int SctrlSetCommand(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    if (!params.Has(scPARAM_VALUE)) {
        self->AddCommand(nullptr);
        return 1;
    }
    const uint16_t index = static_cast<uint16_t>(params.Int(scPARAM_VALUE, 0, 0));
    const std::string name(context.GetString(index));
    self->AddCommand(name.c_str());
    return 1;
}

// Hands over to the next teammate; nothing without one.
int SctrlTagIn(ScriptContext& context) {
    Character* self = context.GetSelf();
    const FightSceneCore* scene = GetFightScene();
    if (!self || !scene || scene->NumPartner(*self) <= 0) return 1;
    const ControllerParams params(context);
    if (params.Has(scPARAM_STATENO)) SetPendingState(context, *self, params.Int(scPARAM_STATENO, 0, 0));
    if (params.Has(scPARAM_CTRL)) self->ctrl = params.Flag(scPARAM_CTRL, 0, false) ? 1 : 0;
    if (params.Has(scPARAM_PARTNERSTATENO)) {
        // The teammate's own state run applies it; its run is not interrupted.
        if (Character* mate = scene->NextTeammate(*self)) mate->nextStateNo = params.Int(scPARAM_PARTNERSTATENO, 0, 0);
    }
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_CHANGESTATE, SctrlChangeState},     // ANIM, CTRL, VALUE (walk); 0 without VALUE
    {scCTRL_SELFSTATE, SctrlSelfState},         // as CHANGESTATE, after leaving custom states
    {scCTRL_CHANGEANIM, SctrlChangeAnim},       // VALUE (0), ELEM (0)
    {scCTRL_CHANGEANIM2, SctrlChangeAnim2},     // as CHANGEANIM; the owner's action in custom states
    {scCTRL_CTRLSET, SctrlCtrlSet},             // VALUE (walk); 0 without it
    {scCTRL_STATETYPESET, SctrlStateTypeSet},   // MOVETYPE, PHYSICS, STATETYPE, VALUE (walk)
    {scCTRL_TURN, SctrlTurn},                   // no parameters
    {scCTRL_SPRPRIORITY, SctrlSprPriority},     // VALUE; 0 without it
    {scCTRL_ASSERTSPECIAL, SctrlAssertSpecial}, // VALUE, FLAG, FLAG2, FLAG3
    {scCTRL_SETCOMMAND, SctrlSetCommand},       // VALUE (string index; absent: random)
    {scCTRL_TAGIN, SctrlTagIn},                 // STATENO, CTRL, PARTNERSTATENO
};

}  // namespace

void RegisterStateAnimControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
