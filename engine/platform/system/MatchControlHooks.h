// MatchControlHooks.h -- what the keyboard's control keys need to know of the match.
//
// The keyboard device lives below the match; the fight scene fills these in when it is
// built and clears them when it goes. A hook left null reads as "no match" and acts on
// nothing.
#pragma once

// The debug cheats of the keyboard, acting on the living players of the match.
enum class MatchCheat {
    kKnockOut,   // life 0 for the players of the sides given
    kLifeOne,    // life 1 for the players of the sides given
    kFullPower,  // full power for every player
    kTimerZero,  // round timer to 0
    kRefill,     // full life and power for every player; the timer back to its start
                 // value unless it has run down to 0
};

// Side masks for the cheats that take sides.
constexpr int kSide1 = 1;
constexpr int kSide2 = 2;
constexpr int kBothSides = kSide1 | kSide2;

// Game types the control keys tell apart.
constexpr int kGameTypeTraining = 7;
constexpr int kGameTypeNetwork = 9;

struct MatchControlHooks {
    bool (*matchRunning)() = nullptr;  // GetFightScene returns a running match
    int (*gameType)() = nullptr;       // the running match's game type
    void (*cheat)(MatchCheat cheat, int sides) = nullptr;
};

// Installs the hooks (the fight scene); a default-made set removes them.
void SetMatchControlHooks(const MatchControlHooks& hooks);
const MatchControlHooks& GetMatchControlHooks();

// Whether a match runs now.
bool IsMatchRunning();
// The running match's game type, or -1 without a match.
int MatchGameType();
// A match between two machines: local pause, step and cheats would part their fights.
bool IsNetworkMatch();

// Removes the hooks (for tests).
void ResetMatchControlHooks();
