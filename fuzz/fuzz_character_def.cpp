// The character definition reader on arbitrary bytes, then the lookups the loader
// makes and a helper copying the entries.
#include "engine/actors/characters/Character.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    Character c;
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) return 0;
    c.ReadLines(stream);
    SDL_RWclose(stream);
    for (const char* key : {"sprite", "anim", "sound", "cmd", "bin", "pal1", "pal12"}) {
        c.GetString("Files", key, 0, "");
        c.GetInt("Files", key, 1, 0);
    }
    std::unique_ptr<Character> helper = c.MakeHelper();
    if (helper && helper->entries.size() != c.entries.size()) __builtin_trap();
    return 0;
}
