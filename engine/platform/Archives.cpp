// Archives.cpp -- the archive registry.
#include "engine/platform/Archives.h"

#include "compat/OsStream.h"

// Opens the path straight from the file system; the name is only checked for null.
SDL_RWops* OpenArchiveFile(const char* name, const char* path, const char* mode) {
    if (!name || !path || !mode) return nullptr;
    return OsOpenStream(path, mode);
}
