// WinScreen.h -- the win text shown over the darkened stage under the winners' victory
// poses after a won arcade match, laid out by [Win Screen] of system.def.
//
// Rules:
// - Every key is read from the win tree: enabled (0), fadein.time (-1), fadeout.time
//   (-1), pose.time (-1) and the `wintext` element, which shows for good in pass 3 unless
//   it names its own layerno and displaytime. A tree without `wintext` draws no text.
// - The screen is done once pose.time frames have passed (at once by default) or when
//   player 1 presses a direction or button; it then fades out when fadeout.time is 2 or
//   more.
// - It ends by returning 500 (on to the credits) and killing itself; a screen that is
//   not enabled does so on its first update.
#pragma once

#include "engine/match/elements/ElementDrawContext.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <memory>

class KeyTreeNode;
class SystemDef;

class WinScreen : public GameObject {
public:
    static constexpr int kResult = 500;  // the match event the screen ends with

    // Reads `tree` (the [Win Screen] tree of `systemDef`; either may be null, both not
    // owned) and starts the fade-in. Kind 0, layer 3, priority 256.
    WinScreen(SystemDef* systemDef, KeyTreeNode* tree);

    // One frame of player 1's input: 0 while the screen runs, else 500.
    int Update(int arg) override;
    // The win text in its pass, then the fader. Returns 0.
    int Draw(SDL_Surface* target, int pass) override;

    bool Enabled() const { return enabled_; }
    int Phase() const { return phase_; }  // 0 showing, 1 fading out
    int FrameCount() const { return frames_; }
    const Fader& GetFader() const { return *fader_; }

private:
    int Close();

    SystemDef* systemDef_ = nullptr;
    KeyTreeNode* tree_ = nullptr;
    KeyTreeNode* winText_ = nullptr;
    ElementDrawContext context_;
    std::unique_ptr<Fader> fader_;
    bool enabled_ = false;
    int fadeInTime_ = -1;   // frames
    int fadeOutTime_ = -1;  // frames
    int poseTime_ = -1;     // frames
    int phase_ = 0;
    int frames_ = 0;
};
