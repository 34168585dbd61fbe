// ContinueScreen.h -- the continue question shown over the darkened stage after a lost
// arcade match, laid out by [Continue Screen] of system.def.
//
// Rules:
// - Every key is read from the continue tree. A tree without a `continue` node gets the
//   default layout: "Continue?" at 160,40 and "Yes" / "No" at 144,75 / 175,75, all in
//   font 2, the chosen answer in bank 0 and the other in bank 1.
// - Player 1 chooses with left (yes) and right (no); a button or start (or reaching
//   show.time) closes the screen, after fadeout.time when it is 2 or more.
// - continue.move.snd plays when the answer changes, continue.done.snd and the chosen
//   answer's done.snd when the screen closes; the tree's own snd keeps its element time.
// - Whatever the answer, the screen ends by returning 450 (game over) and killing itself.
//   A screen that is not enabled ends the same way on its first update.
#pragma once

#include "engine/match/elements/ElementDrawContext.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <memory>

class KeyTreeNode;
class SystemDef;

class ContinueScreen : public GameObject {
public:
    static constexpr int kResult = 450;  // the match event the screen ends with

    // Reads `tree` (the [Continue Screen] tree of `systemDef`; either may be null, both
    // not owned; the default lines are added to the tree) and starts the fade-in. Kind 0,
    // layer 3, priority 256.
    ContinueScreen(SystemDef* systemDef, KeyTreeNode* tree);

    // One frame of player 1's input: 0 while the screen runs, else 450.
    int Update(int arg) override;
    // The question and both answers in their passes, then the fader. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    bool Enabled() const { return enabled_; }
    bool AnswerYes() const { return answerYes_; }
    int Phase() const { return phase_; }  // 0 asking, 1 fading out
    int FrameCount() const { return frames_; }
    int ShowTime() const { return showTime_; }
    const Fader& GetFader() const { return *fader_; }

private:
    void AddDefaultLines();
    // layerno 2 and displaytime -1 unless the node has its own.
    void PrepareText(KeyTreeNode* node);
    // The chosen answer's text active, the other's not.
    void ShowAnswer();
    void SetAnswer(bool yes);
    // The node's snd at once: the move and done sounds answer a press, which no element
    // time can foresee (the timed rule would play them only on the first frame).
    void PlayNow(KeyTreeNode* node) const;
    void TickAnimations();
    int Close();

    SystemDef* systemDef_ = nullptr;
    KeyTreeNode* tree_ = nullptr;
    ElementDrawContext context_;
    std::unique_ptr<Fader> fader_;
    bool enabled_ = false;
    int fadeInTime_ = 30;   // frames
    int fadeOutTime_ = 30;  // frames
    int showTime_ = -1;     // frames; below 0 no limit
    KeyTreeNode* continueNode_ = nullptr;
    KeyTreeNode* text_ = nullptr;
    KeyTreeNode* yes_ = nullptr;
    KeyTreeNode* yesText_ = nullptr;
    KeyTreeNode* no_ = nullptr;
    KeyTreeNode* noText_ = nullptr;
    bool answerYes_ = true;
    int phase_ = 0;
    int frames_ = 0;
};
