// fuzz_select_screen.cpp -- select.def text through the select definition, then the
// select screen of a local game type on one of two fixed screen packs, run for up to 512
// frames with both players' keys taken from the input and drawn in every pass now and then.
//
// Input: byte 0 holds the game type (its low four bits, modulo the nine local types), the
// screen pack (bit 6) and the demo flag (bit 7); then the select.def text up to the first
// 0 byte; each later pair of bytes is one frame of keys, player 1 then player 2 (see
// FuzzSelectKeysOf). When the flow completes, slot 0 names a loaded character in a
// palette of 1 to 12; slot 4 names one too wherever the flow writes side 2, and has its
// palette where a cursor chose it.
#include "fuzz/FuzzSelect.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxSelectText = 1 << 11;  // each character line loads a character
constexpr int kMaxFrames = 512;
constexpr int kIdleFrames = 8;
constexpr int kDemoFrames = 320;
constexpr int kLocalGameTypes = 9;  // arcade to watch: the network flow has its own target

// Every widget live: cursors, team menus, stage, cancel and sounds all have their nodes.
constexpr const char* kFullPack =
    "[Select Info]\n"
    "rows = 2\ncolumns = 4\nwrapping = 1\nshowemptyboxes = 1\npos = 90, 170\n"
    "cell.size = 27, 27\ncell.spacing = 2\ncell.bg.spr = 0, 0\ncell.random.spr = 1, 0\n"
    "cell.random.switchtime = 2\np1.cursor.startcell = 0, 0\np2.cursor.startcell = 0, 3\n"
    "portrait.offset = 1, 1\nportrait.scale = 1, 1\n"
    "p1.cursor.active.spr = 1, 0\np1.cursor.done.spr = 0, 0\np1.cursor.move.snd = 0, 0\np1.cursor.done.snd = 0, 1\n"
    "p2.cursor.active.spr = 1, 0\np2.cursor.done.spr = 0, 0\np2.cursor.move.snd = 0, 0\np2.cursor.done.snd = 0, 1\n"
    "p1.face.offset = 18, 13\np2.face.offset = 302, 13\np2.face.facing = -1\np2.face.scale = 2, .5\n"
    "title.offset = 160, 20\ntitle.font = 1, 0, 0\np1.name.offset = 20, 162\np1.name.font = 1, 0, 1\n"
    "p2.name.offset = 300, 162\np2.name.font = 1, 0, -1\n"
    "stage.pos = 160, 230\nstage.active.font = 1\nstage.active2.font = 1, 1\nstage.done.font = 1\n"
    "stage.move.snd = 0, 0\nstage.done.snd = 0, 1\ncancel.snd = 1, 0\nteammenu.move.wrapping = 1\n"
    "p1.teammenu.pos = 20, 30\np1.teammenu.bg.spr = 1, 0\np1.teammenu.selftitle.font = 1, 0, 1\n"
    "p1.teammenu.selftitle.text = \"TEAM\"\np1.teammenu.enemytitle.font = 1\np1.teammenu.enemytitle.text = \"ET\"\n"
    "p1.teammenu.item.offset = 0, 20\np1.teammenu.item.spacing = 0, 12\np1.teammenu.item.font = 1\n"
    "p1.teammenu.item.active.font = 1, 1\np1.teammenu.item.active2.font = 1, 2\n"
    "p1.teammenu.value.icon.spr = 1, 0\np1.teammenu.value.empty.icon.spr = 0, 0\np1.teammenu.value.spacing = 6, 0\n"
    "p1.teammenu.move.snd = 0, 0\np1.teammenu.value.snd = 0, 1\np1.teammenu.done.snd = 1, 0\n"
    "p2.teammenu.pos = 200, 30\np2.teammenu.item.font = 1\np2.teammenu.value.icon.spr = 1, 0\n"
    "p2.teammenu.move.snd = 0, 0\np2.teammenu.done.snd = 1, 0\n"
    "fadein.time = 3\nfadeout.time = 3\n";

// A one-cell grid that may stop on empty cells, a switch time of 0, a start cell far off
// the grid, and no p2 team menu (that widget stays inert).
constexpr const char* kBarePack =
    "[Select Info]\n"
    "rows = 1\ncolumns = 0\nmoveoveremptyboxes = 1\ncell.random.switchtime = 0\n"
    "p1.cursor.startcell = 9, 9\np2.cursor.startcell = -4, 70000\n"
    "p1.cursor.move.snd = 0, 0\np2.cursor.move.snd = 0, 0\np1.teammenu.move.snd = 0, 0\n"
    "stage.move.snd = 0, 0\ncancel.snd = 1, 0\n";

// Side 2's first slot: chosen by a cursor (so with a palette), mirrored from side 1's
// first member, or not written at all.
enum Side2 { kSide2Chosen, kSide2Mirrored, kSide2Unwritten };

Side2 Side2Of(int gameType) {
    switch (gameType) {
    case kGameVersus:
    case kGameTeamVersus:
    case kGameTraining:
    case kGameWatch: return kSide2Chosen;
    case kGameSurvival: return kSide2Unwritten;
    default: return kSide2Mirrored;
    }
}

void CheckSlot(int slot, bool withPalette) {
    const int palette = GetSelectedPalette(slot);
    if (!GetSelectDef().IsCharacterEntry(GetSelectedCharacter(slot))) std::abort();
    if (withPalette && (palette < 1 || palette > 12)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !FuzzSelectFolderReady()) return 0;
    static std::unique_ptr<SystemDef> packs[2] = {FuzzSelectSystemDef(kFullPack), FuzzSelectSystemDef(kBarePack)};
    const int gameType = (data[0] & 0x0F) % kLocalGameTypes;
    SystemDef& pack = *packs[(data[0] >> 6) & 1];
    const bool demo = (data[0] & 0x80) != 0;
    ++data;
    --size;
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = end ? static_cast<size_t>(end - data) : size;
    if (textSize > kMaxSelectText) return 0;
    const uint8_t* keys = end ? end + 1 : data + size;
    const size_t keyBytes = static_cast<size_t>(data + size - keys);

    FuzzSelectResetRun(gameType);
    SelectDef& select = GetSelectDef();
    select.Clear();
    select.ReadTextLines(std::string_view(reinterpret_cast<const char*>(data), textSize));
    select.LoadStageNames();
    int result = 0;
    {
        SelectScreen screen;
        screen.Load(pack, nullptr, demo);
        // A few idle frames finish a fade-out; the demo needs a few hundred to choose.
        result = FuzzSelectRun(screen, keys, keyBytes, demo ? kDemoFrames : kIdleFrames, kMaxFrames);
    }
    if (result == 13 || result == 17) {
        CheckSlot(0, true);
        const Side2 side2 = Side2Of(gameType);
        if (side2 != kSide2Unwritten) CheckSlot(4, side2 == kSide2Chosen);
    }
    // The versus screen and the match take the characters of every slot.
    for (int slot = 0; slot < kSelectionSlots; ++slot) select.GetCharacter(GetSelectedCharacter(slot));
    select.Clear();
    return 0;
}
