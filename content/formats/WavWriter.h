// WavWriter.h -- writes RIFF/WAVE images, for the bundled content and for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSpec {
    uint16_t formatTag = 1;  // 1 is PCM
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Optional changes that make broken images.
    int64_t dataSizeOverride = -1;  // the "data" size field, when not -1
    uint32_t fmtSize = 16;          // the "fmt " size field (contents are cut or padded to it)
    std::string chunkBeforeData;    // a whole extra chunk placed between "fmt " and "data"
};

// A WAV image with the 16-byte "fmt " chunk of `spec` and `samples` as its data.
std::string WriteWav(const WavSpec& spec, const std::string& samples);

// Little-endian bytes of signed 16-bit samples.
std::string Pcm16(const std::vector<int16_t>& samples);

// `frames` frames of a sine wave (all channels alike) at `frequency` Hz.
std::string Sine16(uint32_t rate, int channels, int frames, double frequency, int amplitude);

// A whole RIFF chunk: id, little-endian size of `contents`, contents (no pad byte).
std::string RiffChunk(const std::string& id, const std::string& contents);

// Little-endian bytes of an integer.
std::string Le16(uint32_t v);
std::string Le32(uint32_t v);
