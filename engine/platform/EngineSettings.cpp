// EngineSettings.cpp -- the global engine settings.
#include "engine/platform/EngineSettings.h"

namespace {
EngineSettings settings;
}

EngineSettings& GetEngineSettings() { return settings; }

void ResetEngineSettings() { settings = EngineSettings{}; }
