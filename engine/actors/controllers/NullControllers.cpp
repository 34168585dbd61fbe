// NullControllers.cpp -- controllers that do nothing: NULL, FORCEFEEDBACK (no rumble
// device) and TAGOUT.
#include "engine/actors/controllers/StateControllers.h"

namespace {

int SctrlNull(ScriptContext&) { return 1; }

constexpr ControllerRow kRows[] = {
    {scCTRL_NULL, SctrlNull},
    {scCTRL_FORCEFEEDBACK, SctrlNull},
    {scCTRL_TAGOUT, SctrlNull},
};

}  // namespace

void RegisterNullControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
