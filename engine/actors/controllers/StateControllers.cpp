// StateControllers.cpp -- installing the controller groups.
#include "engine/actors/controllers/StateControllers.h"

// Fills the table that maps controller numbers to handlers: registration starts from an empty
// table, then the groups install their rows one after another, so a later row for the same number
// replaces an earlier one.
void InstallControllerRows(StateControllerTable& table, const ControllerRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int number = rows[i].number;
        if (number < kFirstController || number > kLastHandledController) continue;
        // The low byte is the slot: 512 goes to 0 and 605 to 93.
        table.handlers[number & 0xFF] = rows[i].handler;
    }
}

void RegisterStateControllers(StateControllerTable& table) {
    table = StateControllerTable{};
    RegisterNullControllers(table);
    RegisterStateAnimControllers(table);
    RegisterMovementControllers(table);
    RegisterLifePowerControllers(table);
    RegisterVariableControllers(table);
    RegisterHitControllers(table);
    RegisterTargetControllers(table);
    RegisterPauseControllers(table);
    RegisterHelperControllers(table);
    RegisterExplodControllers(table);
    RegisterSoundControllers(table);
    RegisterClipboardControllers(table);
    RegisterPaletteControllers(table);
}
