// Archives.h -- the archive registry: zip archives mounted under a name, whose members
// are opened as SDL streams before the file system is tried.
//
// Rules: mount names compare exactly (with regard to case); member names compare
// without regard to ASCII case and only the file name part of a path is looked for (at
// the top of the archive, then under a top folder named like the archive). A member
// stream is read-only. A path the mounted archive does not hold opens from the file
// system, so a character folder and the same folder zipped read alike.
#pragma once

#include "engine/platform/files/DataFiles.h"

#include <SDL.h>
#include <zzip/zzip.h>

#include <string>

// Opens `path` as a zip archive and mounts it under `name`. Returns 0 when mounted and
// also when the archive cannot be opened (callers then read plain files), -1 for a null
// argument, -4 when the name is already mounted or the registration fails (the archive
// is closed again).
int MountArchive(const char* name, const char* path);

// Unmounts `name`, closing its archive (nothing happens when it is not mounted).
// Returns -1 for a null name, else 0.
int UnmountArchive(const char* name);

// Opens `path` through the archive mounted under `name`, else from the file system with
// `mode`. Returns null for a null argument or when neither opens it.
SDL_RWops* OpenArchiveFile(const char* name, const char* path, const char* mode);

// True for a stream that OpenArchiveFile made over an archive member.
bool IsArchiveStream(const SDL_RWops* stream);

// The size in bytes of the member under an archive stream, as the archive's directory
// gives it (nothing is inflated to learn it); -1 for any other stream. A member stream
// seeks backwards by inflating again from the member's start, so readers that would
// seek about in a member too large to hold in memory use this to refuse it first.
long long ArchiveMemberSize(const SDL_RWops* stream);

// Start-up: the registry starts empty (anything still mounted is closed). Returns 0.
int ResetArchives();

// Shut-down: closes every mounted archive and frees the registry. Returns 0.
int FreeArchives();

// One registry entry; an entry with an empty name and no handle is a free slot.
struct ArchiveMount {
    std::string name;
    std::string path;
    ZZIP_DIR* dir = nullptr;
};

// Registers an open archive. Returns 0, -1 for a null argument, -4 when `name` is
// already mounted. The registry owns `dir` only when the result is 0.
int ArchiveRegistryAdd(const char* name, const char* path, ZZIP_DIR* dir);
// Closes and frees the entry mounted under `name`; its slot may be reused.
void ArchiveRegistryRemove(const char* name);
// The entry mounted under `name`, or null (also for a null name).
const ArchiveMount* ArchiveRegistryFind(const char* name);
// Number of mounted archives.
int ArchiveRegistryCount();
// Closes every entry and empties the registry.
void ArchiveRegistryReset();
void ArchiveRegistryFree();
