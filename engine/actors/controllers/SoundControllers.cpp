// SoundControllers.cpp -- PLAYSND, STOPSND, SNDPAN, PLAYMUSIC and STOPMUSIC.
//
// A character's sounds play on the mixer channel group side + 1 (its channels 0 to 15),
// from its own sound archive or, with the source flag, from the fight screen's common
// sounds. Panning sets left p and right 255 - p, with p growing as the sound's place
// moves from the camera's left to its right.
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/sound/SoundArchive.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The pan value p (0..255) of PAN (relative to the character, along its facing) or
// ABSPAN (relative to the camera); false without either.
bool PanValue(const ControllerParams& p, const Character& self, bool panAsInt, int& pan) {
    float x = 0.0f;
    if (p.Has(scPARAM_PAN)) {
        const float offset = panAsInt ? static_cast<float>(p.Int(scPARAM_PAN, 0, 0)) : p.Float(scPARAM_PAN, 0, 0.0f);
        x = self.pos.x + static_cast<float>(self.facing) * offset - GetCamera().x;
    } else if (p.Has(scPARAM_ABSPAN)) {
        x = p.Float(scPARAM_ABSPAN, 0, 0.0f);
    } else {
        return false;
    }
    if (std::isnan(x)) x = 0.0f;
    x = std::clamp(x, -127.0f, 128.0f);
    pan = SaturatingTrunc(x + 127.0f);
    return true;
}

// Milliseconds of FADETIME's ticks; -1 without it.
int FadeMs(const ControllerParams& p) {
    if (!p.Has(scPARAM_FADETIME)) return -1;
    const float ms = p.Float(scPARAM_FADETIME, 0, 0.0f) * 1000.0f / 60.0f;
    return SaturatingTrunc(ms);
}

int SctrlPlaySnd(ScriptContext& context) {
    const ControllerParams p(context);
    const float volume = static_cast<float>(p.Int(scPARAM_VOLUME, 0, 0));
    const int32_t channel = p.Int(scPARAM_CHANNEL, 0, -1);
    const int loops = p.Flag(scPARAM_LOOP, 0, false) ? -1 : 0;
    const bool lowPriority = p.Flag(scPARAM_LOWPRIORITY, 0, false);
    if (!p.Has(scPARAM_VALUE)) return 0;
    Character* self = context.GetSelf();
    if (!self) return 1;
    if (lowPriority && channel >= 0 && self->IsSoundPlaying(channel)) return 1;
    const int32_t group = p.Int(scPARAM_VALUE, 0, 0);
    const int32_t number = p.Int(scPARAM_VALUE, 2, 0);
    int played = -1;
    if (p.Int(scPARAM_VALUE, 1, 0) == 1) {
        const FightSceneCore* scene = GetFightScene();
        if (const SoundArchive* common = scene ? scene->GetCommonSounds() : nullptr)
            played = common->Play(self->side + 1, group, number, channel, loops, volume);
    } else {
        played = self->PlaySound(group, number, channel, loops, volume);
    }
    if (played < 0) return 1;
    int pan = 0;
    if (PanValue(p, *self, true, pan)) GetMixer().SetPanning(played, static_cast<uint8_t>(pan), static_cast<uint8_t>(255 - pan));
    return 1;
}

// CHANNEL -1 (also when absent) stops every channel of the character's group.
int SctrlStopSnd(ScriptContext& context) {
    if (Character* self = context.GetSelf()) self->StopSound(ControllerParams(context).Int(scPARAM_CHANNEL, 0, -1));
    return 1;
}

int SctrlSndPan(ScriptContext& context) {
    Character* self = context.GetSelf();
    const ControllerParams p(context);
    if (!self || !p.Has(scPARAM_CHANNEL)) return 1;
    const int32_t channel = p.Int(scPARAM_CHANNEL, 0, 0);
    int pan = 0;
    if (channel < 0 || !PanValue(p, *self, false, pan)) return 1;
    self->SetSoundPan(channel, pan, 255 - pan);
    return 1;
}

// VALUE's text names the music file (an int "5" opens the file "5"). The volume lasts
// until the match sets the music volume again in its tick.
int SctrlPlayMusic(ScriptContext& context) {
    const ControllerParams p(context);
    const int32_t volume = std::clamp(p.Int(scPARAM_VOLUME, 0, 0), -128, 127);
    const int loops = p.Flag(scPARAM_LOOP, 0, false) ? -1 : 0;
    const int fade = FadeMs(p);
    const Value* value = p.Element(scPARAM_VALUE, 0);
    if (!value) return 1;
    Value text = *value;
    const std::string name(text.ToText());
    PlayMusic(name, loops, fade);
    SetMusicVolume(static_cast<float>(volume + 128) / 255.0f);
    return 1;
}

int SctrlStopMusic(ScriptContext& context) {
    StopMusic(FadeMs(ControllerParams(context)));
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_PLAYSND, SctrlPlaySnd},      // VALUE (group, source, number); 0 without it
    {scCTRL_STOPSND, SctrlStopSnd},      // CHANNEL (-1: all of the character's)
    {scCTRL_SNDPAN, SctrlSndPan},        // CHANNEL, PAN or ABSPAN
    {scCTRL_PLAYMUSIC, SctrlPlayMusic},  // VALUE (file), VOLUME, LOOP, FADETIME
    {scCTRL_STOPMUSIC, SctrlStopMusic},  // FADETIME
};

}  // namespace

void RegisterSoundControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
