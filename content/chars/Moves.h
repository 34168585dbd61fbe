// Moves.h -- the poses and actions every generated fighter shares: movement, guarding,
// normal attacks, the throw, getting hit, falling and the round's poses. A stance tunes
// them to one fighter; the specials are each fighter's own.
#pragma once

#include "content/chars/Actions.h"

#include <vector>

// A fighter's way of standing: its ready pose and how far it leans into blows.
struct Stance {
    Pose ready;
    float punchLean = 10;
    float kickLean = -18;
};

// The pose t of the way from a to b (flags and the lift come from b past halfway).
Pose Blend(const Pose& a, const Pose& b, float t);

Pose Crouching(const Stance& s);
Pose Airborne(const Stance& s);

// Every shared figure action (see data/common.st and data/core.cns for their numbers).
std::vector<FigureAction> SharedFigureActions(const Stance& s);

// The sparks, the guard spark and the super's flash (actions 7000, 7001, 7010, 7050).
std::vector<EffectAction> SharedEffects();

// The opponent's pictures while this fighter throws it (actions 820 and 821).
std::vector<BorrowedAction> ThrowVictimActions();
