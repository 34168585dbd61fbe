// FuzzSelect.h -- what the select screen fuzz targets share: a small game folder made the
// base directory once per process (two characters with portraits, two stages, a screen
// pack sprite file and font), a system definition read from fixed [Select Info] text,
// both players' keys held by the target, and a screen run frame by frame and drawn in
// every pass.
//
// Rules: the game folder lives in the scratch folder and stays for the whole run; the
// standard generator counts up from 0 for every input, so a run is repeatable.
#pragma once

#include "content/formats/FontWriter.h"
#include "content/formats/PcxWriter.h"
#include "content/formats/SpriteArchiveWriter.h"
#include "engine/match/menu/SelectScreen.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputDevices.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/StandardRandom.h"
#include "fuzz/FuzzStage.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Both players' raw keys for the next frame.
inline uint32_t fuzzSelectKeys[2] = {0, 0};

// An input device reporting what the target holds in fuzzSelectKeys.
class FuzzHeldKeys : public InputDevice {
public:
    uint32_t Read(int player) override { return fuzzSelectKeys[player == 0 ? 0 : 1]; }
    bool IsLocal() const override { return true; }
};

// The keys one input byte holds: directions in the low four bits, the high four a button
// code (1 to 6 a to z, 7 z with start, 8 escape, 9 a with the capture key, else none).
inline uint32_t FuzzSelectKeysOf(uint8_t byte) {
    constexpr uint32_t kCodes[16] = {
        0, kInputA, kInputB, kInputC, kInputX, kInputY, kInputZ, kInputZ | kInputStart,
        kInputEscape, kInputA | kInputCapture, 0, 0, 0, 0, 0, 0,
    };
    return (byte & 0x0Fu) | kCodes[byte >> 4];
}

inline int fuzzSelectDraws = 0;
inline int FuzzSelectCountingRandom() { return fuzzSelectDraws++ & 0x7FFFFFFF; }

// A sprite file of `sprites`, each a small test picture.
inline std::string FuzzSelectSprites(std::initializer_list<std::pair<int, int>> sprites) {
    SffArchive sff;
    int seed = 1;
    for (const auto& [group, image] : sprites) {
        SffSprite sprite;
        sprite.group = group;
        sprite.image = image;
        sprite.pcx = WritePcx(MakeTestPicture(3 + seed, 2 + seed, seed));
        sff.sprites.push_back(sprite);
        ++seed;
    }
    return WriteSpriteArchive(sff);
}

// Writes the game folder once and makes it the base directory. False when it cannot.
inline bool FuzzSelectFolderReady() {
    static const bool ready = [] {
        SilenceStandardOutput();
        const std::string& root = FuzzScratchFolder();
        if (root.empty()) return false;
        auto write = [&root](const std::string& relative, const std::string& bytes) {
            std::filesystem::create_directories(std::filesystem::path(root + relative).parent_path());
            return !WriteScratchFile(relative, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).empty();
        };
        const std::string portraits = FuzzSelectSprites({{9000, 0}, {9000, 1}});
        bool ok = write("chars/ava/ava.def",
                        "[Info]\nname = \"ava\"\n[Files]\nsprite = ava.sff\n[Arcade]\nintro.storyboard = intro.def\n"
                        "ending.storyboard = end.def\n") &&
                  write("chars/ava/ava.sff", portraits) &&
                  write("chars/bo/bo.def", "[Info]\nname = \"bo\"\n[Files]\nsprite = bo.sff\n") &&
                  write("chars/bo/bo.sff", portraits) && write("stages/one.def", "[Info]\nname = \"Dock\"\n") &&
                  write("stages/two.def", "[Camera]\nstartx = 0\n") &&
                  write("data/system.sff", FuzzSelectSprites({{0, 0}, {1, 0}}));
        FontFile font;
        font.pcx = WritePcx(MakeTestPicture(40, 4, 3));
        font.text = "[Def]\nType = Fixed\nSize = 4, 4\nSpacing = 1, 0\n[Map]\nA\nB\nC\nD\nE\nS\nT\n0\n1\n2\n:\n";
        ok = ok && write("data/font.fnt", WriteFont(font));
        if (ok) SetBaseDirectory(BackslashSeparated(root) + "quellmoth");
        return ok;
    }();
    return ready;
}

// A system definition read from `selectInfo` with the folder's sprite file and font.
inline std::unique_ptr<SystemDef> FuzzSelectSystemDef(const char* selectInfo) {
    auto def = std::make_unique<SystemDef>();
    def->ReadTextLines(std::string_view(selectInfo));
    def->sprites = std::make_unique<SpriteArchive>();
    def->sprites->Load(FuzzScratchFolder() + "data/system.sff", true);
    auto font = std::make_unique<Font>();
    if (font->Load(FuzzScratchFolder() + "data/font.fnt") > 0) def->fonts.push_back(std::move(font));
    return def;
}

// Everything the last input may have changed, back to the start of a run.
inline void FuzzSelectResetRun(int gameType) {
    fuzzSelectDraws = 0;
    fuzzSelectKeys[0] = fuzzSelectKeys[1] = 0;
    SetStandardRandomSource(&FuzzSelectCountingRandom);
    ResetGameRandom();
    ResetSelection();
    ResetInputManager();
    GetInputManager().SetInputDevice(0, std::make_unique<FuzzHeldKeys>());
    GetInputManager().SetInputDevice(1, std::make_unique<FuzzHeldKeys>());
    SetGameType(gameType);
}

// One frame of `screen` with these keys; its result. Drawing costs far more than a frame,
// so the screen is drawn in every pass only when `draw` is set.
inline int FuzzSelectFrame(SelectScreen& screen, uint32_t p1, uint32_t p2, bool draw) {
    fuzzSelectKeys[0] = p1;
    fuzzSelectKeys[1] = p2;
    GetInputManager().Poll();
    const int result = screen.Update(0);
    if (draw) {
        for (int pass = 0; pass < 4; ++pass) screen.Draw(StageDrawTarget(), pass);
    }
    return result;
}

// Runs `screen` for the frames of `keys` (a pair of bytes each, see FuzzSelectKeysOf)
// and then `idleFrames` without keys, at most `maxFrames` in all, until it gives a
// result. It is drawn on its first frame, whenever its state changed, every 32nd frame
// and on its last. Returns the result (0 when it ran out of frames).
inline int FuzzSelectRun(SelectScreen& screen, const uint8_t* keys, size_t keyBytes, int idleFrames, int maxFrames) {
    PrepareStageDraw();
    const long long frames = std::min<long long>(static_cast<long long>(keyBytes / 2) + idleFrames, maxFrames);
    int result = 0, lastState = -1;
    for (long long frame = 0; frame < frames && result == 0; ++frame) {
        const size_t at = static_cast<size_t>(frame) * 2;
        const uint8_t p1 = at < keyBytes ? keys[at] : 0, p2 = at + 1 < keyBytes ? keys[at + 1] : 0;
        const bool draw = screen.State() != lastState || frame % 32 == 0 || frame + 1 == frames;
        lastState = screen.State();
        result = FuzzSelectFrame(screen, FuzzSelectKeysOf(p1), FuzzSelectKeysOf(p2), draw);
    }
    return result;
}
