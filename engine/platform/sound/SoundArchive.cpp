// SoundArchive.cpp -- the sound file reader.
#include "engine/platform/sound/SoundArchive.h"

#include "compat/ByteReader.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/sound/MixerSeam.h"
#include "engine/platform/sound/WavConvert.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kHeaderBytes = 512;
constexpr int kSubheaderBytes = 16;

// The resampled images of one archive together take at most this many bytes per byte of
// the archive, plus a fixed allowance. Every rate from 1000 Hz up converts within it (no
// more than 11025 / 1000 times its samples, whatever the archive holds); slower sounds
// convert while the archive's allowance lasts, so no file makes the mixer hold more
// than a fixed multiple of its own size.
constexpr uint64_t kConvertedBytesPerArchiveByte = 16;
constexpr uint64_t kConvertedAllowance = 1 << 20;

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

// One subheader of the chain: where it lies, what it says, and how many of the data
// bytes it claims the sound owns.
struct SoundPlace {
    long long offset = 0;
    uint32_t next = 0, length = 0, group = 0, number = 0;
    long long owned = -1;  // -1: the claimed data runs past the end of the file
};

bool ReadPlace(SDL_RWops* stream, long long offset, SoundPlace& place) {
    uint8_t sub[kSubheaderBytes];
    if (SDL_RWseek(stream, static_cast<int>(offset), RW_SEEK_SET) != offset) return false;
    if (!ReadExact(stream, sub, sizeof sub)) return false;
    place.offset = offset;
    place.next = LoadU32LE(sub);
    place.length = LoadU32LE(sub + 4);
    place.group = LoadU32LE(sub + 8);
    place.number = LoadU32LE(sub + 12);
    return true;
}

// Walks the chain from the first subheader for at most `count` sounds. A short
// subheader, an offset already read (the chain runs in a circle) or an offset no stream
// can reach ends the walk.
std::vector<SoundPlace> WalkChain(SDL_RWops* stream, long long count) {
    std::vector<SoundPlace> places;
    std::unordered_set<long long> seen;
    long long at = kHeaderBytes;
    while (static_cast<long long>(places.size()) < count && seen.insert(at).second) {
        SoundPlace place;
        if (!ReadPlace(stream, at, place)) break;
        places.push_back(place);
        if (place.next > 0x7FFFFFFF) break;
        at = place.next;
    }
    return places;
}

// A sound owns the data bytes up to the next subheader of the chain by position, so no
// two sounds decode the same bytes.
void SetOwnedBytes(std::vector<SoundPlace>& places, long long size) {
    std::vector<long long> starts;
    starts.reserve(places.size());
    for (const SoundPlace& p : places) starts.push_back(p.offset);
    std::sort(starts.begin(), starts.end());
    for (SoundPlace& p : places) {
        const long long start = p.offset + kSubheaderBytes;
        if (p.length > size - start) continue;  // a short read: no chunk
        const auto next = std::upper_bound(starts.begin(), starts.end(), p.offset);
        const long long end = next == starts.end() ? size : std::min(*next, size);
        p.owned = std::min<long long>(p.length, std::max<long long>(end - start, 0));
    }
}

// Decodes a whole WAV image into a chunk, converting its rate first when needed; the
// converted image is counted against `budget` (bytes left for conversions).
Mix_Chunk* DecodeSound(const std::vector<uint8_t>& data, uint64_t& budget) {
    std::vector<uint8_t> converted;
    switch (ConvertWaveRate(data.data(), data.size(), converted, budget)) {
        case WaveConversion::kRefused: return nullptr;
        case WaveConversion::kConverted:
            budget -= converted.size();
            return GetMixer().LoadWav(converted.data(), converted.size());
        case WaveConversion::kUnchanged: break;
    }
    return GetMixer().LoadWav(data.data(), data.size());
}

Mix_Chunk* ReadSound(SDL_RWops* stream, const SoundPlace& place, uint64_t& budget) {
    // No chunk for data past the end of the file, nor for a sound whose claimed data
    // lies wholly under the next subheader.
    if (place.owned < 0 || (place.owned == 0 && place.length > 0)) return nullptr;
    std::vector<uint8_t> data(static_cast<size_t>(place.owned));
    const long long start = place.offset + kSubheaderBytes;
    if (SDL_RWseek(stream, static_cast<int>(start), RW_SEEK_SET) != start) return nullptr;
    return ReadExact(stream, data.data(), data.size()) ? DecodeSound(data, budget) : nullptr;
}

}  // namespace

int SoundArchive::Load(const std::string& path) {
    Clear();
    path_ = path;
    SDL_RWops* file = OpenArchiveFile("ARC:", path.c_str(), "rb");
    if (!file) return -1;
    // A zip member seeks backwards by inflating again from its start, so one too large to
    // read whole would be inflated once per sound: it is refused.
    if (ArchiveMemberSize(file) > kMemoryReadLimit) {
        SDL_RWclose(file);
        return -1;
    }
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
    // Every sound needs its own subheader, so no honest count exceeds this.
    const long long most = (size - kHeaderBytes) / kSubheaderBytes;
    const long long count = std::min<long long>(LoadU32LE(header + 16), most);
    std::vector<SoundPlace> places = WalkChain(stream, count);
    SetOwnedBytes(places, size);
    uint64_t budget = kConvertedBytesPerArchiveByte * static_cast<uint64_t>(size) + kConvertedAllowance;
    for (const SoundPlace& place : places) {
        Mix_Chunk* chunk = ReadSound(stream, place, budget);
        entries_.emplace_back(place.length, place.group, place.number, chunk);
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
