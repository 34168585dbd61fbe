// EngineSettings.cpp -- the global engine settings.
#include "engine/platform/system/EngineSettings.h"

namespace {
EngineSettings settings;
}

EngineSettings& GetEngineSettings() { return settings; }

void ResetEngineSettings() { settings = EngineSettings{}; }
