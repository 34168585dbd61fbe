// RecordingMixer.cpp -- the recording test mixer.
#include "tests/support/RecordingMixer.h"

#include <algorithm>

// Stands in for the sound library: calls leave their traces in public containers and counters that
// tests read. Time does not pass here, so a channel counts as playing from PlayChannelTimed until
// a halt or the test removes it. A group is the block of sixteen channels starting at tag times
// 16, a layout that the group methods share.
Mix_Chunk* RecordingMixer::LoadWav(const uint8_t* data, size_t size) {
    std::string wav(reinterpret_cast<const char*>(data), size);
    loadedWavs.push_back(wav);
    if (refuseWav) return nullptr;
    auto* chunk = new Mix_Chunk{};
    chunkWavs[chunk] = wav;
    ++liveChunks;
    return chunk;
}

void RecordingMixer::FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    chunkWavs.erase(chunk);
    delete chunk;
    --liveChunks;
}

int RecordingMixer::PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int) {
    if (channel < 0 || !chunk) return -1;
    // The wav image is copied, so the record outlives FreeChunk. A channel without a set volume is
    // recorded at 128, and the count check avoids adding it to volumes.
    plays.push_back({channel, loops, volumes.count(channel) ? volumes[channel] : 128,
                     chunkWavs[chunk]});
    playing.insert(channel);
    return channel;
}

int RecordingMixer::GroupAvailable(int tag) {
    // Tag 2 covers channels 32 to 47.
    for (int c = tag * 16; c < tag * 16 + 16; ++c) {
        if (!playing.count(c)) return c;
    }
    return -1;
}

int RecordingMixer::GroupOldest(int tag) {
    // plays is in start order: after starts on 33 and then 32, tag 2 gives 33, or 32 once 33 is
    // halted.
    for (const PlayCall& call : plays) {
        if (call.channel / 16 == tag && playing.count(call.channel)) return call.channel;
    }
    return -1;
}

int RecordingMixer::Volume(int channel, int volume) {
    volumes[channel] = volume;
    return volume;
}

int RecordingMixer::HaltGroup(int tag) {
    haltedGroups.push_back(tag);
    for (int c = tag * 16; c < tag * 16 + 16; ++c) playing.erase(c);
    return 0;
}

int RecordingMixer::HaltChannel(int channel) {
    haltedChannels.push_back(channel);
    playing.erase(channel);
    return 0;
}

int RecordingMixer::Playing(int channel) {
    playingQueries.push_back(channel);
    return playing.count(channel) ? 1 : 0;
}

int RecordingMixer::SetPanning(int channel, uint8_t left, uint8_t right) {
    pans[channel] = {left, right};
    return 1;
}

Mix_Music* RecordingMixer::LoadMusic(const std::string& osPath) {
    musicPaths.push_back(osPath);
    ++liveMusic;
    // A one-byte allocation serves as a distinct non-null handle; FreeMusic must delete it as the
    // same char type.
    return reinterpret_cast<Mix_Music*>(new char);
}

void RecordingMixer::FreeMusic(Mix_Music* music) {
    if (!music) return;
    delete reinterpret_cast<char*>(music);
    --liveMusic;
}

int RecordingMixer::PlayMusic(Mix_Music*, int loops) {
    musicCalls.push_back("play " + std::to_string(loops));
    musicPlaying = true;
    return 0;
}

int RecordingMixer::FadeInMusic(Mix_Music*, int loops, int ms) {
    musicCalls.push_back("fadein " + std::to_string(loops) + " " + std::to_string(ms));
    musicPlaying = true;
    musicFading = true;
    return 0;
}

int RecordingMixer::FadeOutMusic(int ms) {
    musicCalls.push_back("fadeout " + std::to_string(ms));
    // musicPlaying is left alone, and the fade lasts until HaltMusic or the test clears it.
    musicFading = true;
    return 1;
}

int RecordingMixer::HaltMusic() {
    musicCalls.push_back("halt");
    musicPlaying = false;
    musicFading = false;
    return 0;
}

bool RecordingMixer::PlayingMusic() { return musicPlaying; }

bool RecordingMixer::FadingMusic() { return musicFading; }

int RecordingMixer::VolumeMusic(int volume) {
    // A negative volume only queries; 200 is stored as 128.
    if (volume >= 0) musicVolume = std::min(volume, 128);
    return musicVolume;
}

void RecordingMixer::Delay(uint32_t ms) { delayedMs += ms; }
