// WavWriter.cpp -- WAV images.
#include "content/formats/WavWriter.h"

#include <cmath>

// Assembles RIFF/WAVE images from small byte-string helpers. Le16 and Le32 give little-endian
// numbers, RiffChunk puts an id and a size before its contents, and WriteWav joins the chunks.
// Sine16 makes samples and passes them through Pcm16, whose result can serve as WriteWav's data.
std::string Le16(uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

std::string RiffChunk(const std::string& id, const std::string& contents) {
    return id + Le32(static_cast<uint32_t>(contents.size())) + contents;
}

std::string WriteWav(const WavSpec& spec, const std::string& samples) {
    // Bits are rounded up to whole bytes: 16-bit stereo gives 4 bytes a frame, so 22050 Hz stores
    // 88200 bytes a second.
    const uint32_t frameBytes = static_cast<uint32_t>((spec.bits + 7) / 8) * spec.channels;
    std::string fmt = Le16(spec.formatTag) + Le16(spec.channels) + Le32(spec.rate) +
                      Le32(spec.rate * frameBytes) + Le16(frameBytes) + Le16(spec.bits);
    fmt.resize(spec.fmtSize, '\0');
    const uint32_t dataSize = spec.dataSizeOverride >= 0 ? static_cast<uint32_t>(spec.dataSizeOverride)
                                                         : static_cast<uint32_t>(samples.size());
    std::string body = "WAVE" + RiffChunk("fmt ", fmt) + spec.chunkBeforeData + "data" + Le32(dataSize) + samples;
    // Counts the bytes really present from "WAVE" on, so dataSizeOverride does not change it.
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string out;
    for (int16_t s : samples) out += Le16(static_cast<uint16_t>(s));
    return out;
}

std::string Sine16(uint32_t rate, int channels, int frames, double frequency, int amplitude) {
    std::vector<int16_t> samples;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < frames; ++i) {
        // The amplitude must stay within 32767, or the peaks do not fit the cast.
        const auto s = static_cast<int16_t>(amplitude * std::sin(2 * pi * frequency * i / rate));
        for (int c = 0; c < channels; ++c) samples.push_back(s);
    }
    return Pcm16(samples);
}
