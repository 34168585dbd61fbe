// Selection.h -- what the select screens decided for the next match: per side a team
// set-up, per member slot a character and a palette, and a stage.
//
// Slots 0 to 3 are side 1's members in order, 4 to 7 side 2's. The tables live for the
// whole run; the select screens write them and the match reads them. Values may come
// from a network peer, so every reader goes through the bounded accessors below.
#pragma once

#include "engine/match/screen/FightScreenMatch.h"

inline constexpr int kSelectionSlots = 8;
inline constexpr int kSlotsPerSide = 4;

// One side's team: its mode, how many members it brings and which member comes next.
struct TeamSetup {
    TeamMode mode = kTeamSingle;
    int memberCount = 1;
    int nextMember = 0;  // advanced by the match when a Turns member is replaced
};

struct SelectionTables {
    int selectedCharacter[kSelectionSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};  // SelectDef entry; -1 none
    int selectedPalette[kSelectionSlots] = {};  // 1 to 12 once chosen
    int selectedStage = 0;                      // SelectDef stage index; -1 random
    TeamSetup teams[2];                         // side 1, side 2
};

// The global tables.
SelectionTables& GetSelection();

// The entry chosen for `slot`; -1 for a slot outside 0..7.
int GetSelectedCharacter(int slot);
void SetSelectedCharacter(int slot, int entry);
// The palette chosen for `slot`; 0 for a slot outside 0..7.
int GetSelectedPalette(int slot);
void SetSelectedPalette(int slot, int palette);

// The team set-up of side 1 or 2 (any other number reads side 1).
TeamSetup& GetTeamSetup(int side);
// The members side `side` brings, within 0..kSlotsPerSide.
int SideMemberCount(int side);
// Both sides back to {Single, 1, 0}.
void ResetTeamSetup();
// Fighters a match creates: per side 1 for Turns, else its member count.
int CountMatchPlayers();

// Every table back to its start of the run (for tests).
void ResetSelection();
