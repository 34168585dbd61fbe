// MatchControlHooks.cpp -- the match's hooks for the keyboard's control keys.
#include "engine/platform/system/MatchControlHooks.h"

namespace {
// Keeps one copy of the match's hooks and answers queries through them, with fixed answers for
// hooks not set.
MatchControlHooks matchHooks;
}

void SetMatchControlHooks(const MatchControlHooks& hooks) { matchHooks = hooks; }

const MatchControlHooks& GetMatchControlHooks() { return matchHooks; }

bool IsMatchRunning() { return matchHooks.matchRunning && matchHooks.matchRunning(); }

int MatchGameType() {
    // Without a running match, -1 equals none of the game types 0 to 10, so IsNetworkMatch gives
    // false.
    if (!IsMatchRunning() || !matchHooks.gameType) return -1;
    return matchHooks.gameType();
}

bool IsNetworkMatch() { return MatchGameType() == kGameTypeNetwork; }

void ResetMatchControlHooks() { matchHooks = MatchControlHooks{}; }
