// Archives.cpp -- the archive registry and zip member streams.
#include "engine/platform/files/Archives.h"

#include "compat/OsFile.h"
#include "compat/OsStream.h"

#include <cstdint>
#include <vector>

namespace {

std::vector<ArchiveMount> registry;

constexpr size_t kGrowth = 32;  // entries added to the registry's capacity at a time

bool IsFree(const ArchiveMount& entry) { return entry.dir == nullptr; }

void Close(ArchiveMount& entry) {
    if (entry.dir) zzip_dir_close(entry.dir);
    entry = ArchiveMount{};
}

ZZIP_FILE* MemberOf(SDL_RWops* context) {
    return static_cast<ZZIP_FILE*>(context->hidden.unknown.data1);
}

int ArchiveStreamSeek(SDL_RWops* context, int offset, int whence) {
    zzip_off_t position = zzip_seek(MemberOf(context), offset, whence);
    return position < 0 || position > INT32_MAX ? -1 : static_cast<int>(position);
}

// Reads whole items: size times count bytes (reading on after a short read), returning
// the number of complete items. A size or count of 0 or less reads nothing.
int ArchiveStreamRead(SDL_RWops* context, void* buffer, int size, int count) {
    if (size <= 0 || count <= 0) return 0;
    const size_t wanted = static_cast<size_t>(size) * static_cast<size_t>(count);  // < 2^62
    char* out = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < wanted) {
        zzip_ssize_t n = zzip_read(MemberOf(context), out + got, wanted - got);
        if (n <= 0) break;  // the end of the member, or an error, which reads as the end
        got += static_cast<size_t>(n);
    }
    return static_cast<int>(got / static_cast<size_t>(size));
}

int ArchiveStreamWrite(SDL_RWops*, const void*, int, int) { return 0; }

int ArchiveStreamClose(SDL_RWops* context) {
    if (!context) return 0;
    zzip_file_close(MemberOf(context));
    SDL_FreeRW(context);
    return 0;
}

// Wraps an open member in a stream; closes the member when no stream can be made.
SDL_RWops* WrapMember(ZZIP_FILE* member) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        zzip_file_close(member);
        return nullptr;
    }
    stream->seek = ArchiveStreamSeek;
    stream->read = ArchiveStreamRead;
    stream->write = ArchiveStreamWrite;
    stream->close = ArchiveStreamClose;
    stream->hidden.unknown.data1 = member;
    return stream;
}

SDL_RWops* OpenMember(ZZIP_DIR* dir, const std::string& memberName) {
    ZZIP_FILE* member = zzip_file_open(dir, memberName.c_str(), ZZIP_CASELESS);
    return member ? WrapMember(member) : nullptr;
}

// The part after the last slash, colon or backslash.
std::string MemberName(const std::string& path) {
    size_t last = FindLastSeparator(path, "/:\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}

SDL_RWops* OpenFromArchive(const ArchiveMount& entry, const std::string& path) {
    const std::string member = MemberName(path);
    if (member.empty()) return nullptr;  // a folder name is never a member
    if (SDL_RWops* stream = OpenMember(entry.dir, member)) return stream;
    const std::string stem = ReplaceExtension(MemberName(entry.path), "");
    return OpenMember(entry.dir, stem + "/" + member);
}

}  // namespace

int ArchiveRegistryAdd(const char* name, const char* path, ZZIP_DIR* dir) {
    if (!name || !path || !dir) return -1;
    if (ArchiveRegistryFind(name)) return -4;
    ArchiveMount mount{name, path, dir};
    for (ArchiveMount& entry : registry) {
        if (IsFree(entry)) {
            entry = std::move(mount);
            return 0;
        }
    }
    if (registry.size() == registry.capacity()) registry.reserve(registry.size() + kGrowth);
    registry.push_back(std::move(mount));
    return 0;
}

void ArchiveRegistryRemove(const char* name) {
    if (!name) return;
    for (ArchiveMount& entry : registry) {
        if (!IsFree(entry) && entry.name == name) {
            Close(entry);
            return;
        }
    }
}

const ArchiveMount* ArchiveRegistryFind(const char* name) {
    if (!name) return nullptr;
    for (const ArchiveMount& entry : registry) {
        if (!IsFree(entry) && entry.name == name) return &entry;
    }
    return nullptr;
}

int ArchiveRegistryCount() {
    int count = 0;
    for (const ArchiveMount& entry : registry) count += IsFree(entry) ? 0 : 1;
    return count;
}

void ArchiveRegistryReset() {
    for (ArchiveMount& entry : registry) Close(entry);
    registry.clear();
}

void ArchiveRegistryFree() {
    ArchiveRegistryReset();
    registry.shrink_to_fit();
}

int MountArchive(const char* name, const char* path) {
    if (!name || !path) return -1;
    int fd = OsOpenReadDescriptor(path);
    if (fd < 0) return 0;
    zzip_error_t error = ZZIP_NO_ERROR;
    ZZIP_DIR* dir = zzip_dir_fdopen(fd, &error);  // closes fd itself when it fails
    if (!dir) return 0;
    if (ArchiveRegistryAdd(name, path, dir) != 0) {
        zzip_dir_close(dir);
        return -4;
    }
    return 0;
}

int UnmountArchive(const char* name) {
    if (!name) return -1;
    ArchiveRegistryRemove(name);
    return 0;
}

SDL_RWops* OpenArchiveFile(const char* name, const char* path, const char* mode) {
    if (!name || !path || !mode) return nullptr;
    if (const ArchiveMount* entry = ArchiveRegistryFind(name)) {
        if (SDL_RWops* stream = OpenFromArchive(*entry, path)) return stream;
    }
    return OsOpenStream(path, mode);
}

bool IsArchiveStream(const SDL_RWops* stream) {
    return stream && stream->close == ArchiveStreamClose;
}

long long ArchiveMemberSize(const SDL_RWops* stream) {
    if (!IsArchiveStream(stream)) return -1;
    ZZIP_STAT stat{};
    if (zzip_fstat(static_cast<ZZIP_FILE*>(stream->hidden.unknown.data1), &stat) != 0) return -1;
    // The directory's size field is unsigned 32-bit; zziplib hands it over as an int.
    return static_cast<long long>(static_cast<unsigned int>(stat.st_size));
}

int ResetArchives() {
    ArchiveRegistryReset();
    return 0;
}

int FreeArchives() {
    ArchiveRegistryFree();
    return 0;
}
