// StageSettingsReader.h -- the stage values characters read, taken from a stage.
#pragma once

#include "engine/actors/scene/StageSettings.h"

class BackgroundSet;

// Start positions and facings ([PlayerInfo]), autoturn ([StageInfo]), the shadow and
// the reflection intensity and layer of `stage`; a key the stage lacks keeps its default.
StageSettings ReadStageSettings(const BackgroundSet& stage);
