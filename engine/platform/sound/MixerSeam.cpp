// MixerSeam.cpp -- the default mixer: straight calls into SDL_mixer.
#include "engine/platform/sound/MixerSeam.h"

#include "engine/platform/sound/MixerWaveCheck.h"

#include <SDL.h>

namespace {

// Holds no state, so one instance serves every caller. Apart from LoadWav and the two bool
// queries, results come back exactly as SDL_mixer gives them.
class SdlMixer final : public MixerSeam {
public:
    Mix_Chunk* LoadWav(const uint8_t* data, size_t size) override {
        // SDL_RWFromConstMem takes an int: 0x7FFFFFFF is the largest size the cast below keeps,
        // while 0x80000000 would turn negative. The wave check walks the image, so it comes after
        // the cheap tests.
        if (!data || size == 0 || size > 0x7FFFFFFF || !MixerCanReadSound(data, size)) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw) return nullptr;
        // The 1 makes SDL_mixer close `rw` itself, also when decoding fails; freeing it here as
        // well would be a double free.
        return Mix_LoadWAV_RW(rw, 1);
    }
    void FreeChunk(Mix_Chunk* chunk) override { Mix_FreeChunk(chunk); }
    int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) override {
        return Mix_PlayChannelTimed(channel, chunk, loops, ticks);
    }
    int GroupAvailable(int tag) override { return Mix_GroupAvailable(tag); }
    int GroupOldest(int tag) override { return Mix_GroupOldest(tag); }
    int Volume(int channel, int volume) override { return Mix_Volume(channel, volume); }
    int HaltGroup(int tag) override { return Mix_HaltGroup(tag); }
    int HaltChannel(int channel) override { return Mix_HaltChannel(channel); }
    int Playing(int channel) override { return Mix_Playing(channel); }
    int SetPanning(int channel, uint8_t left, uint8_t right) override {
        return Mix_SetPanning(channel, left, right);
    }
    Mix_Music* LoadMusic(const std::string& osPath) override { return Mix_LoadMUS(osPath.c_str()); }
    void FreeMusic(Mix_Music* music) override { Mix_FreeMusic(music); }
    int PlayMusic(Mix_Music* music, int loops) override { return Mix_PlayMusic(music, loops); }
    int FadeInMusic(Mix_Music* music, int loops, int ms) override {
        return Mix_FadeInMusic(music, loops, ms);
    }
    int FadeOutMusic(int ms) override { return Mix_FadeOutMusic(ms); }
    int HaltMusic() override { return Mix_HaltMusic(); }
    bool PlayingMusic() override { return Mix_PlayingMusic() != 0; }
    // Both fade directions give true, so a caller that must tell them apart keeps its own mark, as
    // Music.cpp does.
    bool FadingMusic() override { return Mix_FadingMusic() != MIX_NO_FADING; }
    int VolumeMusic(int volume) override { return Mix_VolumeMusic(volume); }
    void Delay(uint32_t ms) override { SDL_Delay(ms); }
};

// Never destroyed: sounds that the run's globals hold (the system definition, the select
// definition's characters) are freed by their destructors at process exit, which may run
// after this file's statics are gone.
SdlMixer& DefaultMixer() {
    // Only the pointer is static: the object is made on the first call and no destructor is
    // registered for it.
    static SdlMixer* const mixer = new SdlMixer();
    return *mixer;
}

MixerSeam* activeMixer = nullptr;  // null: the default

}  // namespace

// Looked up anew on each call; a reference kept across SetMixer still leads to the earlier mixer.
MixerSeam& GetMixer() { return activeMixer ? *activeMixer : DefaultMixer(); }

void SetMixer(MixerSeam* mixer) { activeMixer = mixer; }

void ResetMixer() { activeMixer = nullptr; }
