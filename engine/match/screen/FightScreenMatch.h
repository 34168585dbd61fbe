// FightScreenMatch.h -- what the fight-screen elements read of the running match.
//
// The fight scene implements this and hands it to every element it creates; the scene
// owns the elements, so it outlives them. A scene derived from FightSceneCore overrides
// CollectSidePlayers and CombinedAssertFlags by calling the core's functions of the
// same names. The elements keep no pointer to a character
// from one tick to the next: they collect the side players anew whenever they read them.
#pragma once

#include <cstdint>
#include <vector>

class Character;

// AssertSpecial bits the elements read (in CombinedAssertFlags).
constexpr uint32_t kAssertNoBarDisplay = 0x10;  // bars, faces, names and the time hide
constexpr uint32_t kAssertNoKoSound = 0x1000;   // the KO announcement stays silent

// Team modes of a side, as the select screens choose them.
enum TeamMode : int {
    kTeamSingle = 0,
    kTeamSimul = 1,
    kTeamTurns = 2,
};

class FightScreenMatch {
public:
    virtual ~FightScreenMatch() = default;

    // Appends the side players: the live objects of kind 1 with an id of 0 or more, of
    // the object list and then of the pending list, in list order (what
    // FightSceneCore::CollectSidePlayers gives). An element takes those whose teamSide
    // is its side, in this order, as its members.
    virtual void CollectSidePlayers(std::vector<Character*>& out) const = 0;
    // The round time left in ticks; below 0 the time is infinite.
    virtual int RoundTimer() const = 0;
    // The OR of the AssertSpecial flag words of every live player and helper (kinds 1
    // and 2) in both lists (what FightSceneCore::CombinedAssertFlags gives).
    virtual uint32_t CombinedAssertFlags() const = 0;
};
