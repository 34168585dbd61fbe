// GameType.h -- the kind of match being played (arcade, versus, training, ...).
//
// A program-wide value the menu sets before a match and the controllers and triggers
// read; it outlives matches. The numbers are those of kGameTypeTraining and its kin in
// MatchControlHooks.h.
#pragma once

enum GameTypeNumber : int {
    kGameArcade = 0,
    kGameVersus = 1,
    kGameTeamArcade = 2,
    kGameTeamVersus = 3,
    kGameTeamCoop = 4,
    kGameSurvival = 5,
    kGameSurvivalCoop = 6,
    kGameTraining = 7,
    kGameWatch = 8,
    kGameNetwork = 9,
    kGameDemo = 10,
};

// The current game type; 0 (arcade) until something sets it.
int GetGameType();
void SetGameType(int gameType);

// Back to 0 (for tests).
void ResetGameType();
