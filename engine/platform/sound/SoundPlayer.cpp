// SoundPlayer.cpp -- channel group calls.
#include "engine/platform/sound/SoundPlayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/sound/MixerSeam.h"

// Turns an owner and a channel within its group into one mixer channel number, and passes halt,
// pan and query calls on to the mixer. Ranges are checked before a number is used, so owner 2 with
// channel 3 gives 2 * 16 + 3 = 35, while channel 16 gives -1 and not the first channel of group 3.
int MixerChannelFor(int owner, int channel) {
    if (owner < 0 || owner >= kSoundGroupCount) return -1;
    if (channel < 0 || channel >= kChannelsPerGroup) return -1;
    return owner * kChannelsPerGroup + channel;
}

void StopSound(int owner, int channel) {
    if (owner < 0 || owner >= kSoundGroupCount) return;
    if (channel < 0) {
        GetMixer().HaltGroup(owner);
        return;
    }
    const int mixerChannel = MixerChannelFor(owner, channel);
    if (mixerChannel >= 0) GetMixer().HaltChannel(mixerChannel);
}

void StopAllSounds() {
    for (int group = 0; group < kSoundGroupCount; ++group) GetMixer().HaltGroup(group);
}

bool IsSoundPlaying(int owner, int channel) {
    const int mixerChannel = MixerChannelFor(owner, channel);
    return mixerChannel >= 0 && GetMixer().Playing(mixerChannel) != 0;
}

void SetSoundPanning(int owner, int channel, int left, int right) {
    const int mixerChannel = MixerChannelFor(owner, channel);
    if (mixerChannel < 0) return;
    // Clamping comes before the narrowing cast, since 256 would otherwise wrap to 0 and silence
    // that side.
    GetMixer().SetPanning(mixerChannel, static_cast<uint8_t>(std::clamp(left, 0, 255)),
                          static_cast<uint8_t>(std::clamp(right, 0, 255)));
}
