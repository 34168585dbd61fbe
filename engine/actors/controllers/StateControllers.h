// StateControllers.h -- filling the state controller table with the actors' handlers.
//
// Each group of controllers (state, movement, hits, effects, ...) lists its rows of
// controller number and handler, and RegisterStateControllers installs every group.
// Rows 606 to 609 never get a handler: those controllers are passed over.
#pragma once

#include "converter/ScriptControllers.h"
#include "engine/script/StateControllerTable.h"

#include <cstddef>

struct ControllerRow {
    ControllerNumber number;
    StateControllerHandler handler;
};

// Empties `table`, then installs every group's handlers. The engine entry calls it
// once at start-up; tests call it before they run states.
void RegisterStateControllers(StateControllerTable& table = GetStateControllerTable());

// Installs `count` rows into `table`; a row outside 512..605 is ignored.
void InstallControllerRows(StateControllerTable& table, const ControllerRow* rows, size_t count);

template <size_t N>
void InstallControllerRows(StateControllerTable& table, const ControllerRow (&rows)[N]) {
    InstallControllerRows(table, rows, N);
}

// The groups, one per source file of handlers.
void RegisterNullControllers(StateControllerTable& table);
void RegisterStateAnimControllers(StateControllerTable& table);
void RegisterMovementControllers(StateControllerTable& table);
void RegisterLifePowerControllers(StateControllerTable& table);
void RegisterVariableControllers(StateControllerTable& table);
void RegisterHitControllers(StateControllerTable& table);
void RegisterTargetControllers(StateControllerTable& table);
void RegisterPauseControllers(StateControllerTable& table);
void RegisterHelperControllers(StateControllerTable& table);
void RegisterExplodControllers(StateControllerTable& table);
void RegisterSoundControllers(StateControllerTable& table);
void RegisterClipboardControllers(StateControllerTable& table);
void RegisterPaletteControllers(StateControllerTable& table);
