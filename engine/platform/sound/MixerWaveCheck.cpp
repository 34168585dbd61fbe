// MixerWaveCheck.cpp -- walking a WAV image's chunks as the mixer's readers will.
#include "engine/platform/sound/MixerWaveCheck.h"

#include "compat/ByteReader.h"
#include "compat/OsFile.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr uint64_t kRiffHeaderBytes = 12;       // "RIFF", size, "WAVE"
constexpr uint64_t kShortRiffHeaderBytes = 8;   // "RIFF" (or "WAVE"), "WAVE"
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kFormatBytes = 16;
constexpr uint64_t kMaxSignedLength = 0x7FFFFFFF;

// Reads `n` bytes at `offset`; false when they are not all there.
using BytesAt = std::function<bool(uint64_t offset, uint8_t* out, size_t n)>;

enum class Reader { kSound, kMusic };

// What the walk keeps of the "fmt " chunk.
struct WaveFormat {
    uint16_t tag = 0;
    uint32_t channels = 0;
    uint32_t blockAlign = 0;
};

bool IsChunk(const uint8_t* header, const char* id) { return std::memcmp(header, id, 4) == 0; }

// The format codes the mixer decodes besides PCM, and what their "fmt " chunk holds
// after the 16 common bytes: the extra size, the samples per block and, for MS ADPCM, the
// count of coefficient pairs and 4 bytes per pair.
constexpr uint16_t kFormatMsAdpcm = 2;
constexpr uint16_t kFormatImaAdpcm = 0x11;
constexpr uint64_t kImaFormatBytes = 20;
constexpr uint64_t kMsFormatBytes = 22;
constexpr uint16_t kMsStandardCoefficients = 7;
constexpr uint8_t kImaLastStepIndex = 88;

bool IsAdpcm(uint16_t tag) { return tag == kFormatMsAdpcm || tag == kFormatImaAdpcm; }

// The ADPCM formats as they are defined: 4 bits a sample, one or two channels, blocks
// that hold each channel's header (7 bytes in MS ADPCM, 4 in IMA ADPCM, whose data then
// comes in 4-byte groups per channel), the samples per block that such a block holds,
// and a "fmt " chunk that holds the fields above.
bool AdpcmFormatIsWellFormed(const BytesAt& bytesAt, uint64_t contents, uint64_t length, const uint8_t* format) {
    const uint16_t tag = LoadU16LE(format);
    const uint32_t channels = LoadU16LE(format + 2);
    const uint32_t blockAlign = LoadU16LE(format + 12);
    if (LoadU16LE(format + 14) != 4 || channels < 1 || channels > 2) return false;
    const bool ima = tag == kFormatImaAdpcm;
    uint8_t extra[6];
    if (length < (ima ? kImaFormatBytes : kMsFormatBytes) || !bytesAt(contents + kFormatBytes, extra, ima ? 4 : 6))
        return false;
    const uint32_t samplesPerBlock = LoadU16LE(extra + 2);
    if (ima) {
        return blockAlign >= 4 * channels && blockAlign % (4 * channels) == 0 &&
               samplesPerBlock == (blockAlign - 4 * channels) * 2 / channels + 1;
    }
    const uint16_t coefficients = LoadU16LE(extra + 4);
    return blockAlign >= 7 * channels && samplesPerBlock == (blockAlign - 7 * channels) * 2 / channels + 2 &&
           coefficients >= kMsStandardCoefficients && length >= kMsFormatBytes + 4ull * coefficients;
}

bool FormatIsReadable(const BytesAt& bytesAt, uint64_t contents, uint64_t length, WaveFormat& out) {
    uint8_t format[kFormatBytes];
    if (length < kFormatBytes || !bytesAt(contents, format, sizeof format)) return false;
    out.tag = LoadU16LE(format);
    out.channels = LoadU16LE(format + 2);
    out.blockAlign = LoadU16LE(format + 12);
    const uint32_t rate = LoadU32LE(format + 4);
    const uint32_t channels = out.channels;
    const bool convertible = channels == 1 || channels == 2 || channels == 4 || channels == 6;
    if (!convertible || rate < kMinMixerWaveRate || rate > kMaxMixerWaveRate) return false;
    return !IsAdpcm(out.tag) || AdpcmFormatIsWellFormed(bytesAt, contents, length, format);
}

// ADPCM data as the format stores it: whole blocks, each channel's header holding an MS
// ADPCM predictor among the 7 standard ones or an IMA ADPCM step index up to 88.
bool AdpcmBlocksAreReadable(const BytesAt& bytesAt, uint64_t contents, uint64_t length, const WaveFormat& format) {
    if (length < format.blockAlign || length % format.blockAlign != 0) return false;
    const bool ima = format.tag == kFormatImaAdpcm;
    for (uint64_t block = contents; block < contents + length; block += format.blockAlign) {
        for (uint32_t channel = 0; channel < format.channels; ++channel) {
            uint8_t value = 0;
            // IMA: 4 header bytes per channel, the step index third; MS: the predictors first.
            if (!bytesAt(ima ? block + 4 * channel + 2 : block + channel, &value, 1)) return false;
            if (ima ? value > kImaLastStepIndex : value >= kMsStandardCoefficients) return false;
        }
    }
    return true;
}

// The walk from the chunk at `first` to the first "data" chunk after "fmt ".
bool ChunksAreReadable(uint64_t first, uint64_t size, const BytesAt& bytesAt, Reader reader) {
    bool haveFormat = false;
    WaveFormat format;
    for (uint64_t at = first; at + kChunkHeaderBytes <= size;) {
        uint8_t header[kChunkHeaderBytes];
        if (!bytesAt(at, header, sizeof header)) return false;
        const uint64_t length = LoadU32LE(header + 4);
        const bool isData = haveFormat && IsChunk(header, "data");
        // The music reader streams "data", so it may be cut short.
        if (isData && reader == Reader::kMusic) return length <= kMaxSignedLength;
        if (length > size - at - kChunkHeaderBytes) return false;
        if (isData) return !IsAdpcm(format.tag) || AdpcmBlocksAreReadable(bytesAt, at + kChunkHeaderBytes, length, format);
        if (!haveFormat && IsChunk(header, "fmt ")) {
            if (!FormatIsReadable(bytesAt, at + kChunkHeaderBytes, length, format)) return false;
            haveFormat = true;
        } else if (!haveFormat && !IsChunk(header, "fact") && !IsChunk(header, "LIST")) {
            return false;
        }
        at += kChunkHeaderBytes + length;
    }
    return false;  // the reader would go on past the end
}

// The sound reader takes data that begins with "RIFF" or "WAVE" as a WAV image, and its
// chunks begin at 8 when "WAVE" follows at once, else at 12 after "RIFF", size, "WAVE";
// any other such start it refuses itself. The music reader takes only "RIFF", size,
// "WAVE". True for data the WAV readers do not take.
bool LayoutIsReadable(uint64_t size, const BytesAt& bytesAt, Reader reader) {
    uint8_t head[kRiffHeaderBytes] = {};
    bytesAt(0, head, static_cast<size_t>(size < kRiffHeaderBytes ? size : kRiffHeaderBytes));
    const bool riff = IsChunk(head, "RIFF");
    const bool waveAt8 = IsChunk(head + 8, "WAVE");
    if (reader == Reader::kMusic) return !(riff && waveAt8) || ChunksAreReadable(kRiffHeaderBytes, size, bytesAt, reader);
    if (!riff && !IsChunk(head, "WAVE")) return true;
    if (IsChunk(head + 4, "WAVE")) return ChunksAreReadable(kShortRiffHeaderBytes, size, bytesAt, reader);
    return riff && waveAt8 && ChunksAreReadable(kRiffHeaderBytes, size, bytesAt, reader);
}

}  // namespace

bool MixerCanReadSound(const uint8_t* data, size_t size) {
    if (!data) return false;
    const BytesAt bytesAt = [data, size](uint64_t offset, uint8_t* out, size_t n) {
        if (offset > size || n > size - offset) return false;
        std::memcpy(out, data + offset, n);
        return true;
    };
    return LayoutIsReadable(size, bytesAt, Reader::kSound);
}

bool MixerCanReadMusicFile(const std::string& path) {
    FILE* file = OsOpenFile(path, "rb");
    if (!file) return false;
    const BytesAt bytesAt = [file](uint64_t offset, uint8_t* out, size_t n) {
        return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
    };
    const bool sized = fseeko(file, 0, SEEK_END) == 0;
    const off_t end = sized ? ftello(file) : -1;
    const bool readable = end >= 0 && LayoutIsReadable(static_cast<uint64_t>(end), bytesAt, Reader::kMusic);
    std::fclose(file);
    return readable;
}
