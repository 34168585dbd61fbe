// LifePowerControllers.cpp -- LIFEADD, LIFESET, POWERADD, POWERSET, ATTACKMULSET,
// DEFENCEMULSET, MOVEHITRESET and FALLENVSHAKE.
//
// Life and power sums are taken in 64 bits before they are limited, so no script value
// overflows them.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/MatchControlHooks.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsTraining() { return GetGameType() == kGameTypeTraining; }

// `life` + `amount`, raised to `lowest`, then lowered to `lifeMax` (in that order).
int32_t LimitedLife(const Character& c, int64_t amount, int32_t lowest) {
    // The cap comes last, so lifeMax wins if it is ever below the floor. Life 30 with amount -50
    // and lowest 1 goes to -20, then 1; life 90 with amount 50 and lifeMax 100 goes to 140, then
    // 100.
    int64_t life = static_cast<int64_t>(c.life) + amount;
    if (life < lowest) life = lowest;
    if (life > c.lifeMax) life = c.lifeMax;
    return static_cast<int32_t>(life);
}

// VALUE, scaled by the defence multiplier unless ABSOLUTE; KILL (default on) lets the
// life reach 0, except in training.
int SctrlLifeAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams p(context);
    const ::Value* value = p.Element(scPARAM_VALUE, 0);
    // Without a VALUE the life stays as it was and the handler returns 0, where the multiplier
    // setters below return 1.
    if (!self || !value) return 0;
    const bool kill = p.Flag(scPARAM_KILL, 0, true);
    const bool absolute = p.Flag(scPARAM_ABSOLUTE, 0, false);
    int32_t amount = value->ToInt();
    // Gains are scaled as well as losses: with a multiplier of 0.5, 40 adds 20 and -40 takes 20.
    if (!absolute) amount = SaturatingTrunc(self->GetDefenceMul() * static_cast<float>(amount));
    // The floor holds for every amount, not just losses: with KILL off, a character at life 0 is
    // lifted to 1 even by an amount of 0.
    const int32_t lowest = kill && !IsTraining() ? 0 : 1;
    self->life = LimitedLife(*self, amount, lowest);
    return 1;
}

// VALUE limited to 0..lifeMax; in training at least 1.
int SctrlLifeSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    // A none value would read as 0 and empty the life bar, so it is turned away here like a
    // missing one.
    if (!self || !value || value->IsNone()) return 0;
    int32_t life = std::max(value->ToInt(), 0);
    if (life > self->lifeMax) life = self->lifeMax;
    // Tested after the cap, so training leaves 1 even when lifeMax itself is 0.
    if (IsTraining() && life <= 0) life = 1;
    self->life = life;
    return 1;
}

int SctrlPowerAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (!self || !value) return 0;
    const int64_t power = static_cast<int64_t>(self->power) + value->ToInt();
    // std::clamp needs its upper bound to be no lower than its lower one, hence the inner max for
    // a negative powerMax. Power 900 plus 300 with powerMax 1000 ends at 1000.
    self->power = static_cast<int32_t>(std::clamp<int64_t>(power, 0, std::max(0, self->powerMax)));
    return 1;
}

int SctrlPowerSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (!self || !value) return 0;
    // A negative VALUE counts as 0 before the cap is applied.
    self->power = std::min(std::max(value->ToInt(), 0), self->powerMax);
    return 1;
}

int SctrlAttackMulSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    // Without a VALUE the multiplier is left alone rather than reset.
    if (self && value) self->SetAttackMul(value->ToFloat());
    return 1;
}

int SctrlDefenceMulSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (self && value) self->SetDefenceMul(value->ToFloat());
    return 1;
}

int SctrlMoveHitReset(ScriptContext& context) {
    if (Character* self = context.GetSelf()) {
        // Just these three marks are cleared; the fall values in the same state stay for the
        // HITFALL controllers and FALLENVSHAKE.
        GetHitState& hit = self->combat.getHit;
        hit.moveContact = 0;
        hit.moveGuarded = 0;
        hit.moveHit = 0;
    }
    return 1;
}

// Starts the fall screen shake the last hit stored, once: the stored time is used up.
int SctrlFallEnvShake(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    GetHitState& hit = self->combat.getHit;
    // A stored time of 0 means nothing is waiting, and a shake already running on the camera is
    // not disturbed.
    if (hit.fallEnvShakeTime == 0) return 1;
    Camera& camera = GetCamera();
    // The tick restarts with the new values, so this shake replaces one in progress.
    camera.shakeTick = 0;
    camera.shakeTime = hit.fallEnvShakeTime;
    camera.shakeAmplitude = static_cast<float>(hit.fallEnvShakeAmplitude);
    camera.shakeFrequency = hit.fallEnvShakeFrequency;
    camera.shakePhase = hit.fallEnvShakePhase;
    // Cleared only after the copy above; a second run then stops at the zero test.
    hit.fallEnvShakeTime = 0;
    return 1;
}

// The handlers are local to this namespace, so a new one needs a row here to be installed.
constexpr ControllerRow kRows[] = {
    {scCTRL_LIFEADD, SctrlLifeAdd},
    {scCTRL_LIFESET, SctrlLifeSet},
    {scCTRL_POWERADD, SctrlPowerAdd},
    {scCTRL_POWERSET, SctrlPowerSet},
    {scCTRL_ATTACKMULSET, SctrlAttackMulSet},
    {scCTRL_DEFENCEMULSET, SctrlDefenceMulSet},
    {scCTRL_MOVEHITRESET, SctrlMoveHitReset},
    {scCTRL_FALLENVSHAKE, SctrlFallEnvShake},
};

}  // namespace

void RegisterLifePowerControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
