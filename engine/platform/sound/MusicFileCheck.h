// MusicFileCheck.h -- the music files the mixer may be given.
//
// The mixer reads a RIFF/WAVE music file by taking "fact" and "LIST" chunks whole until
// "fmt ", and then by skipping chunks, without pad bytes, up to the first "data" chunk.
// A size it takes that lies beyond the file allocates gigabytes, a walk that misses
// "data" never ends, and any other chunk before "fmt " or a size past 2^31 - 1 frees
// twice. The audio converter it then builds holds a fixed number of steps, which rates
// far from the mixer's and large channel counts overrun. Such files are refused here;
// files of other kinds go to the mixer unchanged.
#pragma once

#include <string>

// The sample rates of WAV music handed to the mixer (Hz).
constexpr unsigned kMinMusicWaveRate = 1000;
constexpr unsigned kMaxMusicWaveRate = 192000;

// False for a RIFF/WAVE file (at the internal path `path`) that the mixer cannot read
// safely: a chunk other than "fact" or "LIST" before the "fmt " chunk, a "fmt " chunk of
// less than 16 bytes, a chunk before "data" that runs past the end of the file, no
// "data" chunk or one whose size is above 2^31 - 1, or a format whose channel count is
// not 1, 2, 4 or 6 (those the converter takes) or whose rate lies outside
// kMinMusicWaveRate..kMaxMusicWaveRate. True for every other readable file; false when
// the file cannot be opened.
bool MixerCanReadMusicFile(const std::string& path);
