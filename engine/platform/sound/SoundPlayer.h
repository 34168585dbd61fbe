// SoundPlayer.h -- the mixer's channel groups and the calls that stop, pan and query them.
//
// The mixer has 80 channels: 0..15 form group 0 (system and screen sounds), 16..79 groups
// 1..4 of 16 channels (side + 1 of a character). An owner is a group number; a channel is
// 0..15 inside its owner's group. Owners outside 0..4 and channels outside what each call
// accepts are refused, so no call reaches another group's channels or the whole mix.
#pragma once

constexpr int kMixerChannelCount = 80;
constexpr int kChannelsPerGroup = 16;
constexpr int kSoundGroupCount = 5;

// The mixer channel of `channel` (0..15) in group `owner` (0..4), or -1 when either is
// out of range.
int MixerChannelFor(int owner, int channel);

// Channel below 0 halts the whole group `owner`; 0..15 halts that channel; others nothing.
void StopSound(int owner, int channel);

// Halts every channel of groups 0 to 4.
void StopAllSounds();

// Whether channel 0..15 of group `owner` is playing; false for any other channel.
bool IsSoundPlaying(int owner, int channel);

// Pans channel 0..15 of group `owner` (255 is full volume on a side); others nothing.
void SetSoundPanning(int owner, int channel, int left, int right);
