// HitControllers.cpp -- HITDEF and the get-hit controllers HITADD, HITFALLDAMAGE,
// HITFALLSET, HITFALLVEL and HITVELSET; the hit-by slots (HITBY, NOTHITBY), hit
// overrides (HITOVERRIDE) and the reversal definition (REVERSALDEF).
//
// Life and hit-count sums are taken in 64 bits before they are limited, so no script
// value overflows them.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/hits/HitDef.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/system/GameType.h"

#include <algorithm>
#include <cstdint>

namespace {

int32_t SaturatingSum(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// The lowest life a hit leaves: 0 when it may kill outside training, else 1.
int32_t LowestLife(int32_t kill) { return kill != 0 && GetGameType() != kGameTraining ? 0 : 1; }

// ATTR is tested before anything changes, so a HITDEF that fails keeps the earlier
// definition whole.
int SctrlHitDef(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams params(context);
    if (!params.Element(scPARAM_ATTR, 0)) return 0;
    if (!self) return 1;
    CombatState& combat = self->combat;
    combat.firstHit = 1;
    combat.hitOwner = ObjectHandle(self);
    ReadHitDefParams(combat.hitDef, params, HitDefSettingFor(*self, params));
    combat.hitDef.MarkPresent();
    combat.boxSource = ObjectHandle();
    return 1;
}

int SctrlHitAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const int32_t value = ControllerParams(context).Int(scPARAM_VALUE, 0, 0);
    self->hitCount = SaturatingSum(self->hitCount, value);
    self->uniqueHitCount = SaturatingSum(self->uniqueHitCount, value);
    if (value != 0) {
        if (FightSceneCore* scene = GetFightScene()) scene->AddCombo(*self, value);
    }
    return 1;
}

bool IsFalling(const Character& c) { return c.moveType == 'H' && c.combat.getHit.fall != 0; }

int SctrlHitFallDamage(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self || !IsFalling(*self)) return 1;
    const GetHitState& hit = self->combat.getHit;
    const int64_t life = static_cast<int64_t>(self->life) - hit.fallDamage;
    const int64_t lowest = LowestLife(hit.fallKill);
    self->life = static_cast<int32_t>(std::min<int64_t>(std::max(life, lowest), self->lifeMax));
    return 1;
}

int SctrlHitFallSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    GetHitState& hit = self->combat.getHit;
    const int32_t value = params.Int(scPARAM_VALUE, 0, -1);
    if (value >= 0) hit.fall = value != 0 ? 1 : 0;
    if (const ::Value* x = params.Element(scPARAM_XVEL, 0)) hit.fallXVel = x->ToFloat();
    if (const ::Value* y = params.Element(scPARAM_YVEL, 0)) hit.fallYVel = y->ToFloat();
    return 1;
}

int SctrlHitFallVel(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self || !IsFalling(*self)) return 1;
    const GetHitState& hit = self->combat.getHit;
    if (hit.fallXVel > kKeepFallXVelocity) self->vel.x = hit.fallXVel;
    self->vel.y = hit.fallYVel;
    return 1;
}

int SctrlHitVelSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const GetHitState& hit = self->combat.getHit;
    if (params.Int(scPARAM_X, 0, 0) != 0) self->vel.x = hit.xVel;
    if (params.Int(scPARAM_Y, 0, 0) != 0) self->vel.y = hit.yVel;
    return 1;
}

// A hit-by slot from a VALUE or VALUE2 line: state letters, then attribute words.
void FillHitBySlot(HitBySlot& slot, int32_t mode, int32_t time, const ParamValueList& line) {
    slot.mode = mode;
    slot.time = time;
    slot.stateLetters = line.Empty() ? 0 : line.At(0).ToInt();
    FillAttributeWords(slot.attributes, &line, 1);
}

int HitBySlots(ScriptContext& context, int32_t mode) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    const int32_t time = params.Int(scPARAM_TIME, 0, 1);
    if (const ParamValueList* line = context.params.FindList(scPARAM_VALUE))
        FillHitBySlot(self->combat.hitBy[0], mode, time, *line);
    if (const ParamValueList* line = context.params.FindList(scPARAM_VALUE2))
        FillHitBySlot(self->combat.hitBy[1], mode, time, *line);
    return 1;
}

int SctrlHitBy(ScriptContext& context) { return HitBySlots(context, kHitByOnly); }
int SctrlNotHitBy(ScriptContext& context) { return HitBySlots(context, kNotHitBy); }

// Without ATTR or STATENO the slot is left as it was: an override needs a state to send
// the character to.
int SctrlHitOverride(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams params(context);
    const ParamValueList* attr = context.params.FindList(scPARAM_ATTR);
    const int32_t slotIndex = params.Int(scPARAM_SLOT, 0, 0);
    if (!self || !attr || attr->Empty() || !params.Element(scPARAM_STATENO, 0)) return 1;
    if (slotIndex < 0 || slotIndex >= kHitOverrideSlots) return 1;
    HitOverrideSlot& slot = self->combat.hitOverrides[slotIndex];
    slot.stateLetters = attr->At(0).ToInt();
    FillAttributeWords(slot.attributes, attr, 1);
    slot.stateNo = params.Int(scPARAM_STATENO, 0, -1);
    slot.time = params.Int(scPARAM_TIME, 0, 1);
    slot.forceAir = params.Flag(scPARAM_FORCEAIR, 0, false) ? 1 : 0;
    return 1;
}

// A state number of a reversal: -1 when not given, a given value of 0 or less is 0.
int32_t ReversalState(const ControllerParams& params, int32_t id) {
    const ::Value* v = params.Element(id, 0);
    return v ? std::max(v->ToInt(), 0) : -1;
}

// The reversing character is its reversal's hit owner, as HITDEF makes it its attack's.
int SctrlReversalDef(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams params(context);
    ReversalDef r;
    const ParamValueList* attr = context.params.FindList(scPARAM_REVERSAL_ATTR);
    r.stateLetters = attr && !attr->Empty() ? attr->At(0).ToInt() : 0;
    FillAttributeWords(r.attributes, attr, 1);
    r.p1Pause = std::max(params.Int(scPARAM_PAUSETIME, 0, 0), 0);
    r.p2Pause = std::max(params.Int(scPARAM_PAUSETIME, 1, 0), 0);
    RootSparkDefault(*self, false, r.sparkNo, r.sparkCommon);
    r.sparkNo = params.Int(scPARAM_SPARKNO, 0, r.sparkNo);
    r.sparkCommon = params.Int(scPARAM_SPARKNO, 1, r.sparkCommon);
    r.hitSoundGroup = params.Int(scPARAM_HITSOUND, 0, -1);
    r.hitSoundCommon = params.Int(scPARAM_HITSOUND, 1, 0);
    r.hitSoundNumber = params.Int(scPARAM_HITSOUND, 2, 0);
    r.p1StateNo = ReversalState(params, scPARAM_P1STATENO);
    r.p2StateNo = ReversalState(params, scPARAM_P2STATENO);
    self->combat.reversal = r;
    self->combat.reversalActive = 1;
    self->combat.hitOwner = ObjectHandle(self);
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_HITDEF, SctrlHitDef},
    {scCTRL_HITADD, SctrlHitAdd},
    {scCTRL_HITFALLDAMAGE, SctrlHitFallDamage},
    {scCTRL_HITFALLSET, SctrlHitFallSet},
    {scCTRL_HITFALLVEL, SctrlHitFallVel},
    {scCTRL_HITVELSET, SctrlHitVelSet},
    {scCTRL_HITBY, SctrlHitBy},
    {scCTRL_NOTHITBY, SctrlNotHitBy},
    {scCTRL_HITOVERRIDE, SctrlHitOverride},
    {scCTRL_REVERSALDEF, SctrlReversalDef},
};

}  // namespace

void RegisterHitControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
