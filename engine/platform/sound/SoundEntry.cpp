// SoundEntry.cpp -- playing one sound on a channel of its owner's group.
#include "engine/platform/sound/SoundEntry.h"

#include <utility>

#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/SoundPlayer.h"

SoundEntry::SoundEntry(uint32_t dataLength, uint32_t group, uint32_t number, Mix_Chunk* chunk)
    : dataLength(dataLength), group(group), number(number), chunk(chunk) {}

SoundEntry::~SoundEntry() {
    if (chunk) GetMixer().FreeChunk(chunk);
}

SoundEntry::SoundEntry(SoundEntry&& other) noexcept
    : dataLength(other.dataLength), group(other.group), number(other.number),
      chunk(std::exchange(other.chunk, nullptr)) {}

SoundEntry& SoundEntry::operator=(SoundEntry&& other) noexcept {
    if (this != &other) {
        if (chunk) GetMixer().FreeChunk(chunk);
        dataLength = other.dataLength;
        group = other.group;
        number = other.number;
        chunk = std::exchange(other.chunk, nullptr);
    }
    return *this;
}

int ChannelVolumeFor(float volume, float wavVolume) {
    float v = volume / 100.0f + wavVolume;
    if (!(v > 0.0f)) v = 0.0f;  // NaN reads as silence
    if (v > 1.0f) v = 1.0f;
    return static_cast<int>(v * 128.0f);
}

namespace {

// The mixer channel a sound plays on, or -1 when none may be used.
int ChooseChannel(int owner, int channel) {
    if (owner < 0 || owner >= kSoundGroupCount) return -1;
    if (channel >= 0) return MixerChannelFor(owner, channel);
    const int available = GetMixer().GroupAvailable(0);
    return available >= 0 ? available : GetMixer().GroupOldest(0);
}

}  // namespace

int SoundEntry::Play(int owner, int channel, int loops, float volume) const {
    if (!chunk) return -1;
    const int mixerChannel = ChooseChannel(owner, channel);
    if (mixerChannel < 0) return -1;
    // The volume goes first so the sound's first buffer already mixes at it.
    GetMixer().Volume(mixerChannel, ChannelVolumeFor(volume, GetEngineSettings().wavVolume));
    const int played = GetMixer().PlayChannelTimed(mixerChannel, chunk, loops, -1);
    if (played < 0) return played;
    return mixerChannel;
}
