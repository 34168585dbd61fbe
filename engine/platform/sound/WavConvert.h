// WavConvert.h -- brings WAV images to a sample rate the mixer converts cleanly.
//
// The mixer only converts rates by powers of two, so PCM sounds at any rate other than
// 11025, 22050 or 44100 Hz are resampled (linear interpolation, single-precision) to the
// next of those rates at or above theirs. Headers the engine cannot play safely (no
// channels, more than two, a rate of 0, a chunk that runs past the image) are refused,
// and so is a conversion whose image would pass the size limit it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class WaveConversion {
    kUnchanged,  // play the image as it is (not a RIFF/WAVE image, or nothing to convert)
    kConverted,  // `out` holds the new image
    kRefused,    // the header is unusable: the sound cannot be loaded
};

// The largest WAV image a conversion may produce (bytes).
constexpr uint64_t kMaxConvertedWaveBytes = 256ull * 1024 * 1024;

// Inspects a WAV image and, when its rate needs it, writes a resampled image into `out`.
// A resampled image larger than `maxBytes` (at most kMaxConvertedWaveBytes) is refused.
WaveConversion ConvertWaveRate(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                               uint64_t maxBytes = kMaxConvertedWaveBytes);

// Resamples interleaved PCM frames (8-bit unsigned or 16-bit signed, 1 or 2 channels) to
// `targetRate` and writes a complete 44-byte-header WAV image into `out`. Returns false
// (and leaves `out` empty) when the arguments are out of those bounds or the result would
// be larger than `maxBytes` or kMaxConvertedWaveBytes.
bool ResampleWave(const uint8_t* samples, size_t dataLength, int channels, int rate, int bits,
                  int targetRate, std::vector<uint8_t>& out,
                  uint64_t maxBytes = kMaxConvertedWaveBytes);
