// SoundArchive.cpp -- the sound file reader.
#include "engine/platform/sound/SoundArchive.h"

#include "compat/ByteReader.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/WavConvert.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kHeaderBytes = 512;
constexpr int kSubheaderBytes = 16;

// Reads exactly `n` bytes. False on a short read.
bool ReadExact(SDL_RWops* rw, void* buffer, size_t n) {
    return n == 0 || SDL_RWread(rw, buffer, 1, static_cast<int>(n)) == static_cast<int>(n);
}

// The stream's size in bytes, or -1; the position is put back to the start.
long long StreamSize(SDL_RWops* rw) {
    const int end = SDL_RWseek(rw, 0, RW_SEEK_END);
    if (end < 0 || SDL_RWseek(rw, 0, RW_SEEK_SET) < 0) return -1;
    return end;
}

// Decodes a whole WAV image into a chunk, converting its rate first when needed.
Mix_Chunk* DecodeSound(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> converted;
    switch (ConvertWaveRate(data.data(), data.size(), converted)) {
        case WaveConversion::kRefused: return nullptr;
        case WaveConversion::kConverted: return GetMixer().LoadWav(converted.data(), converted.size());
        case WaveConversion::kUnchanged: break;
    }
    return GetMixer().LoadWav(data.data(), data.size());
}

}  // namespace

int SoundArchive::Load(const std::string& path) {
    Clear();
    path_ = path;
    SDL_RWops* file = OpenArchiveFile("ARC:", path.c_str(), "rb");
    if (!file) return -1;
    const long long size = StreamSize(file);
    std::vector<uint8_t> image;
    SDL_RWops* stream = file;
    if (size >= 0 && size <= kMemoryReadLimit) {
        image.resize(static_cast<size_t>(size));
        if (ReadExact(file, image.data(), image.size())) {
            SDL_RWclose(file);
            file = nullptr;
            stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
        } else {
            SDL_RWseek(file, 0, RW_SEEK_SET);
        }
    }
    int result = -1;
    if (stream) {
        result = Read(stream);
        SDL_RWclose(stream);
    }
    if (file && file != stream) SDL_RWclose(file);
    return result;
}

int SoundArchive::Read(SDL_RWops* stream) {
    entries_.clear();
    if (!stream) return -1;
    const long long size = StreamSize(stream);
    uint8_t header[kHeaderBytes];
    if (size < kHeaderBytes || !ReadExact(stream, header, sizeof header)) return -1;
    // Every sound needs its own subheader, so no honest count exceeds this (offsets may
    // also run in circles; the count ends the walk).
    const long long most = (size - kHeaderBytes) / kSubheaderBytes;
    const long long count = std::min<long long>(LoadU32LE(header + 16), most);
    for (long long i = 0; i < count; ++i) {
        uint8_t sub[kSubheaderBytes];
        if (!ReadExact(stream, sub, sizeof sub)) break;
        const uint32_t next = LoadU32LE(sub);
        const uint32_t length = LoadU32LE(sub + 4);
        const int at = SDL_RWtell(stream);
        Mix_Chunk* chunk = nullptr;
        // A length past the end of the file is a short read: no chunk, nothing allocated.
        if (at >= 0 && length <= size - at) {
            std::vector<uint8_t> data(length);
            if (ReadExact(stream, data.data(), data.size())) chunk = DecodeSound(data);
        }
        entries_.emplace_back(length, LoadU32LE(sub + 8), LoadU32LE(sub + 12), chunk);
        if (next > 0x7FFFFFFF || SDL_RWseek(stream, static_cast<int>(next), RW_SEEK_SET) < 0) break;
    }
    return entries_.empty() ? -1 : static_cast<int>(entries_.size());
}

void SoundArchive::Clear() {
    entries_.clear();
    path_.clear();
}

const SoundEntry* SoundArchive::Find(int group, int number) const {
    for (const SoundEntry& entry : entries_) {
        if (static_cast<int>(entry.group) == group && static_cast<int>(entry.number) == number) return &entry;
    }
    return nullptr;
}

int SoundArchive::Play(int owner, int group, int number, int channel, int loops, float volume) const {
    const SoundEntry* entry = Find(group, number);
    return entry ? entry->Play(owner, channel, loops, volume) : -1;
}
