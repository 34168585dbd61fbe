// RoundElement.h -- the announcement of round n (the Round tree's round<n> node, or
// round.default when round<n> has no anim, text or spr).
//
// Its text can show the round number through %d. It is finished once its animation has
// played to its end (when the node was drawn as an animation), otherwise once its own
// update count reaches the finish time: [Round] round.default.displaytime, else the
// node's displaytime, else -1 (finished at once). The animation player is made by the
// first Draw, so the element must be drawn before the match asks IsFinished.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

class RoundElement : public FightScreenElement {
public:
    RoundElement(FightScreen& screen, const FightScreenMatch& match, int roundNumber);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;
    bool IsFinished() const;

    KeyTreeNode* DisplayNode() const { return displayNode_; }
    KeyTreeNode* SoundNode() const { return soundNode_; }
    int FinishTime() const { return finishTime_; }

private:
    KeyTreeNode* displayNode_ = nullptr;
    KeyTreeNode* soundNode_ = nullptr;
    int finishTime_ = -1;
    int counter_ = 0;             // updates since the element was made
    bool animationEnded_ = false;  // its animation time has reached 0 once
};
