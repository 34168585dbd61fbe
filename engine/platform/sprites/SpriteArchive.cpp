// SpriteArchive.cpp -- reading sprite files: metadata pass, picture pass, palettes.
#include "engine/platform/sprites/SpriteArchive.h"

#include "compat/ByteReader.h"
#include "compat/OsFile.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/sprites/PcxDecoder.h"
#include "engine/platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <unordered_set>

namespace {

constexpr uint64_t kHeaderBytes = 512;
constexpr uint64_t kSubheaderBytes = 32;
constexpr size_t kReadChunk = 1 << 20;

// "ファイルが開けませんでした。" (the file could not be opened) in Shift-JIS.
constexpr char kCannotOpenMessage[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1"
    "\x82\xC5\x82\xB5\x82\xBD\x81\x42";

// The bytes of one archive file: held whole in memory up to the whole-file bound,
// beyond it read from the stream piece by piece (a zip member beyond it is refused).
// Offsets count from the file's start.
class ArchiveBytes {
public:
    explicit ArchiveBytes(SDL_RWops* stream) : stream_(stream) {}
    bool Open();
    uint64_t Size() const { return size_; }
    // Points `out` at `count` bytes at `offset`; false when they are not all in the
    // file. The bytes of a file read piece by piece last until the next call.
    bool Get(uint64_t offset, uint64_t count, const uint8_t*& out);

private:
    bool ReadAll();
    bool ViewMemoryStream();
    SDL_RWops* stream_;
    long base_ = 0;
    uint64_t size_ = 0;
    bool inMemory_ = true;
    std::string bytes_;
    const uint8_t* view_ = nullptr;  // the bytes of a memory stream, read in place
};

// A stream over memory (SDL_RWFromMem or SDL_RWFromConstMem) is read in place.
bool ArchiveBytes::ViewMemoryStream() {
    static const char probeByte = 0;
    SDL_RWops* probe = SDL_RWFromConstMem(&probeByte, 1);
    if (!probe) return false;
    const bool isMemory = stream_->read == probe->read && stream_->seek == probe->seek;
    SDL_RWclose(probe);
    if (!isMemory) return false;
    const auto& mem = stream_->hidden.mem;
    if (!mem.here || mem.stop < mem.here) return false;
    view_ = mem.here;
    size_ = static_cast<uint64_t>(mem.stop - mem.here);
    return true;
}

bool ArchiveBytes::Open() {
    if (ViewMemoryStream()) return true;
    // A zip member seeks backwards by inflating again from its start, so one too large
    // to hold whole would be inflated once per picture: it is refused.
    if (ArchiveMemberSize(stream_) > kMaxWholeFileBytes) return false;
    base_ = SDL_RWtell(stream_);
    const long end = SDL_RWseek(stream_, 0, RW_SEEK_END);
    if (base_ < 0 || end < base_ || SDL_RWseek(stream_, base_, RW_SEEK_SET) < 0) {
        base_ = 0;
        return ReadAll();  // a stream without seeking: take what it gives, up to the bound
    }
    size_ = static_cast<uint64_t>(end - base_);
    if (size_ > static_cast<uint64_t>(kMaxWholeFileBytes)) {
        inMemory_ = false;
        return true;
    }
    bytes_.resize(size_);
    if (size_ && SDL_RWread(stream_, &bytes_[0], 1, static_cast<int>(size_)) !=
                     static_cast<int>(size_))
        return ReadAll();
    return true;
}

bool ArchiveBytes::ReadAll() {
    bytes_.clear();
    std::string chunk(kReadChunk, '\0');
    while (bytes_.size() < static_cast<uint64_t>(kMaxWholeFileBytes)) {
        const int got = SDL_RWread(stream_, &chunk[0], 1, static_cast<int>(chunk.size()));
        if (got <= 0) break;
        bytes_.append(chunk, 0, static_cast<size_t>(got));
    }
    if (bytes_.size() > static_cast<uint64_t>(kMaxWholeFileBytes))
        bytes_.resize(static_cast<size_t>(kMaxWholeFileBytes));
    size_ = bytes_.size();
    inMemory_ = true;
    return true;
}

bool ArchiveBytes::Get(uint64_t offset, uint64_t count, const uint8_t*& out) {
    if (offset > size_ || count > size_ - offset) return false;
    if (view_) {
        out = view_ + offset;
        return true;
    }
    if (inMemory_) {
        out = reinterpret_cast<const uint8_t*>(bytes_.data()) + offset;
        return true;
    }
    if (SDL_RWseek(stream_, static_cast<long>(base_ + offset), RW_SEEK_SET) < 0) return false;
    bytes_.resize(count);
    if (count && SDL_RWread(stream_, &bytes_[0], 1, static_cast<int>(count)) !=
                     static_cast<int>(count))
        return false;
    out = reinterpret_cast<const uint8_t*>(bytes_.data());
    return true;
}

struct Subheader {
    uint32_t next = 0;
    uint32_t length = 0;
    int16_t axisX = 0, axisY = 0;
    uint16_t group = 0, image = 0, link = 0;
    uint8_t samePalette = 0;
};

bool ReadSubheader(ArchiveBytes& bytes, uint64_t offset, Subheader& out) {
    const uint8_t* data = nullptr;
    if (!bytes.Get(offset, kSubheaderBytes, data)) return false;
    ByteReader r(data, kSubheaderBytes);
    r.U32(out.next), r.U32(out.length), r.S16(out.axisX), r.S16(out.axisY);
    r.U16(out.group), r.U16(out.image), r.U16(out.link), r.U8(out.samePalette);
    return !r.Failed();
}

// Where the subheader of each entry lies, how many data bytes it claims, and how many of
// them the picture owns: the data ends at the next subheader of the file, so no two
// pictures decode the same bytes.
struct SubheaderPlace {
    uint64_t offset;
    uint32_t length;
    uint64_t owned = 0;
};

bool IsCharacterPaletteImage(const SpriteEntry& e) {
    return (e.group == 0 || e.group == 9000) && e.image == 0;
}

bool IsPortrait(const SpriteEntry& e) {
    return e.group == 9000 && (e.image == 0 || e.image == 1);
}

// (9000, 1) stored with its own palette keeps it when the character's palette is given.
bool KeepsOwnPalette(const SpriteEntry& e) {
    return e.group == 9000 && e.image == 1 && !e.samePalette;
}

using Palette = std::array<SDL_Color, 256>;

void CopyColours(const SDL_Surface* surface, Palette& out) {
    std::copy(surface->format->palette->colors, surface->format->palette->colors + 256,
              out.begin());
}

void SetColours(SDL_Surface* surface, const SDL_Color* colours) {
    SetSpritePalette(surface, colours, 0, 256);
}

// The character's palette reaches the pictures that share the palette of (0, 0) or
// (9000, 0): the entry itself, and the run of same-palette entries before it back to the
// entry that stored the palette.
void SpreadPaletteMode(std::vector<SpriteEntry>& entries, size_t index) {
    SpriteEntry& e = entries[index];
    if (e.samePalette)
        e.paletteMode = index > 0 && entries[index - 1].paletteMode == kPaletteCharacter
                            ? kPaletteCharacter
                            : kPaletteLastOwn;
    if (!IsCharacterPaletteImage(e)) return;
    e.paletteMode = kPaletteCharacter;
    if (!e.samePalette) return;
    for (size_t i = index; i-- > 0;) {
        const uint8_t mode = entries[i].paletteMode;
        if (mode == kPaletteCharacter) break;
        entries[i].paletteMode = kPaletteCharacter;
        if (mode == kPaletteOwn) break;
    }
}

void FillEntry(SpriteEntry& e, const Subheader& sh) {
    e.group = sh.group;
    e.image = sh.image;
    e.axisX = sh.axisX;
    e.axisY = sh.axisY;
    e.linkIndex = sh.link;
    e.samePalette = sh.samePalette;
    e.paletteMode = kPaletteOwn;
    e.sharedSurface = 0;
}

// Pass 1: the metadata of every subheader of the chain, and where each lies.
std::vector<SubheaderPlace> ReadMetadata(ArchiveBytes& bytes, uint64_t first, int count,
                                         bool allImages, std::vector<SpriteEntry>& entries) {
    std::vector<SubheaderPlace> places;
    std::unordered_set<uint64_t> seen;
    // No file holds more subheaders than fit into it side by side.
    const uint64_t capacity = std::min<uint64_t>(count, bytes.Size() / kSubheaderBytes);
    int portraits = 0;
    uint64_t at = first;
    while (entries.size() < capacity && seen.insert(at).second) {
        Subheader sh;
        if (!ReadSubheader(bytes, at, sh)) break;
        entries.emplace_back();
        FillEntry(entries.back(), sh);
        places.push_back({at, sh.length});
        SpreadPaletteMode(entries, entries.size() - 1);
        if (!allImages && IsPortrait(entries.back()) && ++portraits == 2) break;
        if (sh.next == 0) break;
        at = sh.next;
    }
    return places;
}

// Sets what each picture owns of the bytes it claims: up to the next subheader of the
// chain by position (wherever the chain itself goes) and the end of the file. A picture
// cut short this way gets the bytes that are there.
void SetOwnedBytes(std::vector<SubheaderPlace>& places, uint64_t fileSize) {
    std::vector<uint64_t> starts;
    starts.reserve(places.size());
    for (const SubheaderPlace& p : places) starts.push_back(p.offset);
    std::sort(starts.begin(), starts.end());
    for (SubheaderPlace& p : places) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), p.offset);
        const uint64_t end = std::min(next == starts.end() ? fileSize : *next, fileSize);
        const uint64_t start = p.offset + kSubheaderBytes;
        p.owned = start < end ? std::min<uint64_t>(p.length, end - start) : 0;
    }
}

SDL_Surface* DecodeData(ArchiveBytes& bytes, const SubheaderPlace& place) {
    const uint8_t* data = nullptr;
    if (place.owned == 0 || !bytes.Get(place.offset + kSubheaderBytes, place.owned, data))
        return nullptr;
    return DecodePcx(data, static_cast<size_t>(place.owned));
}

// Pass 2 state: the first palette of the archive and the last own palette seen.
struct PaletteWalk {
    Palette first{};
    Palette lastOwn{};
    bool started = false;
};

void AssignPalette(SpriteEntry& e, PaletteWalk& walk) {
    if (!walk.started) {
        CopyColours(e.surface, walk.first);
        walk.lastOwn = walk.first;
        walk.started = true;
        return;
    }
    if (e.paletteMode == kPaletteOwn)
        CopyColours(e.surface, walk.lastOwn);
    else if (e.paletteMode == kPaletteLastOwn)
        SetColours(e.surface, walk.lastOwn.data());
    else if (!KeepsOwnPalette(e))
        SetColours(e.surface, walk.first.data());
}

void ReadPictures(ArchiveBytes& bytes, const std::vector<SubheaderPlace>& places,
                  std::vector<SpriteEntry>& entries) {
    PaletteWalk walk;
    for (size_t i = 0; i < places.size(); ++i) {
        SpriteEntry& e = entries[i];
        if (places[i].length != 0) {
            e.surface = DecodeData(bytes, places[i]);
            e.BuildDrawCache();
        } else if (e.linkIndex < entries.size() && entries[e.linkIndex].surface) {
            // Only an earlier entry can have a picture yet; a link to this entry or a
            // later one leaves the sprite without a picture.
            e.surface = entries[e.linkIndex].surface;
            e.sharedSurface = 1;
            e.drawCache = entries[e.linkIndex].drawCache;
        }
        if (e.surface) AssignPalette(e, walk);
        e.BuildQuad();
    }
}

}  // namespace

SpriteArchive::~SpriteArchive() { Clear(); }

int SpriteArchive::Load(const std::string& filePath, bool allImages) {
    Clear();
    path = filePath;
    SDL_RWops* file = OpenArchiveFile("ARC:", filePath.c_str(), "rb");
    if (!file) {
        std::printf("%s[%s]\n", kCannotOpenMessage, filePath.c_str());
        return -1;
    }
    const int result = Read(file, allImages);
    SDL_RWclose(file);
    return result > 0 ? result : -1;
}

int SpriteArchive::Read(SDL_RWops* stream, bool allImages) {
    for (SpriteEntry& e : entries) e.FreeSurface();
    entries.clear();
    count = 0;
    paletteType = 0;
    if (!stream) return -1;
    ArchiveBytes bytes(stream);
    const uint8_t* header = nullptr;
    if (!bytes.Open() || !bytes.Get(0, kHeaderBytes, header)) return -1;
    ByteReader r(header, kHeaderBytes);
    uint32_t imageCount = 0, first = 0;
    uint8_t type = 0;
    r.Seek(20), r.U32(imageCount), r.U32(first), r.Seek(32), r.U8(type);
    if (r.Failed() || imageCount == 0) return -1;
    count = static_cast<int>(std::min<uint32_t>(imageCount, INT_MAX));
    paletteType = type == 1 ? 1 : 0;
    std::vector<SubheaderPlace> places = ReadMetadata(bytes, first, count, allImages, entries);
    SetOwnedBytes(places, bytes.Size());
    ReadPictures(bytes, places, entries);
    return count;
}

SpriteEntry* SpriteArchive::Find(int group, int image) {
    if (group < 0 || image < 0) return nullptr;
    for (SpriteEntry& e : entries)
        if (e.group == group && e.image == image && e.surface) return &e;
    return nullptr;
}

void SpriteArchive::ApplyPalette(const SDL_Color* colours) {
    if (!colours) return;
    Palette lastOwn{};
    bool haveOwn = false;
    for (SpriteEntry& e : entries) {
        if (!e.surface) continue;
        if (e.paletteMode == kPaletteOwn || (e.paletteMode == kPaletteLastOwn && !haveOwn)) {
            CopyColours(e.surface, lastOwn);
            haveOwn = true;
        } else if (e.paletteMode == kPaletteLastOwn) {
            SetColours(e.surface, lastOwn.data());
        } else if (!KeepsOwnPalette(e)) {
            SetColours(e.surface, colours);
        }
    }
}

void SpriteArchive::Clear() {
    for (SpriteEntry& e : entries) e.FreeSurface();
    entries.clear();
    count = 0;
    paletteType = 0;
    path.clear();
}

SpriteEntry* SpriteArchive::EntryAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return &entries[static_cast<size_t>(index)];
}
