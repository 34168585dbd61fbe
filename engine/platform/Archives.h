// Archives.h -- data-file lookup and the archive registry.
#pragma once

#include <SDL.h>

// Opens `path` through the archive mounted under `name` (by its base name, without
// regard to case), else from the file system. Returns null when neither opens it.
SDL_RWops* OpenArchiveFile(const char* name, const char* path, const char* mode);
