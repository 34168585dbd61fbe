// EngineControls.cpp -- the global control state.
#include "engine/platform/EngineControls.h"

namespace {
EngineControls controls;
}

EngineControls& GetEngineControls() { return controls; }

void ResetEngineControls() { controls = EngineControls{}; }
