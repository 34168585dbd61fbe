// TargetControllers.cpp -- TARGETBIND, TARGETDROP, TARGETFACING, TARGETLIFEADD,
// TARGETPOWERADD, TARGETSTATE, TARGETVELADD and TARGETVELSET.
//
// Each acts on the live targets of the running character whose hit id is ID (all of them
// for -1), collected from the running match in target-list order; without a match or
// targets nothing changes. Every handler returns 1. The walking handlers apply VALUE, X
// and Y as they meet them in ascending parameter order, skipping a line whose first
// value is none. Life and power sums are taken in 64 bits before they are limited.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/system/GameType.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// An ID or EXCLUDEID: -1 when absent, values below -1 become -1.
int32_t TargetId(const ControllerParams& params, int32_t param) {
    return std::max(params.Int(param, 0, -1), -1);
}

// The targets of ID, in target-list order; empty outside a match.
std::vector<Character*> Targets(const Character& self, const ControllerParams& params) {
    std::vector<Character*> out;
    if (const FightSceneCore* scene = GetFightScene()) scene->CollectTargets(self, TargetId(params, scPARAM_ID), out);
    return out;
}

// Calls apply(value) for every walked line `param` whose first value is not none.
template <class Apply>
void ForEachValue(const ControllerParams& params, int32_t param, Apply apply) {
    params.Walk([&](int32_t id, const ParamValueList& list) {
        if (id == param && !list.Empty() && !list.At(0).IsNone()) apply(list.At(0));
    });
}

int SctrlTargetBind(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const ::Value* timeValue = params.Element(scPARAM_TIME, 0);
    const int32_t time = timeValue && !timeValue->IsNone() ? timeValue->ToInt() : 1;
    Vec3 offset;
    offset.x = params.Float(scPARAM_POS, 0, 0.0f);
    offset.y = params.Float(scPARAM_POS, 1, 0.0f);
    for (Character* target : Targets(*self, params)) {
        target->SetBind(self, time, offset, 0);
        target->combat.getHit.bound = time != 0 ? 1 : 0;
    }
    return 1;
}

int SctrlTargetDrop(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    const ControllerParams params(context);
    scene->TargetDrop(*self, TargetId(params, scPARAM_EXCLUDEID), params.Flag(scPARAM_KEEPONE, 0, true));
    return 1;
}

// Turning negates the facing, the velocity x and the get-hit velocity x, as TURN does.
void Turn(Character& c) {
    c.facing = -c.facing;
    c.vel.x = -c.vel.x;
    c.combat.getHit.xVel = -c.combat.getHit.xVel;
}

int SctrlTargetFacing(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const std::vector<Character*> targets = Targets(*self, params);
    ForEachValue(params, scPARAM_VALUE, [&](const ::Value& v) {
        const int32_t value = v.ToInt();
        for (Character* target : targets) {
            const bool same = target->facing == self->facing;
            if ((value > 0 && !same) || (value < 0 && same)) Turn(*target);
        }
    });
    return 1;
}

int SctrlTargetLifeAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const bool kill = params.Flag(scPARAM_KILL, 0, true);
    const bool absolute = params.Flag(scPARAM_ABSOLUTE, 0, false);
    const int64_t lowest = kill && GetGameType() != kGameTraining ? 0 : 1;
    const std::vector<Character*> targets = Targets(*self, params);
    ForEachValue(params, scPARAM_VALUE, [&](const ::Value& v) {
        for (Character* target : targets) {
            int32_t amount = v.ToInt();
            const float defence = target->GetConstFloat(scCONST_DATA_FALL_DEFENCE_MUL);
            if (!absolute) amount = SaturatingTrunc(static_cast<float>(amount) * defence);
            const int64_t life = std::max<int64_t>(static_cast<int64_t>(target->life) + amount, lowest);
            target->life = static_cast<int32_t>(std::min<int64_t>(life, target->lifeMax));
        }
    });
    return 1;
}

int SctrlTargetPowerAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const std::vector<Character*> targets = Targets(*self, params);
    ForEachValue(params, scPARAM_VALUE, [&](const ::Value& v) {
        for (Character* target : targets) {
            const int64_t power = std::max<int64_t>(static_cast<int64_t>(target->power) + v.ToInt(), 0);
            target->power = static_cast<int32_t>(std::min<int64_t>(power, target->powerMax));
        }
    });
    return 1;
}

// The target runs that state of the running character's root at its next state run; its
// own state-changed flag is left alone.
int SctrlTargetState(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const std::vector<Character*> targets = Targets(*self, params);
    const Character* owner = self->RootCharacter();
    ForEachValue(params, scPARAM_VALUE, [&](const ::Value& v) {
        for (Character* target : targets) {
            target->nextStateNo = v.ToInt();
            target->SetCustomStateOwner(owner);
        }
    });
    return 1;
}

int TargetVelocity(ScriptContext& context, bool add) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const std::vector<Character*> targets = Targets(*self, params);
    auto apply = [&](float Vec3::*axis) {
        return [&, axis](const ::Value& v) {
            const float f = v.ToFloat();
            for (Character* target : targets) target->vel.*axis = add ? target->vel.*axis + f : f;
        };
    };
    ForEachValue(params, scPARAM_X, apply(&Vec3::x));
    ForEachValue(params, scPARAM_Y, apply(&Vec3::y));
    return 1;
}

int SctrlTargetVelAdd(ScriptContext& context) { return TargetVelocity(context, true); }
int SctrlTargetVelSet(ScriptContext& context) { return TargetVelocity(context, false); }

constexpr ControllerRow kRows[] = {
    {scCTRL_TARGETBIND, SctrlTargetBind},
    {scCTRL_TARGETDROP, SctrlTargetDrop},
    {scCTRL_TARGETFACING, SctrlTargetFacing},
    {scCTRL_TARGETLIFEADD, SctrlTargetLifeAdd},
    {scCTRL_TARGETPOWERADD, SctrlTargetPowerAdd},
    {scCTRL_TARGETSTATE, SctrlTargetState},
    {scCTRL_TARGETVELADD, SctrlTargetVelAdd},
    {scCTRL_TARGETVELSET, SctrlTargetVelSet},
};

}  // namespace

void RegisterTargetControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
