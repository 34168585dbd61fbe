// CharacterLoad.cpp -- loading a character's files and releasing them again.
#include "engine/actors/characters/Character.h"

#include "compat/OsFile.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/script/CompiledScript.h"

#include <string>

namespace {

// Fills a character from its definition file and the files that it names, and empties it again.
// Load starts with Unload, mounts the archive, parses the definition, then takes sprites, palette,
// animations, sounds, commands and script in that order, most of them only when their flag is set.
// Sprites are the one part whose failure ends the load. The owned pointers hold what was loaded,
// while the plain pointers beside them are what other methods use and what helpers borrow.
constexpr const char* kArchiveName = "ARC:";
constexpr int kPaletteKeyCount = 12;

std::string PaletteKey(int number) { return "pal" + std::to_string(number); }

// The file that key `key` of [Files] names, found beside the definition file. Without
// the key the name is `fallback`.
std::string FindCharacterFile(const Character& c, const std::string& defPath, const char* key,
                              const std::string& fallback = "") {
    std::string found;
    FindDataFile(found, defPath, c.GetString("Files", key, 0, fallback.c_str()));
    return found;
}

// Reads `stream` to its end into `out`; false when a read fails or the file is larger
// than the whole-file bound (then `out` holds nothing usable).
bool ReadStreamBounded(SDL_RWops* stream, std::vector<uint8_t>& out) {
    uint8_t chunk[16384];
    for (;;) {
        const int n = SDL_RWread(stream, chunk, 1, sizeof chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        // Tested before the append, so `out` never grows past the bound; a file of exactly
        // kMaxWholeFileBytes still passes.
        if (static_cast<long long>(out.size()) + n > kMaxWholeFileBytes) return false;
        out.insert(out.end(), chunk, chunk + n);
    }
}

// Reads up to one palette file's bytes from `stream`; returns how many were read.
int ReadPaletteBytes(SDL_RWops* stream, uint8_t (&bytes)[kPaletteFileBytes]) {
    int got = 0;
    // One read may return less than asked for, so reading goes on until the buffer is full or the
    // stream gives no more.
    while (got < kPaletteFileBytes) {
        const int n = SDL_RWread(stream, bytes + got, 1, kPaletteFileBytes - got);
        if (n <= 0) break;
        got += n;
    }
    return got;
}

}  // namespace

int Character::Load(const std::string& path, int flags) {
    Unload();
    int mounted = 0;
    if (!(flags & kLoadNoMount)) mounted = MountArchive(kArchiveName, path.c_str());
    const std::string defPath = ReplaceExtension(path, ".def");
    // With kLoadNoMount `mounted` stays 0 and the definition is still parsed. After a failed mount
    // it is not, and the keys looked up below take their fallbacks.
    if (mounted == 0) TextParser::Load(defPath);

    ownedSprites = std::make_unique<SpriteArchive>();
    sprites = ownedSprites.get();
    if (ownedSprites->Load(FindCharacterFile(*this, defPath, "sprite"), (flags & kLoadAllSprites) != 0) < 1) {
        // The borrowed pointer is cleared along with its owner, so nothing is left pointing at the
        // freed archive.
        sprites = nullptr;
        ownedSprites.reset();
        UnmountArchive(kArchiveName);
        return -1;
    }
    // Needs the sprites loaded above, since the palette is applied to them.
    if (flags & kLoadPalette) LoadPalette(defPath);
    if (flags & kLoadAnimations) {
        ownedAnimations = std::make_unique<AnimationSet>();
        ownedAnimations->SetSpriteArchive(sprites);
        ownedAnimations->Load(FindCharacterFile(*this, defPath, "anim"));
        animations = ownedAnimations.get();
    }
    if (flags & kLoadSounds) {
        ownedSounds = std::make_unique<SoundArchive>();
        ownedSounds->Load(FindCharacterFile(*this, defPath, "sound"));
        sounds = ownedSounds.get();
    }
    // The player needs the animations it plays.
    if ((flags & kLoadAnimPlayer) && animations) {
        auto player = std::make_unique<AnimPlayer>();
        player->SetAction(animations->FindAction(0));
        SetAnimPlayer(std::move(player));
    }
    if (flags & kLoadCommands) {
        ownedCommands = LoadCommandFile(FindCharacterFile(*this, defPath, "cmd"));
        commands = ownedCommands.get();
    }
    if (flags & kLoadScript) LoadScript(defPath);
    UnmountArchive(kArchiveName);
    return 0;
}

// Picks a palette file and recolours the sprites with it. A paletteNo whose key exists is kept;
// otherwise numbers from 1 to 12 are drawn until one has a key, and paletteNo keeps that choice.
// When no key exists or the file can't be opened, the sprites keep their own colours.
void Character::LoadPalette(const std::string& defPath) {
    bool anyKey = false;
    // The drawing loop below ends only on an existing key, so at least one must be known to exist
    // first.
    for (int n = 1; n <= kPaletteKeyCount && !anyKey; ++n) anyKey = Has("Files", PaletteKey(n), 0);
    if (!anyKey) return;
    while (!Has("Files", PaletteKey(paletteNo), 0)) paletteNo = GameRandom() % kPaletteKeyCount + 1;
    const std::string file = FindCharacterFile(*this, defPath, PaletteKey(paletteNo).c_str());
    SDL_RWops* stream = OpenArchiveFile(kArchiveName, file.c_str(), "rb");
    if (!stream) return;
    uint8_t bytes[kPaletteFileBytes] = {};
    // Whole colours only: 10 bytes read give 3 colours, and the tenth byte is ignored. Entries not
    // reached stay zero.
    const int colours = ReadPaletteBytes(stream, bytes) / 3;
    SDL_RWclose(stream);
    SDL_Color palette[256] = {};
    for (int i = 0; i < colours; ++i) {
        // The file stores the colours in reverse: bytes 0 to 2 go to entry 255, bytes 3 to 5 to
        // entry 254.
        SDL_Color& entry = palette[255 - i];
        entry.r = bytes[3 * i];
        entry.g = bytes[3 * i + 1];
        entry.b = bytes[3 * i + 2];
    }
    if (sprites) sprites->ApplyPalette(palette);
}

// Creates the script object before looking for its file, so `script` is set even when the file is
// missing and the reads of constants and info below always have an object. ReadStreamBounded
// appends, so scriptImage must be empty on entry; the Unload at the start of Load sees to that.
void Character::LoadScript(const std::string& defPath) {
    ownedScript = std::make_unique<CompiledScript>();
    script = ownedScript.get();
    // Without a "bin" key the script is sought under the definition's own name, x.def giving
    // x.bin.
    const std::string file = FindCharacterFile(*this, defPath, "bin", FileNamePart(ReplaceExtension(defPath, ".bin")));
    if (SDL_RWops* stream = OpenArchiveFile(kArchiveName, file.c_str(), "rb")) {
        const bool whole = ReadStreamBounded(stream, scriptImage);
        SDL_RWclose(stream);
        // A partly read image is dropped, so the script is never loaded from a truncated file.
        if (!whole) scriptImage.clear();
        if (!scriptImage.empty()) script->Load(scriptImage.data(), scriptImage.size());
    }
    lifeMax = ScriptConstInt(scCONST_DATA_LIFE);
    const int32_t powerConst = ScriptConstInt(scCONST_DATA_POWER);
    // A constant of 5000 gives a maximum of 5000 and a full bar; 0 or less gives a maximum of 3000
    // and an empty bar.
    powerMax = powerConst > 0 ? powerConst : 3000;
    power = powerConst > 0 ? powerConst : 0;
    name = std::string(script->info.name);
    displayName = std::string(script->info.displayName);
    authorName = std::string(script->info.author);
    height = ScriptConstFloat(scCONST_SIZE_HEIGHT);
    projDoScale = ScriptConstInt(scCONST_SIZE_PROJ_DOSCALE) != 0;
}

void Character::Unload() {
    bindTarget = ObjectHandle();
    bindTime = 0;
    entries.clear();
    defSection_.clear();
    // A helper only borrows these resources from its maker, so it leaves them alone. For the
    // others each plain pointer is cleared before its owner frees the object.
    if (GetKind() != kKindHelper) {
        // The player plays actions of the animation set freed here.
        animPlayer.reset();
        animations = nullptr;
        ownedAnimations.reset();
        sounds = nullptr;
        ownedSounds.reset();
        commands = nullptr;
        ownedCommands.reset();
        sprites = nullptr;
        ownedSprites.reset();
        // The context refers to the script's code and strings, so it lets go of them before the
        // script is freed.
        context.code = ScriptCode{};
        context.strings = nullptr;
        script = nullptr;
        ownedScript.reset();
        scriptImage.clear();
        scriptImage.shrink_to_fit();
        customStateOwner = Handle<Character>();
    }
    hitPause = 0;
    angleDrawOn = 0;
    angleScaleX = angleScaleY = 1.0f;
    drawAngle = 0.0f;
    physics = 'N';
    stateNo = prevStateNo = 0;
    // Differs from stateNo on purpose: the first RunStates sees a pending change and so enters a
    // state properly, 190 unless another is chosen before.
    nextStateNo = 190;
    stateTime = 0;
    ctrl = 1;
    vel = Vec3{};
    side = 0;
    inputIndex = 0;
    keyControl = 1;
    combat.hitDef.present = 0;
    transOverrideTicks = 0;
}
