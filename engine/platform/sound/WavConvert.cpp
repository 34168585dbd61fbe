// WavConvert.cpp -- WAV header walk and linear resampling.
#include "engine/platform/sound/WavConvert.h"

#include "compat/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace {

// Walks the chunks of a WAV image in memory, decides whether its sample rate suits the mixer, and
// if not builds a new image at 11025, 22050 or 44100 Hz. ConvertWaveRate checks the header and
// passes on just 8-bit or 16-bit PCM of one or two channels; ResampleWave then bounds the output
// size, reserves the memory and appends a header and interpolated samples. The header and sample
// writers append little-endian bytes, so the order of their calls is the layout of the image.
// Nothing is kept between calls, and a refusal leaves `out` empty.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// One chunk of a RIFF image: where its contents start and how long they claim to be.
struct WaveChunk {
    size_t contents = 0;
    uint32_t size = 0;
    bool fits = false;  // the claimed contents lie inside the image
};

// Finds the first chunk named `id` at or after `pos` (walking while more than 8 bytes
// remain). Returns false when there is none.
bool FindChunk(const uint8_t* data, size_t length, size_t pos, const char* id, WaveChunk& chunk) {
    // Testing pos first keeps the unsigned subtraction from wrapping. A bare 8-byte header at the
    // very end of the image is not visited, so an empty "data" chunk there counts as absent.
    while (pos < length && length - pos > 8) {
        uint32_t size = LoadU32LE(data + pos + 4);
        if (std::memcmp(data + pos, id, 4) == 0) {
            chunk.contents = pos + 8;
            chunk.size = size;
            // More than 8 bytes remained, so contents lies inside the image and the subtraction
            // cannot wrap; adding size to contents instead could overflow a 32-bit size_t.
            chunk.fits = size <= length - chunk.contents;
            return true;
        }
        // The sum is 64-bit so a size near 2^32 cannot wrap back to an earlier chunk and loop. No
        // pad byte is skipped after an odd size: a chunk at 12 with size 5 leads to 25.
        uint64_t next = static_cast<uint64_t>(pos) + 8 + size;
        if (next >= length) return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

// The fields of a "fmt " chunk that conversion reads.
struct WaveFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Rounds up to the next supported rate, but anything above 44100 comes down to it: 8000 gives
// 11025, 12000 gives 22050 and 48000 gives 44100.
int TargetRateFor(uint32_t rate) {
    if (rate <= 11025) return 11025;
    if (rate <= 22050) return 22050;
    return 44100;
}

bool RateNeedsNoConversion(uint32_t rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

// One output sample of channel `ch` at source position g (step * i).
int InterpolatedSample(const uint8_t* s, int64_t n, int channels, int bits, int ch, float g) {
    // g is not negative, so the cast is a floor. For g = 2.25, k is 2 and t is 0.25; frames of 100
    // and 200 there blend to 125.
    const int64_t k = static_cast<int64_t>(g);
    const float t = g - static_cast<float>(k);
    auto at = [&](int64_t frame) -> float {
        if (bits == 8) return static_cast<float>(s[frame * channels + ch]);
        const uint8_t* p = s + (frame * channels + ch) * 2;
        return static_cast<float>(static_cast<int16_t>(LoadU16LE(p)));
    };
    // The last frame has no successor to blend with, so it is used as it is and no read goes past
    // the samples.
    if (k < n - 1) return static_cast<int>((1.0f - t) * at(k) + t * at(k + 1));
    return static_cast<int>(at(k));
}

void PutSample(std::vector<uint8_t>& out, int bits, int value) {
    if (bits == 8) {
        out.push_back(static_cast<uint8_t>(value));
    } else {
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }
}

void PutWaveHeader(std::vector<uint8_t>& out, int channels, int rate, int bits, uint32_t dataBytes) {
    const uint32_t frameBytes = static_cast<uint32_t>((bits == 8 ? 1 : 2) * channels);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and size field, so the 44-byte header
    // contributes 36.
    PutU32(out, dataBytes + 36);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(channels));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, frameBytes * static_cast<uint32_t>(rate));
    PutU16(out, frameBytes);
    PutU16(out, static_cast<uint32_t>(bits));
    PutTag(out, "data");
    PutU32(out, dataBytes);
}

}  // namespace

bool ResampleWave(const uint8_t* samples, size_t dataLength, int channels, int rate, int bits,
                  int targetRate, std::vector<uint8_t>& out, uint64_t maxBytes) {
    out.clear();
    if (!samples || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
    if (rate <= 0 || targetRate <= 0) return false;
    const int frameBytes = (bits == 8 ? 1 : 2) * channels;
    // Bytes that do not fill a whole frame are dropped: 7 bytes of 16-bit stereo make one frame.
    const int64_t n = static_cast<int64_t>(dataLength / static_cast<size_t>(frameBytes));
    const float framesOut = static_cast<float>(targetRate) / static_cast<float>(rate) * static_cast<float>(n);
    const uint64_t most = std::min(maxBytes, kMaxConvertedWaveBytes);
    if (most < 44) return false;
    // The frames that fit, exact in double; the frame count is framesOut truncated.
    const double fit = static_cast<double>((most - 44) / static_cast<uint64_t>(frameBytes));
    // The extra 1.0 allows for the truncation below: with room for 10 frames, 10.7 passes and
    // becomes 10, while 11.0 is refused. Testing before the casts keeps the frame and byte counts
    // within their integer types.
    if (!(static_cast<double>(framesOut) < fit + 1.0)) return false;
    const int64_t m = static_cast<int64_t>(framesOut);
    const uint32_t dataBytes = static_cast<uint32_t>(m * frameBytes);
    out.reserve(44 + static_cast<size_t>(dataBytes));
    PutWaveHeader(out, channels, targetRate, bits, dataBytes);
    const float step = static_cast<float>(rate) / static_cast<float>(targetRate);
    const int silence = bits == 8 ? 128 : 0;
    for (int64_t i = 0; i < m; ++i) {
        // The position is computed from i each time and not summed, so rounding errors do not
        // build up over a long sound.
        const float g = step * static_cast<float>(i);
        // Single-precision rounding can put the last positions at or beyond n; those frames get
        // silence, which is 128 for unsigned 8-bit samples, because InterpolatedSample does not
        // check k against n itself.
        const bool past = !(g < static_cast<float>(n));
        for (int ch = 0; ch < channels; ++ch) {
            PutSample(out, bits, past ? silence : InterpolatedSample(samples, n, channels, bits, ch, g));
        }
    }
    return true;
}

WaveConversion ConvertWaveRate(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                               uint64_t maxBytes) {
    out.clear();
    if (!data || length <= 12) return WaveConversion::kUnchanged;
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return WaveConversion::kUnchanged;
    }
    WaveChunk fmt;
    if (!FindChunk(data, length, 12, "fmt ", fmt)) return WaveConversion::kUnchanged;
    // Sixteen bytes cover the last field read below, the two bytes at offset 14.
    if (!fmt.fits || fmt.size < 16) return WaveConversion::kRefused;
    const uint8_t* f = data + fmt.contents;
    const WaveFormat format{LoadU16LE(f), LoadU16LE(f + 2), LoadU32LE(f + 4), LoadU16LE(f + 14)};
    if (format.channels == 0 || format.channels > 2 || format.rate == 0) return WaveConversion::kRefused;
    WaveChunk samples;
    // The search starts after "fmt ", so a "data" chunk placed before it is not found. The fit
    // check above guarantees that this start is within the image.
    const bool hasData = FindChunk(data, length, fmt.contents + fmt.size, "data", samples);
    if (hasData && !samples.fits) return WaveConversion::kRefused;
    // The refusals above come first, so a 44100 Hz image with a cut-off "data" chunk is refused
    // even though its rate needs no conversion.
    if (RateNeedsNoConversion(format.rate) || format.tag != 1 || !hasData) return WaveConversion::kUnchanged;
    if (format.bits != 8 && format.bits != 16) return WaveConversion::kUnchanged;
    // ResampleWave takes the rate as an int, so a larger value would turn negative in the cast.
    if (format.rate > 0x7FFFFFFF) return WaveConversion::kRefused;
    if (!ResampleWave(data + samples.contents, samples.size, format.channels, static_cast<int>(format.rate),
                      format.bits, TargetRateFor(format.rate), out, maxBytes)) {
        return WaveConversion::kRefused;
    }
    return WaveConversion::kConverted;
}
