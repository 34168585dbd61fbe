// OsStream.h -- SDL streams over the operating system's files.
//
// The engine opens every file stream here (never SDL_RWFromFile on a path of its own),
// so the path rules of OsFile.h hold for SDL's readers and writers too.
#pragma once

#include <SDL.h>

#include <string>

// Opens a file as an SDL stream that closes the file when the stream is closed.
// Returns null on failure (reading modes open regular files only).
SDL_RWops* OsOpenStream(const std::string& path, const char* mode);
