// LifebarElement.h -- the life bars of one side: per member node bg0, bg1, mid and front.
//
// Member nodes are p1 (and p3 in Simul) for side 1, p2 (and p4) for side 2, of the
// Lifebar, Simul Lifebar or Turns Lifebar tree by team mode; member k is the side's k-th
// side player. The front bar follows a change of life at once at up to maximum / 32 + 1
// per tick; the mid bar waits 30 ticks after the last change and then follows at up to
// maximum / 64 + 1. The maximum is the member's lifeMax when the element is made (a
// Turns member who replaces another takes over its bars and maximum).
#pragma once

#include "engine/match/screen/BarValue.h"
#include "engine/match/screen/FightScreenElement.h"

#include <vector>

class LifebarElement : public FightScreenElement {
public:
    // Side 1 or 2; `teamMode` a TeamMode.
    LifebarElement(FightScreen& screen, const FightScreenMatch& match, int side, int teamMode);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    struct MemberBars {
        BarValue front;
        BarValue mid;
    };
    // One entry per member present when the element was made (at most one per node).
    const std::vector<MemberBars>& Bars() const { return bars_; }

private:
    int side_;
    std::vector<KeyTreeNode*> memberNodes_;
    std::vector<MemberBars> bars_;
};
