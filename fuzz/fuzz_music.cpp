// fuzz_music.cpp -- music loaded from a file of arbitrary bytes and played, faded and
// stopped through the engine's music calls, with the mixer open on SDL's dummy driver.
//
// Input: one control byte (bits 0-1 the loops -1..2, bit 2 a fade-in, bit 3 a fade-out,
// bit 4 a second start of the same file), then the file. The file always carries the
// RIFF and WAVE marks, so the mixer reads it with its own WAV music reader: the other
// music formats belong to outside decoder libraries, which this target does not test.
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/Music.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The SDL_mixer calls without the waits around music changes (seconds per input).
class UnpausedMixer final : public MixerSeam {
public:
    explicit UnpausedMixer(MixerSeam& sdl) : sdl_(sdl) {}
    Mix_Chunk* LoadWav(const uint8_t* data, size_t size) override { return sdl_.LoadWav(data, size); }
    void FreeChunk(Mix_Chunk* chunk) override { sdl_.FreeChunk(chunk); }
    int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) override {
        return sdl_.PlayChannelTimed(channel, chunk, loops, ticks);
    }
    int GroupAvailable(int tag) override { return sdl_.GroupAvailable(tag); }
    int GroupOldest(int tag) override { return sdl_.GroupOldest(tag); }
    int Volume(int channel, int volume) override { return sdl_.Volume(channel, volume); }
    int HaltGroup(int tag) override { return sdl_.HaltGroup(tag); }
    int HaltChannel(int channel) override { return sdl_.HaltChannel(channel); }
    int Playing(int channel) override { return sdl_.Playing(channel); }
    int SetPanning(int channel, uint8_t left, uint8_t right) override { return sdl_.SetPanning(channel, left, right); }
    Mix_Music* LoadMusic(const std::string& osPath) override { return sdl_.LoadMusic(osPath); }
    void FreeMusic(Mix_Music* music) override { sdl_.FreeMusic(music); }
    int PlayMusic(Mix_Music* music, int loops) override { return sdl_.PlayMusic(music, loops); }
    int FadeInMusic(Mix_Music* music, int loops, int ms) override { return sdl_.FadeInMusic(music, loops, ms); }
    int FadeOutMusic(int ms) override { return sdl_.FadeOutMusic(ms); }
    int HaltMusic() override { return sdl_.HaltMusic(); }
    bool PlayingMusic() override { return sdl_.PlayingMusic(); }
    bool FadingMusic() override { return sdl_.FadingMusic(); }
    int VolumeMusic(int volume) override { return sdl_.VolumeMusic(volume); }
    void Delay(uint32_t) override {}

private:
    MixerSeam& sdl_;
};

// The file: the input with the RIFF mark at 0 and the WAVE mark at 8.
std::vector<uint8_t> WaveFile(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    if (file.size() < 12) file.resize(12);
    std::memcpy(file.data(), "RIFF", 4);
    std::memcpy(file.data() + 8, "WAVE", 4);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !OpenDummyMixer()) return 0;
    static UnpausedMixer mixer(GetMixer());
    SetMixer(&mixer);
    const uint8_t control = data[0];
    const std::vector<uint8_t> file = WaveFile(data + 1, size - 1);
    const std::string path = WriteScratchFile("music.wav", file.data(), file.size());
    if (path.empty()) return 0;
    const int loops = (control & 3) - 1;
    // A fade-in shorter than one mixer buffer (about 93 ms) divides by zero in the mixer
    // when a fade-out starts at once; the engine's waits around music changes outlast it.
    PlayMusic(path, loops, (control & 4) ? 200 : 0);
    if (control & 0x10) PlayMusic(path, loops, 0);
    SetMusicVolume(0.5f);
    UpdateMusic();
    StopMusic((control & 8) ? 100 : 0);
    UpdateMusic();
    StopMusic(0);
    ResetMusic();
    RemoveScratchFile(path);
    return 0;
}
