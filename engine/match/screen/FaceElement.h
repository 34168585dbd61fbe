// FaceElement.h -- the faces of one side: per member node bg and face.
//
// Member nodes as for the life bars, of the Face, Simul Face or Turns Face tree. The face
// picture is member k's own sprite (its spr is looked up in the character's sprite file);
// bg comes from the fight screen's. Turns sections may also describe teammate.bg,
// teammate.face and teammate.ko: their animations advance, but a Turns side has one side
// player in the match at a time, so nothing is drawn for waiting members.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

#include <vector>

class FaceElement : public FightScreenElement {
public:
    // Side 1 or 2; `teamMode` a TeamMode.
    FaceElement(FightScreen& screen, const FightScreenMatch& match, int side, int teamMode);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

private:
    int side_;
    bool turns_;
    std::vector<KeyTreeNode*> memberNodes_;
};
