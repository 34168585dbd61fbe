// fuzz_character_zip.cpp -- a character loaded whole from a zip archive of arbitrary
// bytes: its definition, sprites, palette, animations, sounds, commands and compiled
// script, as a match loads it.
#include "engine/actors/characters/Character.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/GameRandom.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceStandardOutput();
    OpenDummyMixer();  // so the sounds are decoded into chunks
    const std::string zip = WriteScratchFile("fighter.zip", data, size);
    if (zip.empty()) return 0;
    ResetArchives();
    ResetGameRandom();  // the palette draw is the same for the same input
    {
        auto character = std::make_unique<Character>();
        character->paletteNo = 1 + static_cast<int>(size % 12);
        if (character->Load(zip, kLoadForMatch) == 0) {
            std::unique_ptr<Character> helper(character->CreateHelper());
        }
    }
    FreeArchives();
    RemoveScratchFile(zip);
    return 0;
}
