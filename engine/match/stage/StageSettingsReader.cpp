// StageSettingsReader.cpp -- reading the stage values characters use.
#include "engine/match/stage/StageSettingsReader.h"

#include "engine/match/stage/BackgroundSet.h"

// Builds the settings from two sources: keys looked up by section and name, and shadow fields the
// stage already holds. Start positions and facings pass the fresh object's own values as
// fallbacks, so those defaults live in StageSettings alone.
StageSettings ReadStageSettings(const BackgroundSet& stage) {
    StageSettings s;
    s.startX[0] = stage.GetFloat("PlayerInfo", "p1startx", 0, s.startX[0]);
    s.startX[1] = stage.GetFloat("PlayerInfo", "p2startx", 0, s.startX[1]);
    s.startFacing[0] = stage.GetInt("PlayerInfo", "p1facing", 0, s.startFacing[0]);
    s.startFacing[1] = stage.GetInt("PlayerInfo", "p2facing", 0, s.startFacing[1]);
    // Autoturn is on unless the stage gives 0; a missing key counts as 1.
    s.autoTurn = stage.GetInt("StageInfo", "autoturn", 0, 1) != 0;
    s.shadow.yScale = stage.shadowYScale;
    s.shadow.color = stage.shadowColor;
    s.shadow.intensity = stage.shadowIntensity;
    s.shadow.hasFadeRange = stage.shadowHasFadeRange ? 1 : 0;
    s.shadow.fadeRange[0] = stage.shadowFadeRange[0];
    s.shadow.fadeRange[1] = stage.shadowFadeRange[1];
    s.reflectionIntensity = stage.GetInt("Reflection", "intensity", 0, 0);
    s.reflectionLayer = stage.GetInt("Reflection", "layer", 0, 0);
    return s;
}
