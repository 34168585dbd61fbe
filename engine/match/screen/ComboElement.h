// ComboElement.h -- the combo counter of one side: the Combo tree's counter (the hit
// count) and text nodes, sliding in from start.x, staying [Combo] displaytime ticks and
// sliding out again.
//
// Side 1 draws from the left edge with left-aligned fonts (counter, then text); side 2
// mirrors the layout: right-aligned fonts measured leftwards from the right edge of the
// 320-column layout (text, then counter). A counter with a non-zero shake jitters by -2
// to 2 columns for a few ticks after each hit (standard random, not the game's). Without
// a text node the element kills itself in its first update.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

class ComboElement : public FightScreenElement {
public:
    enum State : int {
        kHidden = 0,
        kSlidingIn = 1,
        kShowing = 2,
        kSlidingOut = 3,
    };

    // Side 1 or 2.
    ComboElement(FightScreen& screen, const FightScreenMatch& match, int side);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    // The side's combo reached `hits` (2 or more): shows it, sliding in again unless a
    // combo is already sliding in or a growing one is showing.
    void SetCount(int hits);

    int GetState() const { return state_; }
    float SlideX() const { return slideX_; }
    int Hits() const { return hits_; }
    int ShakeOffset() const { return shakeOffset_; }

private:
    void SetAlignment(KeyTreeNode* node) const;
    int DrawSide1(int pass);
    int DrawSide2(int pass);

    int side_;
    KeyTreeNode* textNode_ = nullptr;
    KeyTreeNode* counterNode_ = nullptr;
    bool shake_ = false;
    float restX_ = 0.0f;   // start.x: where the counter slides in from and out to
    float slideX_ = 0.0f;
    int state_ = kHidden;
    int hits_ = 0;
    int displayCounter_ = 0;  // ticks shown
    int shakeCounter_ = -1;   // shakes still to come, minus 1
    int shakeOffset_ = 0;
};
