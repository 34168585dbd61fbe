// MenuSelection.cpp -- the menu's access to the select definition and the selection
// tables.
#include "engine/match/menu/MenuSelection.h"

#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"

// Lets the menu use the select definition and the selection tables through a few plain calls. Both
// sides speak in entry indexes: the pick functions return positions in the entry list, the
// selection slots hold them, and -1 stands for none.
void LoadMenuSelectDef(const std::string& path) { GetSelectDef().LoadFile(path); }

std::string SelectedCharacterPath(int slot) {
    const SelectEntry* entry = GetSelectDef().Entry(GetSelectedCharacter(slot));
    return entry ? entry->path : std::string();
}

int PickRandomCharacterEntry() { return GetSelectDef().PickRandomCharacter(); }

int LoadedCharacterEntry(int n) {
    const SelectDef& select = GetSelectDef();
    const int count = static_cast<int>(select.characterEntries.size());
    for (int i = 0; i < count; ++i) {
        // `n` goes down only on loaded entries: for loaded, random, loaded and n = 1, index 0
        // lowers it to 0, index 1 is passed over and 2 is returned.
        if (select.IsCharacterEntry(i) && n-- == 0) return i;
    }
    return -1;
}

void SetSingleMatchSelection(int side1Entry, int side2Entry) {
    ResetTeamSetup();
    for (int slot = 0; slot < kSelectionSlots; ++slot) SetSelectedCharacter(slot, -1);
    SetSelectedCharacter(0, side1Entry);
    SetSelectedCharacter(kSlotsPerSide, side2Entry);
    GetSelection().selectedStage = -1;
}

void SetSelectionPalette(int slot, int palette) { SetSelectedPalette(slot, palette); }

