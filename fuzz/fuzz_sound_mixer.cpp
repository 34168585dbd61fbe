// fuzz_sound_mixer.cpp -- a sound archive of arbitrary bytes read with the mixer open on
// SDL's dummy audio driver, so every WAV image (converted or not) reaches the mixer's own
// WAV reader; each sound that decodes is then played once and stopped.
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sound/SoundPlayer.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!OpenDummyMixer() || size > 0x7FFFFFFF) return 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return 0;
    {
        SoundArchive archive;
        archive.Read(rw);
        int n = 0;
        for (const SoundEntry& entry : archive.Entries()) {
            // Owners 0..4 in turn, channels -1..15 in turn.
            if (entry.chunk) entry.Play(n % kSoundGroupCount, n % (kChannelsPerGroup + 1) - 1, 0, 0.0f);
            ++n;
        }
        StopAllSounds();  // before the chunks are freed
    }
    SDL_RWclose(rw);
    return 0;
}
