// GameType.cpp -- the current game type.
#include "engine/platform/system/GameType.h"

namespace {

int currentGameType = 0;

}  // namespace

int GetGameType() { return currentGameType; }
void SetGameType(int gameType) { currentGameType = gameType; }
void ResetGameType() { currentGameType = 0; }
