// Selection.cpp -- the selection tables.
#include "engine/match/menu/Selection.h"

#include <algorithm>

namespace {

// Keeps the one set of selection tables and guards access by slot or side, so that a bad slot
// reads a fallback and writes nothing.
SelectionTables tables;

bool IsSlot(int slot) { return slot >= 0 && slot < kSelectionSlots; }

}  // namespace

SelectionTables& GetSelection() { return tables; }

int GetSelectedCharacter(int slot) { return IsSlot(slot) ? tables.selectedCharacter[slot] : -1; }

void SetSelectedCharacter(int slot, int entry) {
    if (IsSlot(slot)) tables.selectedCharacter[slot] = entry;
}

int GetSelectedPalette(int slot) { return IsSlot(slot) ? tables.selectedPalette[slot] : 0; }

void SetSelectedPalette(int slot, int palette) {
    if (IsSlot(slot)) tables.selectedPalette[slot] = palette;
}

TeamSetup& GetTeamSetup(int side) { return tables.teams[side == 2 ? 1 : 0]; }

// Clamped on reading, since GetTeamSetup hands out a reference through which any count can be
// stored.
int SideMemberCount(int side) { return std::clamp(GetTeamSetup(side).memberCount, 0, kSlotsPerSide); }

void ResetTeamSetup() {
    tables.teams[0] = TeamSetup{};
    tables.teams[1] = TeamSetup{};
}

int CountMatchPlayers() {
    int count = 0;
    for (int side = 1; side <= 2; ++side) {
        const int members = SideMemberCount(side);
        // Turns members fight one at a time: Turns with 3 against Simul with 2 gives 1 + 2 = 3.
        count += GetTeamSetup(side).mode == kTeamTurns ? std::min(members, 1) : members;
    }
    return count;
}

void ResetSelection() { tables = SelectionTables{}; }
