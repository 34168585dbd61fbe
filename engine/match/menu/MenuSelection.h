// MenuSelection.h -- what the menu reads and writes of the select definition (SelectDef)
// and the selection tables: loading select.def, the arcade character's path, the demo's
// random picks and a single match's set-up.
//
// Until the select definition and the selection tables are part of the build, these act
// on an empty select definition: no entries, so no pick and no path.
#pragma once

#include <string>

// Clears the run's select definition and reads the file at `path` into it, with the
// stage names (a file that cannot be read leaves it empty).
void LoadMenuSelectDef(const std::string& path);

// The definition path of the entry chosen for selection slot `slot` (the text its
// [Characters] line gave); empty when the slot names no entry.
std::string SelectedCharacterPath(int slot);

// An entry holding a loaded character, picked with the standard generator; -1 when none
// is found.
int PickRandomCharacterEntry();

// The `n`th entry (0 first) that holds a loaded character, in grid order; -1 past them.
int LoadedCharacterEntry(int n);

// A one-on-one match: both team set-ups single with one member (next member 0), slot 0
// = `side1Entry` and slot 4 = `side2Entry`, every other slot -1, and a random stage (-1).
// Palettes are not changed.
void SetSingleMatchSelection(int side1Entry, int side2Entry);

// Sets the palette (1 to 12) of selection slot `slot`.
void SetSelectionPalette(int slot, int palette);
