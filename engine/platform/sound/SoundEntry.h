// SoundEntry.h -- one sound of a sound archive and how it is played.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>

class SoundEntry {
public:
    SoundEntry(uint32_t dataLength, uint32_t group, uint32_t number, Mix_Chunk* chunk);
    // Frees the chunk through the mixer seam.
    ~SoundEntry();
    SoundEntry(SoundEntry&& other) noexcept;
    SoundEntry& operator=(SoundEntry&& other) noexcept;
    SoundEntry(const SoundEntry&) = delete;
    SoundEntry& operator=(const SoundEntry&) = delete;

    // Plays the sound in group `owner`. `channel` below 0 takes the first free channel of
    // group 0 (or its oldest playing one); 0..15 is that channel of the owner's group.
    // `loops` -1 repeats for ever. `volume` is an offset in percent on the global sound
    // volume. Returns the mixer channel, or a negative value when there is no chunk, the
    // channel or owner is out of range, or the mixer refuses.
    int Play(int owner, int channel, int loops, float volume) const;

    uint32_t dataLength;  // bytes of the WAV image in the file
    uint32_t group;
    uint32_t number;
    Mix_Chunk* chunk;  // owned; null when the data could not be read or decoded
};

// The mixer channel volume (0..128) for a volume offset in percent: the offset / 100 plus
// the global sound volume, clamped to 0..1.
int ChannelVolumeFor(float volume, float wavVolume);
