// CharacterSounds.h -- the synthesized sounds of a fighter and the music loop.
//
// Sound numbers (group, number) every generated fighter has:
//   0,0 light swing   0,1 heavy swing   1,0 light hit   1,1 medium hit   1,2 heavy hit
//   2,0 blocked hit   3,0 jump          3,1 landing     4,0 projectile   4,1 summoned bird
//   5,0 super charge  6,0 attack shout  6,1 knock-out cry  6,2 victory call  6,3 hurt
//   8,0 body hits the floor              9,0 grab
#pragma once

#include <string>

// The sound archive of a fighter whose voice sits `voicePitch` times a middle voice.
std::string BuildCharacterSounds(float voicePitch);

// A WAV image of the fight music: a few bars that loop seamlessly.
std::string BuildMusicLoop();
