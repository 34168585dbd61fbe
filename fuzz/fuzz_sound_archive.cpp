// fuzz_sound_archive.cpp -- the sound archive reader and the WAV rate conversion on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sound/WavConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> converted;
    ConvertWaveRate(data, size, converted);
    // The same bytes as a whole archive (sounds inside it go through the conversion too).
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw) {
        SoundArchive archive;
        archive.Read(rw);
        SDL_RWclose(rw);
    }
    return 0;
}
