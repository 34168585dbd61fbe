// EngineControls.h -- engine state switched by the control keys during a match.
#pragma once

struct EngineControls {
    bool paused = false;          // the match is paused (Pause or F11)
    bool stepRequested = false;   // one paused frame may run (Scroll Lock)
    bool fightBarsDisplay = true; // the fight screen's bars are drawn (Ctrl+L)
    int clsnDisplayMode = 0;      // collision boxes shown: 0 none, 1 and 2 (Ctrl+C)
};

// The global control state.
EngineControls& GetEngineControls();

// Puts every control back to its start value (for tests).
void ResetEngineControls();
