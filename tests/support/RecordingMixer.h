// RecordingMixer.h -- a mixer for tests: records every call, plays nothing.
//
// Install it with SetMixer(&mixer) before loading sounds and free the archives before it
// goes out of scope (ScopedMixer does the install and the reset).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/sound/MixerSeam.h"

class RecordingMixer : public MixerSeam {
public:
    struct PlayCall {
        int channel;
        int loops;
        int volume;  // the channel volume when the sound started
        std::string wav;  // the image its chunk was made from
    };

    Mix_Chunk* LoadWav(const uint8_t* data, size_t size) override;
    void FreeChunk(Mix_Chunk* chunk) override;
    int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) override;
    int GroupAvailable(int tag) override;
    int GroupOldest(int tag) override;
    int Volume(int channel, int volume) override;
    int HaltGroup(int tag) override;
    int HaltChannel(int channel) override;
    int Playing(int channel) override;
    int SetPanning(int channel, uint8_t left, uint8_t right) override;
    Mix_Music* LoadMusic(const std::string& osPath) override;
    void FreeMusic(Mix_Music* music) override;
    int PlayMusic(Mix_Music* music, int loops) override;
    int FadeInMusic(Mix_Music* music, int loops, int ms) override;
    int FadeOutMusic(int ms) override;
    int HaltMusic() override;
    bool PlayingMusic() override;
    bool FadingMusic() override;
    int VolumeMusic(int volume) override;
    void Delay(uint32_t ms) override;

    // Sounds.
    bool refuseWav = false;               // LoadWav fails
    std::vector<std::string> loadedWavs;  // images passed to LoadWav
    std::vector<PlayCall> plays;
    std::map<int, int> volumes;            // channel to volume
    std::map<int, std::pair<int, int>> pans;  // channel to (left, right)
    std::set<int> playing;                 // channels started and not halted
    std::vector<int> haltedGroups;
    std::vector<int> haltedChannels;
    std::vector<int> playingQueries;
    int liveChunks = 0;
    std::map<Mix_Chunk*, std::string> chunkWavs;  // live chunks and their images

    // Music.
    std::vector<std::string> musicPaths;  // operating-system paths passed to LoadMusic
    std::vector<std::string> musicCalls;  // "play 1", "fadein -1 300", "fadeout 1000", "halt"
    int musicVolume = -1;
    bool musicPlaying = false;
    bool musicFading = false;
    int liveMusic = 0;
    uint32_t delayedMs = 0;
};

// Installs a mixer for one scope.
class ScopedMixer {
public:
    explicit ScopedMixer(MixerSeam& mixer) { SetMixer(&mixer); }
    ~ScopedMixer() { ResetMixer(); }
    ScopedMixer(const ScopedMixer&) = delete;
    ScopedMixer& operator=(const ScopedMixer&) = delete;
};
