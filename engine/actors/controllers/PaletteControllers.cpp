// PaletteControllers.cpp -- PALFX, ALLPALFX, TRANS, ANGLEADD, ANGLEDRAW, ANGLEMUL,
// ANGLESET, AFTERIMAGE and AFTERIMAGETIME: how a character is drawn.
//
// Angles are given in degrees and kept in radians (x pi / 180, pi in single precision).
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/PaletteParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/system/EngineSettings.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// Explods take the record into their own palette effect (`palFx`); an explod type
// without one has nothing to take.
template <class E>
auto CopyToExplod(E& explod, const PalFX& fx, int) -> decltype(explod.palFx = fx, void()) {
    explod.palFx = fx;
}
template <class E>
void CopyToExplod(E&, const PalFX&, long) {}

// The record into an object's palette effect: an actor's or an explod's.
void CopyPalFX(GameObject& object, const PalFX& fx) {
    if (object.GetKind() == kKindExplod) {
        if (Explod* explod = dynamic_cast<Explod*>(&object)) CopyToExplod(*explod, fx, 0);
    } else if (Actor* actor = dynamic_cast<Actor*>(&object)) {
        actor->palFx = fx;
    }
}

// To every player, helper and explod that follows the character's palette owner (the
// character alone outside a match).
int SctrlPalFX(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const PalFX fx = ReadPalFXParams(ControllerParams(context));
    FightSceneCore* scene = GetFightScene();
    if (!scene) {
        self->palFx = fx;
        return 1;
    }
    std::vector<GameObject*> sharers;
    scene->CollectPaletteSharers(*self, sharers);
    for (GameObject* object : sharers) CopyPalFX(*object, fx);
    return 1;
}

// To the stage and every side player, live helper and live explod.
int SctrlAllPalFX(ScriptContext& context) {
    Character* self = context.GetSelf();
    const PalFX fx = ReadPalFXParams(ControllerParams(context));
    FightSceneCore* scene = GetFightScene();
    if (!scene) {
        if (self) self->palFx = fx;
        return 1;
    }
    if (PalFX* stage = scene->GetStagePalFX()) *stage = fx;
    std::vector<GameObject*> everyone;
    scene->CollectActorsAndExplods(everyone);
    for (GameObject* object : everyone) CopyPalFX(*object, fx);
    return 1;
}

// ADDALPHA's weights: ALPHA's source and destination limited to 0..255, else 128, 128.
void TransAddAlpha(Character& self, const ControllerParams& p) {
    if (!p.Has(scPARAM_ALPHA)) {
        self.SetTransOverride(1, 128, 128);
        return;
    }
    const int32_t source = std::clamp(p.Int(scPARAM_ALPHA, 0, 0), 0, 255);
    const int32_t dest = std::clamp(p.Int(scPARAM_ALPHA, 1, 0), 0, 255);
    self.SetTransOverride(1, source, dest);
}

// The blend of this tick's draw.
int SctrlTrans(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams p(context);
    const ::Value* trans = p.Element(scPARAM_TRANS, 0);
    if (!self || !trans) return 1;
    switch (trans->ToInt()) {
    case kTransNone: self->SetTransOverride(0, 0, 0); break;
    case kTransAdd: self->SetTransOverride(1, 255, 255); break;
    case kTransAddAlpha: TransAddAlpha(*self, p); break;
    case kTransAdd1: self->SetTransOverride(1, 255, 128); break;
    case kTransSub: self->SetTransOverride(2, 255, 255); break;
    default: break;
    }
    return 1;
}

int SctrlAngleAdd(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (self && value) self->drawAngle += Radians(value->ToFloat());
    return 1;
}

int SctrlAngleSet(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (self && value) self->drawAngle = Radians(value->ToFloat());
    return 1;
}

int SctrlAngleMul(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ::Value* value = ControllerParams(context).Element(scPARAM_VALUE, 0);
    if (self && value) self->drawAngle *= value->ToFloat();
    return 1;
}

// Draws the character rotated and scaled for this tick.
int SctrlAngleDraw(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams p(context);
    if (const ::Value* value = p.Element(scPARAM_VALUE, 0)) self->drawAngle = Radians(value->ToFloat());
    if (p.Has(scPARAM_SCALE)) {
        self->angleScaleX = p.Float(scPARAM_SCALE, 0, self->angleScaleX);
        self->angleScaleY = p.Float(scPARAM_SCALE, 1, self->angleScaleY);
    }
    self->angleDrawOn = 1;
    return 1;
}

// Restarts the trail with the new settings; 0 for a bad LENGTH.
int SctrlAfterImage(ScriptContext& context) {
    Character* self = context.GetSelf();
    AfterImageParams params;
    if (!ReadAfterImageParams(ControllerParams(context), kAfterImageControllerIds,
                              GetEngineSettings().afterImageMax, params))
        return 0;
    if (self) self->SetAfterImageParams(params);
    return 1;
}

// A new time for running after-images: TIME, else VALUE, else 1; below 1 gives 1.
int SctrlAfterImageTime(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams p(context);
    const ::Value* given = p.Element(scPARAM_TIME, 0);
    if (!given) given = p.Element(scPARAM_VALUE, 0);
    const int32_t time = given ? given->ToInt() : 1;
    if (self && self->afterImage.time != 0) self->afterImage.time = time > 0 ? time : 1;
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_PALFX, SctrlPalFX},
    {scCTRL_ALLPALFX, SctrlAllPalFX},
    {scCTRL_TRANS, SctrlTrans},
    {scCTRL_ANGLEADD, SctrlAngleAdd},
    {scCTRL_ANGLEDRAW, SctrlAngleDraw},
    {scCTRL_ANGLEMUL, SctrlAngleMul},
    {scCTRL_ANGLESET, SctrlAngleSet},
    {scCTRL_AFTERIMAGE, SctrlAfterImage},
    {scCTRL_AFTERIMAGETIME, SctrlAfterImageTime},
};

}  // namespace

void RegisterPaletteControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
