// NameElement.h -- the names of one side: per member node bg and name.
//
// Member nodes as for the life bars, of the Name, Simul Name or Turns Name tree. Each
// member's display name is written into its node's name.text when the element is made
// and only then: a Turns member who replaces another leaves the first one's name shown.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

#include <vector>

class NameElement : public FightScreenElement {
public:
    // Side 1 or 2; `teamMode` a TeamMode.
    NameElement(FightScreen& screen, const FightScreenMatch& match, int side, int teamMode);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

private:
    std::vector<KeyTreeNode*> memberNodes_;
};
