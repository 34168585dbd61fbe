// fuzz_end_screens.cpp -- the versus, continue and win screens built from a hostile
// screen pack: its lines read into the map and the trees, then each screen run for a
// few dozen frames of scripted player 1 input and drawn into a software surface, with
// two fonts, a sprite file and two characters with portraits to draw.
//
// Input: byte 0 chooses the team modes (bits 0-1 side 1, 4-5 side 2), member counts
// (bits 2-3), game type (bit 6) and demo flag (bit 7); the next 16 bytes are eight
// frames of raw input (u16 each, repeated); the rest is the system.def text.
#include "content/formats/FontWriter.h"
#include "content/formats/PcxWriter.h"
#include "content/formats/SpriteArchiveWriter.h"
#include "engine/actors/characters/Character.h"
#include "engine/match/menu/ContinueScreen.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/menu/VersusScreen.h"
#include "engine/match/menu/WinScreen.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/system/GameType.h"
#include "fuzz/FuzzStage.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr size_t kHeader = 17;
constexpr int kFrames = 48;

// Raw input from the input's frame table, one entry per poll, cycling.
class ScriptedInput : public InputDevice {
public:
    explicit ScriptedInput(const uint8_t* frames) : frames_(frames) {}
    uint32_t Read(int) override {
        const size_t at = 2 * (next_++ % 8);
        return static_cast<uint32_t>(frames_[at]) | static_cast<uint32_t>(frames_[at + 1]) << 8;
    }
    bool IsLocal() const override { return true; }

private:
    const uint8_t* frames_;
    size_t next_ = 0;
};

PcxPicture SolidPicture(int w, int h, uint8_t index) {
    PcxPicture p;
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w * h), index);
    p.palette.assign(256, {180, 90, 40});
    return p;
}

// A fixed-width font of the printable ASCII characters, 4x4 each.
const std::string& FontBytes() {
    static const std::string bytes = [] {
        FontFile file;
        file.pcx = WritePcx(SolidPicture(4 * 95, 4, 1));
        file.text = "[Def]\nSize = 4, 4\nSpacing = 1, 0\nType = Fixed\n[Map]\n";
        for (char c = ' '; c <= '~'; ++c) file.text += std::string(1, c) + "\n";
        return WriteFont(file);
    }();
    return bytes;
}

// A sprite file with the portraits (9000, 0 and 1) and a few element sprites.
const std::string& SpritePath() {
    static const std::string path = [] {
        SffArchive archive;
        const int numbers[][2] = {{0, 0}, {0, 1}, {1, 0}, {9000, 0}, {9000, 1}};
        for (const auto& n : numbers) {
            SffSprite sprite;
            sprite.group = n[0];
            sprite.image = n[1];
            sprite.axisX = 2;
            sprite.axisY = 3;
            sprite.pcx = WritePcx(SolidPicture(6, 5, 2));
            archive.sprites.push_back(sprite);
        }
        const std::string bytes = WriteSpriteArchive(archive);
        return WriteScratchFile("screens.sff", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }();
    return path;
}

std::unique_ptr<Font> MakeFont() {
    auto font = std::make_unique<Font>();
    const std::string& bytes = FontBytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream) {
        font->LoadFromStream(stream);
        SDL_RWclose(stream);
    }
    return font;
}

// Music would wait on the mixer for every input: leave it out.
void DropMusicKeys(SystemDef& def) {
    for (auto it = def.entries.begin(); it != def.entries.end();) {
        const std::string& key = it->first;
        const bool music = key.size() >= 6 && (key[0] | 0x20) == 'm' && (key[1] | 0x20) == 'u' &&
                           (key[2] | 0x20) == 's' && (key[3] | 0x20) == 'i' && (key[4] | 0x20) == 'c' && key[5] == '@';
        it = music ? def.entries.erase(it) : ++it;
    }
}

// Two characters in the select definition, with portraits and names; the selection
// and team modes from `config`.
void SetUpSelection(uint8_t config) {
    SelectDef& select = GetSelectDef();
    select.Clear();
    for (const char* name : {"Fuzz %s %d", "Second"}) {
        SelectEntry entry;
        entry.kind = kSelectEntryCharacter;
        entry.character = std::make_unique<Character>();
        entry.character->ownedSprites = std::make_unique<SpriteArchive>();
        if (entry.character->ownedSprites->Load(SpritePath(), true) > 0) {
            entry.character->sprites = entry.character->ownedSprites.get();
        }
        entry.character->displayName = name;
        select.characterEntries.push_back(std::move(entry));
    }
    const TeamMode modes[] = {kTeamSingle, kTeamSimul, kTeamTurns, kTeamSimul};
    GetTeamSetup(1) = {modes[config & 3], 1 + ((config >> 2) & 3), 0};
    GetTeamSetup(2) = {modes[(config >> 4) & 3], 4 - ((config >> 2) & 3), 0};
    for (int slot = 0; slot < 8; ++slot) SetSelectedCharacter(slot, slot % 3 == 2 ? -1 : slot % 2);
    SetGameType((config & 0x40) != 0 ? kGameTeamVersus : kGameVersus);
}

// Updates every frame; draws every fourth (the full-screen fades dominate the time).
void RunScreen(GameObject& screen) {
    for (int frame = 0; frame < kFrames && !screen.IsDead(); ++frame) {
        GetInputManager().Poll();
        const int result = screen.Update(0);
        if (frame % 4 == 0 || result != 0) {
            PrepareStageDraw();
            for (int pass = 0; pass < 4; ++pass) screen.Draw(StageDrawTarget(), pass);
        }
        if (result != 0) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    SilenceStandardOutput();
    const uint8_t config = data[0];
    ResetInputManager();
    GetInputManager().SetInputDevice(0, std::make_unique<ScriptedInput>(data + 1));
    SetUpSelection(config);

    SystemDef def;
    def.ReadTextLines(std::string_view(reinterpret_cast<const char*>(data + kHeader), size - kHeader));
    DropMusicKeys(def);
    def.fonts.push_back(MakeFont());
    def.fonts.push_back(MakeFont());
    auto sprites = std::make_unique<SpriteArchive>();
    if (sprites->Load(SpritePath(), true) > 0) def.sprites = std::move(sprites);
    {
        VersusScreen versus;
        versus.Load(&def, nullptr, (config & 0x80) != 0);
        RunScreen(versus);
    }
    {
        ContinueScreen asked(&def, def.continueTree.get());
        RunScreen(asked);
    }
    {
        WinScreen won(&def, def.winTree.get());
        RunScreen(won);
    }
    GetSelectDef().Clear();
    ResetSelection();
    ResetInputManager();
    return 0;
}
