// OsStream.cpp -- SDL streams over OsOpenFile.
#include "compat/OsStream.h"

#include "compat/OsFile.h"

// Hands the opened FILE to an SDL stream that closes it; without a stream, it is closed here.
SDL_RWops* OsOpenStream(const std::string& path, const char* mode) {
    FILE* f = OsOpenFile(path, mode);
    if (!f) return nullptr;
    SDL_RWops* rw = SDL_RWFromFP(f, 1);
    if (!rw) std::fclose(f);
    return rw;
}
