// ExplodControllers.cpp -- EXPLOD, REMOVEEXPLOD, EXPLODBINDTIME, GAMEMAKEANIM and
// MAKEDUST, and the parameter readings EXPLOD shares with MODIFYEXPLOD.
//
// Every maker asks the explod limits first (per owner, and the match's objects of one
// tick); at a limit it creates nothing and the state goes on.
#include "compat/ShiftJis.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/ExplodControllers_local.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/actors/effects/ExplodPlacement.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <string>

int ExplodPriority(int32_t sprPriority) { return std::clamp(sprPriority, -128, 127) + 128; }

bool ReadShadowColour(const ControllerParams& p, int32_t& colour) {
    const int32_t r = p.Int(scPARAM_SHADOW, 0, 0);
    if (r < 0) return false;
    const size_t count = p.Count(scPARAM_SHADOW);
    // Packed in unsigned arithmetic: a script's large channel wraps instead of overflowing.
    uint32_t packed = 0;
    if (count == 1) {
        packed = static_cast<uint32_t>(r) << 16;
    } else if (count >= 3) {
        packed = (static_cast<uint32_t>(r) << 16) + (static_cast<uint32_t>(p.Int(scPARAM_SHADOW, 1, 0)) << 8) +
                 static_cast<uint32_t>(p.Int(scPARAM_SHADOW, 2, 0));
    }
    colour = static_cast<int32_t>(packed);
    return true;
}

namespace {

int ClampWeight(const ControllerParams& p, size_t k) { return std::clamp(p.Int(scPARAM_ALPHA, k, 0), 0, 255); }

void SetBlend(Explod& e, int blend, int src, int dst) {
    e.transBlend = blend;
    e.transSrc = src;
    e.transDst = dst;
}

}  // namespace

void ApplyExplodTrans(const ControllerParams& p, Explod& e) {
    const Value* trans = GivenValue(p, scPARAM_TRANS);
    if (!trans) return;
    e.transType = trans->ToInt();
    switch (e.transType) {
    case 1:  // NONE
        e.transBlend = kBlendCopy;
        e.transDst = 0;
        break;
    case 2: SetBlend(e, kBlendAdd, 255, 255); break;  // ADD
    case 3:  // ADDALPHA
        SetBlend(e, kBlendAdd, 128, 128);
        if (p.Count(scPARAM_ALPHA) >= 2) SetBlend(e, kBlendAdd, ClampWeight(p, 0), ClampWeight(p, 1));
        break;
    case 4: SetBlend(e, kBlendAdd, 255, 128); break;  // ADD1
    case 5: SetBlend(e, kBlendSub, 255, 255); break;  // SUB
    default: break;  // DEFAULT and unknown types keep the blend fields
    }
}

void ApplyExplodFlags(const ControllerParams& p, Explod& e) {
    if (const Value* v = GivenValue(p, scPARAM_OWNPAL)) {
        e.ownPalette = v->ToInt() != 0 ? 1 : 0;
        e.paletteOwner = e.ownPalette ? ObjectHandle(&e) : e.parent;
    }
    if (const Value* v = GivenValue(p, scPARAM_REMOVEONGETHIT)) e.removeOnGetHit = v->ToInt() != 0 ? 1 : 0;
    if (const Value* v = GivenValue(p, scPARAM_IGNOREHITPAUSE)) e.ignoreHitPause = v->ToInt() != 0 ? 1 : 0;
}

namespace {

constexpr int32_t kDustAction = 120;
// LAYER's value that leaves the layer UNDER and ONTOP chose.
constexpr int32_t kLayerUnchanged = -999;
constexpr uint8_t kLayerBack = 1;
constexpr uint8_t kLayerMiddle = 2;
constexpr uint8_t kLayerFront = 3;
constexpr int kUnderPriority = 255;

int32_t GivenInt(const ControllerParams& p, int32_t id, int32_t fallback) {
    const Value* v = GivenValue(p, id);
    return v ? v->ToInt() : fallback;
}

// x from element 0 and y from element 1 of a given line; what the line does not give
// keeps its value.
void ReadPair(const ControllerParams& p, int32_t id, float& x, float& y) {
    if (!GivenValue(p, id)) return;
    x = p.Float(id, 0, x);
    y = p.Float(id, 1, y);
}

void PrintMissingAnim() {
    static const std::string kMissing = Utf8ToShiftJis("animが定義されていません。");
    std::printf("%s %s\n", "Explod", kMissing.c_str());
}

ShadowParams StageShadow() {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->GetStageSettings().shadow : ShadowParams();
}

// ID, FACING, VFACING, POS, POSTYPE, BINDTIME, VELOCITY (else VEL) and ACCEL.
void ReadMotion(const ControllerParams& p, Explod& e) {
    e.explodId = GivenInt(p, scPARAM_ID, 0);
    e.facing = static_cast<int8_t>(GivenInt(p, scPARAM_FACING, 1));
    e.vFacing = static_cast<int8_t>(GivenInt(p, scPARAM_VFACING, 1));
    ReadPair(p, scPARAM_POS, e.offset.x, e.offset.y);
    e.posType = static_cast<uint8_t>(GivenInt(p, scPARAM_POSTYPE, kExplodPosP1));
    e.bindTime = GivenInt(p, scPARAM_BINDTIME, 0);
    ReadPair(p, p.Has(scPARAM_VELOCITY) ? scPARAM_VELOCITY : scPARAM_VEL, e.vel.x, e.vel.y);
    ReadPair(p, scPARAM_ACCEL, e.accel.x, e.accel.y);
}

// P2 stands at the enemy; without one it falls back to P1.
void PlaceAtCreation(Explod& e, const Character& self) {
    const Character* base = &self;
    if (e.posType == kExplodPosP2) {
        const Character* enemy = self.GetEnemy();
        if (enemy) base = enemy;
        else e.posType = kExplodPosP1;
    }
    PlaceNewExplod(e, *base, CurrentExplodFrame(false));
}

void ReadRandom(const ControllerParams& p, Explod& e) {
    if (!GivenValue(p, scPARAM_RANDOM)) return;
    e.randomX = p.Int(scPARAM_RANDOM, 0, 0);
    e.randomY = p.Int(scPARAM_RANDOM, 1, e.randomY);
}

// REMOVETIME, SCALE, SUPERMOVE, SUPERMOVETIME and PAUSEMOVETIME.
void ReadTimes(const ControllerParams& p, Explod& e) {
    e.removeTime = GivenInt(p, scPARAM_REMOVETIME, kExplodRemoveAtAnimEnd);
    ReadPair(p, scPARAM_SCALE, e.scaleX, e.scaleY);
    e.superMove = GivenInt(p, scPARAM_SUPERMOVE, 0) != 0 ? 1 : 0;
    e.superMoveTime = GivenInt(p, scPARAM_SUPERMOVETIME, 0);
    e.pauseMoveTime = GivenInt(p, scPARAM_PAUSEMOVETIME, 0);
}

// UNDER, then ONTOP, then LAYER decide the layer in that order, so ONTOP wins over UNDER
// and a given LAYER over both.
uint8_t ReadLayer(const ControllerParams& p, Explod& e) {
    uint8_t layer = kLayerMiddle;
    if (const Value* v = GivenValue(p, scPARAM_UNDER)) {
        e.under = v->ToInt() != 0 ? 1 : 0;
        layer = e.under ? kLayerBack : kLayerMiddle;
    }
    if (const Value* v = GivenValue(p, scPARAM_ONTOP)) {
        e.onTop = v->ToInt() != 0 ? 1 : 0;
        layer = e.onTop ? kLayerFront : kLayerMiddle;
    }
    if (p.Has(scPARAM_LAYER)) {
        const Value* v = p.Element(scPARAM_LAYER, 0);
        const int32_t value = v && !v->IsNone() ? v->ToInt() : 0;
        if (value != kLayerUnchanged) layer = value < 0 ? kLayerBack : value > 0 ? kLayerFront : kLayerMiddle;
    }
    return layer;
}

void ReadLook(const ControllerParams& p, Explod& e) {
    e.SetLayer(ReadLayer(p, e));
    e.SetPriority(ExplodPriority(GivenInt(p, scPARAM_SPRPRIORITY, 0)));
    if (!p.Has(scPARAM_SHADOW)) e.shadowSettings.color = 0;
    else ReadShadowColour(p, e.shadowSettings.color);
    // The table's defaults first: the palette of the owner, hit pause ignored.
    e.ownPalette = 0;
    e.paletteOwner = e.parent;
    e.removeOnGetHit = 0;
    e.ignoreHitPause = 1;
    ApplyExplodFlags(p, e);
    ApplyExplodTrans(p, e);
}

int SctrlExplod(ScriptContext& context) {
    const ControllerParams p(context);
    const Value* anim = GivenValue(p, scPARAM_ANIM);
    if (!anim) {
        PrintMissingAnim();
        return 0;
    }
    Character* self = context.GetSelf();
    if (!self || !CanMakeExplod(*self)) return 1;
    const int32_t useFightFx = p.Int(scPARAM_ANIM, 1, 0);
    std::unique_ptr<Explod> e = NewExplod(*self, useFightFx != 0 ? FightFxArt() : CharacterArt(*self));
    if (!e) return 1;
    e->SetEnemy(self->GetEnemy());
    e->shadowOffset = self->shadowOffset;
    e->shadowSettings = StageShadow();
    e->useFightFx = useFightFx;
    e->StartAction(anim->ToInt());
    ReadMotion(p, *e);
    PlaceAtCreation(*e, *self);
    ReadRandom(p, *e);
    JitterExplod(*e);
    ReadTimes(p, *e);
    ReadLook(p, *e);
    SubmitExplod(std::move(e));
    return 1;
}

int SctrlRemoveExplod(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (self && scene) scene->RemoveObjects(kKindExplod, *self, GivenInt(ControllerParams(context), scPARAM_ID, -1));
    return 1;
}

int SctrlExplodBindTime(ScriptContext& context) {
    Character* self = context.GetSelf();
    FightSceneCore* scene = GetFightScene();
    if (!self || !scene) return 1;
    const ControllerParams p(context);
    const int32_t id = GivenInt(p, scPARAM_ID, -1);
    const int32_t time = p.Has(scPARAM_TIME) ? p.Int(scPARAM_TIME, 0, 1) : p.Int(scPARAM_VALUE, 0, 1);
    scene->ModifyExplodBindTime(*self, id, time);
    return 1;
}

// A fight-effect explod at the character's position plus (x, y), mirrored by its facing,
// without the owner's draw offsets.
std::unique_ptr<Explod> NewFightEffect(const Character& self, int32_t action, float x, float y) {
    Vec3 offset;
    offset.Set(x, y, 0.0f);
    std::unique_ptr<Explod> e = NewEffectExplod(self, FightFxArt(), action, self.facing, offset);
    if (!e) return nullptr;
    e->ownerDrawOffsetX = e->ownerDrawOffsetY = 0.0f;
    e->useFightFx = 1;
    return e;
}

int SctrlGameMakeAnim(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self || !CanMakeExplod(*self)) return 1;
    const ControllerParams p(context);
    float x = 0.0f;
    float y = 0.0f;
    ReadPair(p, scPARAM_POS, x, y);
    std::unique_ptr<Explod> e = NewFightEffect(*self, p.Int(scPARAM_VALUE, 0, 0), x, y);
    if (!e) return 1;
    const int32_t range = p.Int(scPARAM_RANDOM, 0, 0);
    e->randomX = e->randomY = range;
    JitterExplod(*e);
    const bool under = p.Flag(scPARAM_UNDER, 0, false);
    e->SetPriority(under ? kUnderPriority : self->GetPriority());
    e->SetLayer(under ? kLayerBack : kLayerFront);
    SubmitExplod(std::move(e));
    return 1;
}

void MakeDust(const Character& self, float x, float y) {
    if (!CanMakeExplod(self)) return;
    std::unique_ptr<Explod> e = NewFightEffect(self, kDustAction, x, y);
    if (!e) return;
    e->SetPriority(self.GetPriority());
    e->SetLayer(kLayerFront);
    SubmitExplod(std::move(e));
}

// SPACING: the controller's counter is read, then counted up; dust only when the value
// read is a multiple of SPACING (below 1 counts as 1), so the first run makes dust.
// Controllers past the counters' room make dust every run.
bool DustDueNow(ScriptContext& context, const ControllerParams& p) {
    if (!p.Has(scPARAM_SPACING) || context.ctrlIndex >= static_cast<uint32_t>(kControllerCounters)) return true;
    const int32_t spacing = std::max(p.Int(scPARAM_SPACING, 0, 1), 1);
    const uint16_t count = context.spacingCount[context.ctrlIndex]++;
    return count % spacing == 0;
}

int SctrlMakeDust(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams p(context);
    if (!DustDueNow(context, p)) return 1;
    float x = 0.0f;
    float y = 0.0f;
    ReadPair(p, scPARAM_POS, x, y);
    MakeDust(*self, x, y);
    if (p.Has(scPARAM_POS2)) {
        ReadPair(p, scPARAM_POS2, x, y);
        MakeDust(*self, x, y);
    }
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_EXPLOD, SctrlExplod},                  // 0 without ANIM (a message, nothing made)
    {scCTRL_MODIFYEXPLOD, SctrlModifyExplod},      // ID (-1), then each EXPLOD parameter given
    {scCTRL_REMOVEEXPLOD, SctrlRemoveExplod},      // ID (-1: all but sparks and dust)
    {scCTRL_EXPLODBINDTIME, SctrlExplodBindTime},  // ID (-1), TIME else VALUE (1)
    {scCTRL_GAMEMAKEANIM, SctrlGameMakeAnim},      // VALUE (0), POS, RANDOM, UNDER
    {scCTRL_MAKEDUST, SctrlMakeDust},              // POS, POS2, SPACING
};

}  // namespace

void RegisterExplodControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
