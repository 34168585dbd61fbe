// MixerWaveCheck.h -- the WAV images and WAV music files the mixer may be given.
//
// The mixer's WAV readers take "fact" and "LIST" chunks whole until "fmt ". The sound
// reader then takes every chunk whole up to and including "data"; the music reader
// skips chunks, without pad bytes, up to the first "data" and streams it. Each takes a
// chunk by allocating the size the file states, so a size beyond the file allocates
// gigabytes; in the music reader a walk that misses "data" never ends, and any other
// chunk before "fmt " or a size past 2^31 - 1 frees twice. The audio converter they then
// build holds a fixed number of steps, which rates far from the mixer's and large
// channel counts overrun, and its ADPCM decoders divide by, index with and (on failing)
// leak by header fields.
// Such data is refused here; data of other kinds goes to the mixer unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The sample rates of WAV data handed to the mixer (Hz).
constexpr unsigned kMinMixerWaveRate = 1000;
constexpr unsigned kMaxMixerWaveRate = 192000;

// False for a WAV image (data beginning with "RIFF" or "WAVE", which the sound reader
// takes as one) that the mixer's sound reader cannot read safely: a header other than
// "RIFF", size, "WAVE" or a "WAVE" right after the first four bytes, a chunk other than
// "fact" or "LIST" before "fmt ", a "fmt " chunk of less than 16 bytes, a chunk up to
// and including "data" that runs past the end of the image, no "data" chunk, or a format
// whose channel count is not 1, 2, 4 or 6 (those the converter takes), whose rate lies
// outside kMinMixerWaveRate..kMaxMixerWaveRate, or that is MS or IMA ADPCM other than
// the format defines it (4 bits a sample, one or two channels, blocks that hold the
// channels' headers, the samples such a block holds, the extra "fmt " fields with MS
// ADPCM's coefficients, and data of whole blocks whose headers name a standard MS ADPCM
// predictor or an IMA ADPCM step index up to 88).
// True for data of any other kind.
bool MixerCanReadSound(const uint8_t* data, size_t size);

// The same for a RIFF/WAVE music file at the internal path `path`, read as the music
// reader reads it: the "data" chunk may be cut short, but its size must not pass
// 2^31 - 1. True for every other readable file; false when the file cannot be opened.
bool MixerCanReadMusicFile(const std::string& path);
