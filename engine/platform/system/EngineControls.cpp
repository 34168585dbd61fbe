// EngineControls.cpp -- the global control state.
#include "engine/platform/system/EngineControls.h"

namespace {
EngineControls controls;
}

EngineControls& GetEngineControls() { return controls; }

void ResetEngineControls() { controls = EngineControls{}; }
