// MusicFileCheck.cpp -- walking a WAV music file's chunks as the mixer will.
#include "engine/platform/sound/MusicFileCheck.h"

#include "compat/ByteReader.h"
#include "compat/OsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr long long kRiffHeaderBytes = 12;
constexpr long long kChunkHeaderBytes = 8;
constexpr uint32_t kFormatBytes = 16;
constexpr long long kMaxSignedLength = 0x7FFFFFFF;

bool ReadAt(FILE* file, long long offset, uint8_t* out, size_t n) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
}

bool FormatIsReadable(FILE* file, long long contents) {
    uint8_t format[kFormatBytes];
    if (!ReadAt(file, contents, format, sizeof format)) return false;
    const uint16_t channels = LoadU16LE(format + 2);
    const uint32_t rate = LoadU32LE(format + 4);
    const bool convertible = channels == 1 || channels == 2 || channels == 4 || channels == 6;
    return convertible && rate >= kMinMusicWaveRate && rate <= kMaxMusicWaveRate;
}

bool IsChunk(const uint8_t* header, const char* id) { return std::memcmp(header, id, 4) == 0; }

// The walk from the first chunk to the first "data" chunk: before "fmt " only "fact" and
// "LIST" chunks, every chunk before "data" within the file.
bool ChunksAreReadable(FILE* file, long long size) {
    bool haveFormat = false;
    for (long long at = kRiffHeaderBytes; at + kChunkHeaderBytes <= size;) {
        uint8_t header[kChunkHeaderBytes];
        if (!ReadAt(file, at, header, sizeof header)) return false;
        const long long length = LoadU32LE(header + 4);
        // The contents of "data" are streamed, not held, and may be cut short; the mixer
        // reads its size as a signed number.
        if (haveFormat && IsChunk(header, "data")) return length <= kMaxSignedLength;
        if (length > size - at - kChunkHeaderBytes) return false;
        if (!haveFormat && IsChunk(header, "fmt ")) {
            if (length < kFormatBytes || !FormatIsReadable(file, at + kChunkHeaderBytes)) return false;
            haveFormat = true;
        } else if (!haveFormat && !IsChunk(header, "fact") && !IsChunk(header, "LIST")) {
            return false;
        }
        at += kChunkHeaderBytes + length;
    }
    return false;
}

}  // namespace

bool MixerCanReadMusicFile(const std::string& path) {
    FILE* file = OsOpenFile(path, "rb");
    if (!file) return false;
    bool readable = true;
    uint8_t riff[kRiffHeaderBytes];
    if (ReadAt(file, 0, riff, sizeof riff) && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
        readable = fseeko(file, 0, SEEK_END) == 0 && ChunksAreReadable(file, static_cast<long long>(ftello(file)));
    }
    std::fclose(file);
    return readable;
}
