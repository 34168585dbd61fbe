// PowerbarElement.h -- the power bars of both sides: nodes p1 and p2 of the Powerbar
// tree, each with bg0, bg1, mid, front and a numeric counter.
//
// Node p1 shows the side player with id 32 and node p2 the one with id 33 (the first two
// match players). The bars step as the life bars do, from the power and the maximum
// power read when the element is made, with no one-column minimum; the counter shows
// the power divided by 1000.
#pragma once

#include "engine/match/screen/BarValue.h"
#include "engine/match/screen/FightScreenElement.h"

#include <array>

class PowerbarElement : public FightScreenElement {
public:
    PowerbarElement(FightScreen& screen, const FightScreenMatch& match);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    static constexpr int kFirstPlayerId = 32;  // node p1; node p2 shows id 33

    struct PlayerBars {
        bool present = false;  // the player existed when the element was made
        BarValue front;
        BarValue mid;
    };
    const std::array<PlayerBars, 2>& Bars() const { return bars_; }

private:
    Character* FindPlayer(int id) const;

    std::array<KeyTreeNode*, 2> nodes_{};
    std::array<PlayerBars, 2> bars_{};
};
