// Music.cpp -- the global music stream.
#include "engine/platform/sound/Music.h"

#include "compat/OsFile.h"
#include "compat/OsPath.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/MixerWaveCheck.h"

namespace {

// Owned here: set by a successful load in PlayMusic and nulled wherever the music is freed. The
// other functions take null as "nothing to do".
Mix_Music* currentMusic = nullptr;
bool musicFadingOut = false;  // a fade-out was started by StopMusic

// The mixer needs these pauses around music changes.
constexpr uint32_t kMusicChangeWaitMs = 500;
constexpr uint32_t kStartPollMs = 100;
// Ten polls of 100 ms: PlayMusic waits at most about a second for the start.
constexpr int kStartPolls = 10;
constexpr uint32_t kStartSettleMs = 32;

// Blocks for two waits, 1000 ms in all. It leaves musicFadingOut alone, so callers clear that
// themselves.
void HaltAndFreeMusic() {
    MixerSeam& mixer = GetMixer();
    mixer.HaltMusic();
    mixer.Delay(kMusicChangeWaitMs);
    mixer.FreeMusic(currentMusic);
    currentMusic = nullptr;
    mixer.Delay(kMusicChangeWaitMs);
}

// Music volume 0..128 for a factor; NaN and negatives read as 0.
int MusicVolumeFor(float factor) {
    const float v = factor * 128.0f;
    // Written as a negation because every comparison with NaN is false. Both range tests precede
    // the cast, which is undefined for values an int cannot hold. A factor of 0.5 gives 64.
    if (!(v > 0.0f)) return 0;
    if (v >= 128.0f) return 128;
    return static_cast<int>(v);
}

}  // namespace

void PlayMusic(const std::string& path, int loops, int fadeInMs) {
    MixerSeam& mixer = GetMixer();
    musicFadingOut = false;
    // The old music goes before the new path is looked at, so a bad path still ends in silence.
    if (currentMusic) HaltAndFreeMusic();
    if (!IsRegularFile(path) || !MixerCanReadMusicFile(path)) return;
    currentMusic = mixer.LoadMusic(OsPath(path));
    if (!currentMusic) return;
    mixer.Delay(kMusicChangeWaitMs);
    // The music volume is global in the mixer: set it for every music, not only a match's.
    mixer.VolumeMusic(MusicVolumeFor(GetEngineSettings().midiVolume));
    if (fadeInMs > 0) {
        mixer.FadeInMusic(currentMusic, loops, fadeInMs);
    } else {
        mixer.PlayMusic(currentMusic, loops);
    }
    for (int i = 0; i < kStartPolls; ++i) {
        if (mixer.FadingMusic() || mixer.PlayingMusic()) break;
        mixer.Delay(kStartPollMs);
    }
    mixer.Delay(kStartSettleMs);
}

void StopMusic(int fadeOutMs) {
    if (!currentMusic) return;
    if (fadeOutMs < 1) {
        musicFadingOut = false;
        HaltAndFreeMusic();
        return;
    }
    // The fade runs on after this call returns, so the music must stay loaded; the mark tells
    // UpdateMusic to free it later.
    GetMixer().FadeOutMusic(fadeOutMs);
    musicFadingOut = true;
}

void SetMusicVolume(float scale) {
    if (!currentMusic || !GetMixer().PlayingMusic()) return;
    // Scales the setting, not the present volume, so repeated calls do not add up: midiVolume 0.5
    // with scale 0.5 gives 32 each time.
    GetMixer().VolumeMusic(MusicVolumeFor(GetEngineSettings().midiVolume * scale));
}

bool UpdateMusic() {
    if (!currentMusic) return false;
    MixerSeam& mixer = GetMixer();
    if (mixer.FadingMusic()) return true;
    // Without the mark, a track that has played out gives false but stays loaded until it is
    // replaced, stopped or reset.
    if (!musicFadingOut) return mixer.PlayingMusic();
    // Freed without HaltAndFreeMusic's waits, so this update does not block.
    mixer.HaltMusic();
    mixer.FreeMusic(currentMusic);
    currentMusic = nullptr;
    musicFadingOut = false;
    return false;
}

bool IsMusicLoaded() { return currentMusic != nullptr; }

void ResetMusic() {
    if (currentMusic) {
        GetMixer().HaltMusic();
        GetMixer().FreeMusic(currentMusic);
    }
    currentMusic = nullptr;
    musicFadingOut = false;
}
