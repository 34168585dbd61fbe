// PauseControllers.cpp -- PAUSE and SUPERPAUSE (requests to the match, plus the
// character's own move time through them), ENVSHAKE, ENVCOLOR and BGPALFX.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/actors/effects/PalFX.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/SoundArchive.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kSuperPauseTime = 30;
constexpr int32_t kSuperPauseAction = 30;

// The first value of a line when it gives one that is not none, else null.
const Value* Given(const ControllerParams& p, int32_t id) {
    const Value* v = p.Element(id, 0);
    return v && !v->IsNone() ? v : nullptr;
}

PauseType RunningPause() {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->pauseType : kPauseNone;
}

void RequestPause(Character& self, int type, int32_t time, bool bg) {
    if (FightSceneCore* scene = GetFightScene()) scene->RequestPause(&self, type, time, bg);
}

// A PAUSE while another pause runs changes no move time and only queues its request.
int SctrlPause(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams p(context);
    self->runOnce = 0;
    const bool idle = RunningPause() == kPauseNone;
    if (idle) self->pauseMoveTime = p.Int(scPARAM_MOVETIME, 0, 0);
    const int32_t time = p.Int(scPARAM_TIME, 0, 0);
    if (p.Has(scPARAM_TIME) && idle && self->pauseMoveTime > time) self->pauseMoveTime = time;
    RequestPause(*self, kPausePause, time, p.Flag(scPARAM_PAUSEBG, 0, true));
    return 1;
}

// The superpause flash at the character plus POS: the fight effects' action, or with
// flag 0 the root's; id -1533, one tick above the character.
void MakeSuperPauseFlash(Character& self, const ControllerParams& p, int32_t action, int32_t flag) {
    if (!CanMakeExplod(self)) return;
    Vec3 offset;
    offset.Set(p.Float(scPARAM_POS, 0, 0.0f), p.Float(scPARAM_POS, 1, 0.0f), 0.0f);
    const Character* root = self.RootCharacter();
    const ExplodArt art = flag != 0 ? FightFxArt() : CharacterArt(root ? *root : self);
    std::unique_ptr<Explod> e = NewEffectExplod(self, art, action, self.facing, offset);
    if (!e) return;
    e->useFightFx = flag;
    e->shadowOffset = self.shadowOffset;
    if (const FightSceneCore* scene = GetFightScene()) e->shadowSettings = scene->GetStageSettings().shadow;
    e->SetPriority(self.GetPriority() + 1);
    SubmitExplod(std::move(e));
}

// SOUND: flag 0 plays the root's own sound on its side's channels, another flag the
// common sound on the system channels.
void PlaySuperPauseSound(Character& self, const ControllerParams& p) {
    if (!p.Has(scPARAM_SOUND)) return;
    const int32_t group = p.Int(scPARAM_SOUND, 0, 0);
    if (group < 0) return;
    const int32_t flag = p.Int(scPARAM_SOUND, 1, 1);
    const int32_t number = p.Count(scPARAM_SOUND) >= 3 ? p.Int(scPARAM_SOUND, 2, 0) : 0;
    const int32_t channel = p.Int(scPARAM_CHANNEL, 0, -1);
    const float volume = static_cast<float>(p.Int(scPARAM_VOLUME, 0, 0));
    if (flag == 0) {
        const Character* root = self.RootCharacter();
        (root ? root : &self)->PlaySound(group, number, channel, 0, volume);
        return;
    }
    const FightSceneCore* scene = GetFightScene();
    if (const SoundArchive* common = scene ? scene->GetCommonSounds() : nullptr)
        common->Play(0, group, number, channel, 0, volume);
}

int SctrlSuperPause(ScriptContext& context) {
    Character* self = context.GetSelf();
    if (!self) return 1;
    const ControllerParams p(context);
    const Value* timeValue = Given(p, scPARAM_TIME);
    const int32_t time = timeValue ? timeValue->ToInt() : kSuperPauseTime;
    const bool hasAnim = p.Has(scPARAM_ANIM);
    const int32_t action = hasAnim ? p.Int(scPARAM_ANIM, 0, 0) : kSuperPauseAction;
    const int32_t flag = hasAnim ? p.Int(scPARAM_ANIM, 1, 1) : 1;
    if (action >= 0) MakeSuperPauseFlash(*self, p, action, flag);
    PlaySuperPauseSound(*self, p);
    // POWERADD has no upper or lower limit; the sum only saturates.
    const int64_t power = static_cast<int64_t>(self->power) + p.Int(scPARAM_POWERADD, 0, 0);
    self->power = static_cast<int32_t>(std::clamp<int64_t>(power, INT32_MIN, INT32_MAX));
    const Value* unhittable = Given(p, scPARAM_UNHITTABLE);
    self->superPauseUnhittable = !unhittable || unhittable->ToInt() != 0 ? 1 : 0;
    self->runOnce = 0;
    self->superMoveTime = p.Int(scPARAM_MOVETIME, 0, 0);
    RequestPause(*self, kPauseSuperPause, time, p.Flag(scPARAM_PAUSEBG, 0, true));
    return 1;
}

int SctrlEnvShake(ScriptContext& context) {
    const ControllerParams p(context);
    int32_t time = p.Int(scPARAM_TIME, 0, 1);
    if (time < 1) time = 0;
    const float frequency = p.Float(scPARAM_FREQ, 0, 60.0f);
    const float amplitude = static_cast<float>(p.Int(scPARAM_AMPL, 0, -4));
    const float phase = p.Float(scPARAM_PHASE, 0, frequency >= 90.0f ? 90.0f : 0.0f);
    Camera& camera = GetCamera();
    camera.shakeTick = 0;
    camera.shakeTime = time;
    camera.shakeAmplitude = amplitude;
    camera.shakeFrequency = frequency;
    camera.shakePhase = phase;
    return 1;
}

// VALUE's channels default to 255 and are clamped to 0..255; TIME -1 (any negative)
// keeps the colour for ever.
int SctrlEnvColor(ScriptContext& context) {
    FightSceneCore* scene = GetFightScene();
    if (!scene) return 1;
    const ControllerParams p(context);
    uint32_t colour = 0xFFFFFF;
    if (p.Has(scPARAM_VALUE)) {
        auto channel = [&](size_t k) { return static_cast<uint32_t>(std::clamp(p.Int(scPARAM_VALUE, k, 255), 0, 255)); };
        colour = channel(0) << 16 | channel(1) << 8 | channel(2);
    }
    int32_t time = 1;
    if (p.Has(scPARAM_TIME)) time = std::max(p.Int(scPARAM_TIME, 0, 1), -1);
    const Value* under = Given(p, scPARAM_UNDER);
    scene->SetEnvColor(colour, time, under && under->ToInt() != 0);
    return 1;
}

// The stage's palette effect, with PALFX's readings and its own defaults.
int SctrlBgPalFx(ScriptContext& context) {
    FightSceneCore* scene = GetFightScene();
    PalFX* fx = scene ? scene->GetStagePalFX() : nullptr;
    if (!fx) return 1;
    const ControllerParams p(context);
    const Value* time = Given(p, scPARAM_TIME);
    fx->SetAdd(p.Int(scPARAM_ADD, 0, 0), p.Int(scPARAM_ADD, 1, 0), p.Int(scPARAM_ADD, 2, 0));
    fx->SetMul(p.Int(scPARAM_MUL, 0, 256), p.Int(scPARAM_MUL, 1, 256), p.Int(scPARAM_MUL, 2, 256));
    for (float& v : fx->effectiveAdd) v = 0.0f;
    for (size_t k = 0; k < 3; ++k) fx->sinAdd[k] = p.Float(scPARAM_SINADD, k, 0.0f);
    const float period = p.Float(scPARAM_SINADD, 3, 1.0f);
    fx->sinPeriod = period > 0.0f ? period : 1.0f;
    fx->invertAll = p.Flag(scPARAM_INVERTALL, 0, false) ? 1 : 0;
    const Value* color = Given(p, scPARAM_COLOR);
    fx->color = color ? color->ToInt() : 256;
    fx->elapsed = 0;
    fx->time = time ? time->ToInt() : 1;
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_PAUSE, SctrlPause},            // TIME (0), MOVETIME (0), PAUSEBG (1)
    {scCTRL_SUPERPAUSE, SctrlSuperPause},  // TIME (30), POS, ANIM (30, fight), SOUND, POWERADD, ...
    {scCTRL_ENVSHAKE, SctrlEnvShake},      // TIME (1), FREQ (60), AMPL (-4), PHASE (90 from FREQ 90)
    {scCTRL_ENVCOLOR, SctrlEnvColor},      // VALUE (255, 255, 255), TIME (1), UNDER (0)
    {scCTRL_BGPALFX, SctrlBgPalFx},        // the PALFX parameters, for the stage
};

}  // namespace

void RegisterPauseControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
