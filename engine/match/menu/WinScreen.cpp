// WinScreen.cpp -- the win text: its settings, timing and drawing.
#include "engine/match/menu/WinScreen.h"

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"

#include <climits>

namespace {

// Runs in two phases: phase 0 counts frames and watches the input, phase 1 waits until the fader
// has run past its length. The constructor reads the settings and completes the text node, Update
// advances fader, context and animation before it tests for the end, and Draw shows the state they
// left. Each way out goes through Close, so the kill and the result come together.
constexpr int kCreatedLayer = 3;
constexpr uint32_t kDoneMask = 0x3FF;  // directions and buttons

}  // namespace

WinScreen::WinScreen(SystemDef* systemDef, KeyTreeNode* tree)
    : systemDef_(systemDef), tree_(tree), fader_(std::make_unique<Fader>()) {
    SetLayer(kCreatedLayer);
    if (systemDef_) context_.InitFromScreenDef(*systemDef_);
    if (tree_) {
        enabled_ = KeyTreeNode::GetInt(tree_, "enabled", 0, 0) != 0;
        fadeInTime_ = KeyTreeNode::GetInt(tree_, "fadein.time", 0, fadeInTime_);
        fadeOutTime_ = KeyTreeNode::GetInt(tree_, "fadeout.time", 0, fadeOutTime_);
        poseTime_ = KeyTreeNode::GetInt(tree_, "pose.time", 0, poseTime_);
        winText_ = KeyTreeNode::FindChild(tree_, "wintext");
        // The defaults are written into the tree itself, and only for absent keys, so values given
        // by the file win and a second screen made on the same tree finds them already there.
        if (winText_ && !KeyTreeNode::FindChild(winText_, "layerno")) KeyTreeNode::InsertLine(winText_, "layerno = 2");
        if (winText_ && !KeyTreeNode::FindChild(winText_, "displaytime")) {
            KeyTreeNode::InsertLine(winText_, "displaytime = -1");
        }
    }
    if (fadeInTime_ > 0) fader_->FadeIn(fadeInTime_);
}

int WinScreen::Close() {
    Kill();
    return kResult;
}

int WinScreen::Update(int) {
    if (!enabled_ || !tree_) return Close();
    fader_->Update(0);
    context_.AdvanceTick();
    if (winText_ && winText_->animPlayer) {
        winText_->animPlayer->Tick();
        winText_->animPlayer->SyncDisplayedElement();
    }
    context_.PlaySound(tree_);
    if (phase_ == 0) {
        const InputState& input = GetInputManager().State(0);
        const bool pressed = (input.RemapFacingBits(input.pressed) & kDoneMask) != 0;
        // frames_ is raised after this test: a pose.time of 60 lets 60 updates pass and ends the
        // phase in the 61st, while the default -1 passes with frames_ at 0.
        if (frames_ >= poseTime_ || pressed) {
            // A fade of 0, 1 or the unset -1 frames closes in this same update; phase 1 is entered
            // only with a fade-out started.
            if (fadeOutTime_ < 2) return Close();
            fader_->FadeOut(fadeOutTime_);
            if (frames_ < INT_MAX) ++frames_;
            phase_ = 1;
            return 0;
        }
    } else if (fader_->tick > fader_->length) {
        return Close();
    }
    if (frames_ < INT_MAX) ++frames_;
    return 0;
}

int WinScreen::Draw(SDL_Surface* target, int pass) {
    if (enabled_ && winText_) {
        // The mask mode set for the text must not leak into later drawing, so the render state is
        // put back before the fader draws.
        RenderState saved;
        SaveRenderState(saved);
        SetMaskMode(true);
        context_.DrawElement(winText_, pass, nullptr, 0.0f, 0.0f);
        RestoreRenderState(saved);
    }
    fader_->Draw(target, pass);
    return 0;
}
