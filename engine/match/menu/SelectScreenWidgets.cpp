// SelectScreenWidgets.cpp -- the select screen's widgets: the grid cursor with its random
// cell and demo cursor, the team menu and the stage choice.
#include "engine/match/menu/SelectScreen.h"

#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputState.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "engine/platform/system/StandardRandom.h"

#include <algorithm>

namespace {

// Runs one frame of whichever widget the flow is in and reports through one code: 0 to go on, 1 to
// leave by cancel or by ending a demo, 2 when a choice was made. The cursor path goes from
// MoveCursor through MoveAxis and UpdateRandomCell to ChooseCell, which writes the selection
// tables; in a demo DemoCursor replaces it. A slot's `cursor` is the cell it stands on and
// `resolved` the cell whose character it stands for. The team menu and the stage choice change
// only the screen's own state.
constexpr uint32_t kDemoAnyInput = 0xFF5FFF;  // player 1 input that ends a demo screen
constexpr uint32_t kButtons = 0x3F0;          // a, b, c, x, y, z
constexpr int kPaletteShift = 6;              // start or capture held: the second six palettes
constexpr int kDemoMoveEvery = 4;             // frames between the demo cursor's jumps
constexpr int kTeamCountMin = 2, kTeamCountMax = 4;

// The palette each button chooses; a later row wins over an earlier one.
constexpr struct {
    uint32_t button;
    int palette;
} kPaletteButtons[] = {
    {kInputA, 1}, {kInputB, 2}, {kInputC, 3}, {kInputX, 4}, {kInputY, 5}, {kInputZ, 6},
};

int ButtonPalette(uint32_t pressed, uint32_t held) {
    // Without a mapped button the palette is 1. A and C pressed together give 3, as the later row
    // wins; with start held that becomes 3 + 6 = 9.
    int palette = 1;
    for (const auto& row : kPaletteButtons) {
        if (pressed & row.button) palette = row.palette;
    }
    return held & (kInputStart | kInputCapture) ? palette + kPaletteShift : palette;
}

// Standard-generator draws for cursor effects: the high bits of the value.
int HalfRandom(int count) { return (StandardRandom() >> 1) % count; }

}  // namespace

int SelectScreen::InertWidget(int player) const {
    // Stands in for a widget whose tree node is missing. It never returns 2, so such a widget can
    // be left but nothing can be chosen in it.
    if (demo_) return Held(0) & kDemoAnyInput ? 1 : 0;
    if (!(Pressed(player) & kInputEscape)) return 0;
    PlaySound(Tree("cancel"), "");
    return 1;
}

int SelectScreen::MoveCursor(int slot, int player, int soundSide) {
    if (slot < 0 || slot >= kSlots) return 0;
    KeyTreeNode* sideNode = Tree(soundSide == 0 ? "p1" : "p2");
    if (!sideNode) return InertWidget(player);
    if (demo_) return DemoCursor(slot, sideNode);
    const uint32_t pressed = Pressed(player);
    Slot& s = slots_[slot];
    const int before = s.cursor;
    // The tests run in sequence on the updated cursor, so down and right in one frame make a
    // diagonal move. The sound compares start and end, so it plays once at most.
    if (pressed & kInputDown) s.cursor = MoveAxis(s.cursor, true, 1);
    if (pressed & kInputUp) s.cursor = MoveAxis(s.cursor, true, -1);
    if (pressed & kInputLeft) s.cursor = MoveAxis(s.cursor, false, -1);
    if (pressed & kInputRight) s.cursor = MoveAxis(s.cursor, false, 1);
    if (s.cursor != before) PlaySound(sideNode, "cursor.move");
    // Has to follow the move and precede ChooseCell, so that `resolved` matches the new cell in
    // the same frame.
    UpdateRandomCell(slot);
    // Escape is tested before the buttons and wins when both are pressed in one frame.
    if (pressed & kInputEscape) {
        PlaySound(Tree("cancel"), "");
        return 1;
    }
    if (!(pressed & kButtons)) return 0;
    return ChooseCell(slot, pressed, Held(player), sideNode);
}

int SelectScreen::DemoCursor(int slot, KeyTreeNode* sideNode) {
    if (Held(0) & kDemoAnyInput) return 1;
    Slot& s = slots_[slot];
    const int characters = CountCharacterCells();
    // A grid without characters has nothing to show: the demo goes back at once.
    if (characters == 0) return 1;
    if (frameCounter_ % kDemoMoveEvery == 0) {
        s.cursor = s.resolved = NthCharacterCell(HalfRandom(characters));
        PlaySound(sideNode, "cursor.move");
    }
    // The value is tested before it is lowered, so a countdown of 2 returns 0 for 2, 1 and 0 and
    // chooses on the fourth call. The new countdown is set for the next choice: a draw of 47 gives
    // 47 % 30 + 60 = 77.
    if (demoCountdown_-- >= 0) return 0;
    demoCountdown_ = StandardRandom() % 30 + 60;
    // The cursor may not have jumped yet and can still stand on a cell without a character; the
    // demo then ends instead of choosing.
    if (cells_[static_cast<size_t>(s.cursor)].kind != SelectCell::kCharacter) return 1;
    SetSelectedPalette(slot, StandardRandom() % 12 + 1);
    s.resolved = s.cursor;
    SetSelectedCharacter(slot, s.cursor);
    return 2;
}

int SelectScreen::StepAxis(int pos, int step, int size) const {
    // On an axis of 5, a step of +1 from 4 gives 0 with wrapping and stays at 4 without.
    pos += step;
    if (pos < 0) return layout_.wrapping ? size - 1 : 0;
    if (pos >= size) return layout_.wrapping ? 0 : size - 1;
    return pos;
}

int SelectScreen::MoveAxis(int cell, bool row, int step) const {
    const int r = cell / columns_, c = cell % columns_;
    const int size = row ? rows_ : columns_;
    // The lambdas hold the other coordinate fixed, so one search serves both rows and columns.
    auto at = [&](int p) { return row ? CellAt(p, c) : CellAt(r, p); };
    auto empty = [&](int p) { return cells_[static_cast<size_t>(at(p))].kind == SelectCell::kEmpty; };
    const int first = StepAxis(row ? r : c, step, size);
    int found = first;
    if (!layout_.moveOverEmpty && empty(first)) {
        int p = first;
        // Looks past empty cells in the same direction: from column 1, with 2 and 3 empty, it
        // lands on 4. Without wrapping StepAxis sticks at the edge, so the bound on n is what ends
        // the search; `found` then stays on the empty first cell and the check below rejects it.
        for (int n = 0; n < size; ++n) {
            p = StepAxis(p, step, size);
            if (!empty(p)) {
                found = p;
                break;
            }
        }
    }
    const int next = at(found);
    // Nowhere to stop on this line: the cursor stays.
    if (next != cell && !layout_.moveOverEmpty && cells_[static_cast<size_t>(next)].kind == SelectCell::kEmpty) return cell;
    return next;
}

void SelectScreen::UpdateRandomCell(int slot) {
    Slot& s = slots_[slot];
    SelectCell& cell = cells_[static_cast<size_t>(s.cursor)];
    if (cell.kind != SelectCell::kRandom) {
        s.resolved = s.cursor;
        return;
    }
    // switchTime is a divisor and must not be zero. Between switches `resolved` is left alone, so
    // a cursor that has just arrived keeps its previous character until the next switch.
    if (frameCounter_ % layout_.switchTime != 0) return;
    std::vector<int> others;
    for (size_t i = 0; i < cells_.size(); ++i) {
        // Leaving out the character now shown makes each switch visible. If no other is left, the
        // cell keeps the one it has.
        if (cells_[i].kind == SelectCell::kCharacter && cells_[i].character != cell.character) {
            others.push_back(static_cast<int>(i));
        }
    }
    if (others.empty()) return;
    const int pick = others[static_cast<size_t>(HalfRandom(static_cast<int>(others.size())))];
    // Written into the grid cell, not the slot, so two cursors on the same random cell share the
    // shown character.
    cell.character = cells_[static_cast<size_t>(pick)].character;
    cell.shownCell = pick;
    s.resolved = pick;
}

int SelectScreen::ChooseCell(int slot, uint32_t pressed, uint32_t held, KeyTreeNode* sideNode) {
    // The palette is stored before the cell is examined, so it changes even when the choice is
    // refused.
    SetSelectedPalette(slot, ButtonPalette(pressed, held));
    Slot& s = slots_[slot];
    SelectCell& cell = cells_[static_cast<size_t>(s.cursor)];
    if (cell.kind == SelectCell::kEmpty) return 0;
    if (cell.kind == SelectCell::kRandom) {
        // The final character comes from the game's generator, not the one shown.
        s.resolved = -1;
        const int characters = CountCharacterCells();
        if (characters > 0) {
            s.resolved = NthCharacterCell(GameRandom() % characters);
            cell.character = cells_[static_cast<size_t>(s.resolved)].character;
            cell.shownCell = s.resolved;
        }
        SetSelectedCharacter(slot, s.resolved);
    } else {
        SetSelectedCharacter(slot, s.cursor);
    }
    const int entry = GetSelectedCharacter(slot);
    // Refuses a random cell in a grid without characters, where the entry is -1, and a cell with
    // no character loaded. The table then holds 0, which is also a valid entry, so only the return
    // value 2 tells that something was chosen.
    if (entry >= 0 && static_cast<size_t>(entry) < cells_.size() && cells_[static_cast<size_t>(entry)].character) {
        PlaySound(sideNode, "cursor.done");
        return 2;
    }
    SetSelectedCharacter(slot, 0);
    return 0;
}

int SelectScreen::UpdateTeamMenu(int side, int player, int treeSide) {
    if (side < 0 || side > 1) return 0;
    KeyTreeNode* node = Tree(treeSide == 0 ? "p1.teammenu" : "p2.teammenu");
    if (!node) return InertWidget(player);
    const int gameType = GetGameType();
    const bool twoItems = side == 1 && (gameType == kGameSurvival || gameType == kGameSurvivalCoop);
    const int items = twoItems ? 2 : 3;
    SideMenu& team = teams_[side];
    // An item left on Turns is pulled back to Simul when side 2 has only two rows.
    team.item = std::clamp(team.item, 0, items - 1);
    const uint32_t pressed = Pressed(player);
    const int before = team.item;
    auto move = [&](int step) {
        const int next = team.item + step;
        // Adding `items` keeps the remainder from going negative: up from row 0 of 3 gives (0 - 1
        // + 3) % 3 = 2.
        team.item = layout_.teamWrapping ? (next + items) % items : std::clamp(next, 0, items - 1);
    };
    if (pressed & kInputDown) move(1);
    if (pressed & kInputUp) move(-1);
    if (team.item != before) PlaySound(node, "move");
    // Taken after the move, so left or right in the same frame changes the row just reached.
    // Single has no count to change.
    int* count = team.item == kTeamSimul ? &team.simul : team.item == kTeamTurns ? &team.turns : nullptr;
    if (count) {
        // Side 1 lowers with left; side 2, facing it, lowers with right.
        const uint32_t lower = side == 0 ? kInputLeft : kInputRight;
        const uint32_t raise = side == 0 ? kInputRight : kInputLeft;
        auto change = [&](int step) {
            const int next = std::clamp(*count + step, kTeamCountMin, kTeamCountMax);
            if (next != *count) PlaySound(node, "value");
            *count = next;
        };
        if (pressed & lower) change(-1);
        if (pressed & raise) change(1);
    }
    if (pressed & kInputEscape) {
        PlaySound(Tree("cancel"), "");
        return 1;
    }
    if (!(pressed & kButtons)) return 0;
    PlaySound(node, "done");
    team.done = true;
    return 2;
}

int SelectScreen::UpdateStageSelect(int player) {
    if (demo_) {
        if (Held(0) & kDemoAnyInput) return 1;
        // A demo never shows a stage choice: it settles on random in its first call, unless input
        // ends it.
        stage_.index = kStageRandom;
        stage_.done = true;
        return 2;
    }
    const uint32_t pressed = Pressed(player);
    if (pressed & kInputEscape) {
        PlaySound(Tree("cancel"), "");
        return 1;
    }
    // Escape above still works once the stage is done; moving and choosing again do not.
    if (stage_.done) return 0;
    const int last = GetSelectDef().StageCount() - 1;
    const int before = stage_.index;
    // Random sits between the last stage and the first: with 3 stages, right from 2 gives random
    // and right again gives 0. With no stages, `last` equals random's -1 and the choice stays
    // there.
    if (pressed & kInputLeft) stage_.index = stage_.index <= kStageRandom ? last : stage_.index - 1;
    if (pressed & kInputRight) stage_.index = stage_.index >= last ? kStageRandom : stage_.index + 1;
    if (stage_.index != before) PlaySound(Tree("stage"), "move");
    if (!(pressed & kButtons)) return 0;
    PlaySound(Tree("stage"), "done");
    stage_.done = true;
    return 2;
}
