// Music.h -- the one music stream: load, play, loop, fade and stop.
//
// At most one music is loaded at a time. Changing music blocks the program's thread for
// the waits the mixer needs (about half a second to one and a half). The music volume
// follows the global music volume (midiVolume) from the moment the music starts.
#pragma once

#include <string>

// Replaces the current music with the file at `path` (an internal path, opened from the
// file system) and plays it `loops` times (-1 for ever), fading in over `fadeInMs` when
// above 0. A file that cannot be loaded, or a WAV file the mixer cannot read safely
// (MixerWaveCheck.h), leaves no music playing.
void PlayMusic(const std::string& path, int loops, int fadeInMs);

// Without music nothing. `fadeOutMs` below 1 stops and frees the music at once; otherwise
// the music fades out over that time and is freed by UpdateMusic once the fade has ended.
void StopMusic(int fadeOutMs);

// While music is loaded and playing: music volume := midiVolume * scale (clamped to the
// mixer's 0..128).
void SetMusicVolume(float scale);

// True while music is playing or fading; frees a music whose fade-out has ended.
bool UpdateMusic();

// True when a music is loaded.
bool IsMusicLoaded();

// Halts and frees any music and clears the fade-out mark (for tests and shut-down).
void ResetMusic();
