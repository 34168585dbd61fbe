// ContinueScreen.cpp -- the continue question: its default layout, answer, timing and
// drawing.
#include "engine/match/menu/ContinueScreen.h"

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/match/elements/ScreenNodeDraw.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"

#include <climits>

namespace {

// Runs the continue question as one game object. The constructor completes the key tree and keeps
// pointers to its nodes, so the tree must outlive the screen. Update then takes input in phase 0
// and waits for the fade in phase 1, and Draw puts the texts under the fader. The chosen answer is
// held in answerYes_ and mirrored into the tree as `active` keys by ShowAnswer, which must follow
// each change.
constexpr int kCreatedLayer = 3;
// Buttons that close the question: the six buttons, start and the bits 0x400 and 0x800.
constexpr uint32_t kCloseMask = 0x1FF0;

// The layout of a tree without a `continue` node.
constexpr const char* kDefaultLines[] = {
    "continue.pos = 0,0",
    "continue.text = Continue?",
    "continue.text.font = 2,0,0",
    "continue.text.offset = 160,40",
    "continue.yes.text = Yes",
    "continue.yes.text.font = 2,1,0",
    "continue.yes.text.active.font = 2,0,0",
    "continue.yes.text.offset = 144,75",
    "continue.no.text = No",
    "continue.no.text.font = 2,1,0",
    "continue.no.text.active.font = 2,0,0",
    "continue.no.text.offset = 175,75",
};

void TickNodeAnimation(KeyTreeNode* node) {
    if (!node || !node->animPlayer) return;
    node->animPlayer->Tick();
    node->animPlayer->SyncDisplayedElement();
}

}  // namespace

ContinueScreen::ContinueScreen(SystemDef* systemDef, KeyTreeNode* tree)
    : systemDef_(systemDef), tree_(tree), fader_(std::make_unique<Fader>()) {
    SetLayer(kCreatedLayer);
    if (systemDef_) context_.InitFromScreenDef(*systemDef_);
    if (tree_) {
        // The default lines have to be in the tree before the lookups below, which would otherwise
        // find no nodes to keep.
        if (!KeyTreeNode::FindChild(tree_, "continue")) AddDefaultLines();
        enabled_ = KeyTreeNode::GetInt(tree_, "enabled", 0, 0) != 0;
        fadeInTime_ = KeyTreeNode::GetInt(tree_, "fadein.time", 0, fadeInTime_);
        fadeOutTime_ = KeyTreeNode::GetInt(tree_, "fadeout.time", 0, fadeOutTime_);
        showTime_ = KeyTreeNode::GetInt(tree_, "show.time", 0, showTime_);
        continueNode_ = KeyTreeNode::FindPath(tree_, "continue");
        text_ = KeyTreeNode::FindPath(tree_, "continue.text");
        yes_ = KeyTreeNode::FindPath(tree_, "continue.yes");
        yesText_ = KeyTreeNode::FindPath(tree_, "continue.yes.text");
        no_ = KeyTreeNode::FindPath(tree_, "continue.no");
        noText_ = KeyTreeNode::FindPath(tree_, "continue.no.text");
        for (KeyTreeNode* node : {text_, yesText_, noText_}) PrepareText(node);
        ShowAnswer();
    }
    // Outside the tree check, so without a tree the default of 30 frames still starts a fade-in.
    if (fadeInTime_ > 0) fader_->FadeIn(fadeInTime_);
}

void ContinueScreen::AddDefaultLines() {
    for (const char* line : kDefaultLines) KeyTreeNode::InsertLine(tree_, line);
}

void ContinueScreen::PrepareText(KeyTreeNode* node) {
    if (!node) return;
    if (!KeyTreeNode::FindChild(node, "layerno")) KeyTreeNode::InsertLine(node, "layerno = 2");
    if (!KeyTreeNode::FindChild(node, "displaytime")) KeyTreeNode::InsertLine(node, "displaytime = -1");
}

void ContinueScreen::ShowAnswer() {
    if (yesText_) KeyTreeNode::InsertLine(yesText_, answerYes_ ? "active = 1" : "active = 0");
    if (noText_) KeyTreeNode::InsertLine(noText_, answerYes_ ? "active = 0" : "active = 1");
}

void ContinueScreen::SetAnswer(bool yes) {
    // Pressing toward the answer already chosen stops here, so it plays no move sound.
    if (yes == answerYes_) return;
    answerYes_ = yes;
    PlayNow(KeyTreeNode::FindPath(tree_, "continue.move"));
    ShowAnswer();
}

void ContinueScreen::PlayNow(KeyTreeNode* node) const {
    if (node) PlaySndKey(node, context_.sounds);
}

void ContinueScreen::TickAnimations() {
    TickNodeAnimation(continueNode_);
    TickNodeAnimation(yes_);
    TickNodeAnimation(no_);
}

// Killing the screen and returning the result belong together: every way out of Update ends here,
// so the event is given in the same update that ends the screen.
int ContinueScreen::Close() {
    Kill();
    return kResult;
}

int ContinueScreen::Update(int) {
    // Not shown: over at once (the match waits for this event).
    if (!enabled_ || !tree_) return Close();
    fader_->Update(0);
    context_.AdvanceTick();
    TickAnimations();
    context_.PlaySound(tree_);
    if (phase_ == 0) {
        const InputState& input = GetInputManager().State(0);
        const uint32_t pressed = input.RemapFacingBits(input.pressed);
        if (pressed & kInputLeft) SetAnswer(true);
        // Tested after left, so when both are pressed in one frame the answer ends on no.
        if (pressed & kInputRight) SetAnswer(false);
        // With showTime 3 the updates at frames 0, 1 and 2 wait and the fourth closes. A showTime
        // of 0 closes on the first update, and a negative one waits for a press.
        const bool timeLeft = showTime_ < 0 || frames_ < showTime_;
        if (timeLeft && !(pressed & kCloseMask)) {
            if (frames_ < INT_MAX) ++frames_;
            return 0;
        }
        PlayNow(KeyTreeNode::FindPath(tree_, "continue.done"));
        // The answer was updated earlier in this frame, so a direction pressed together with a
        // button picks the sound.
        PlayNow(KeyTreeNode::FindChild(answerYes_ ? yes_ : no_, "done"));
        // Too short a fade never enters phase 1; the screen closes at once.
        if (fadeOutTime_ < 2) return Close();
        fader_->FadeOut(fadeOutTime_);
        phase_ = 1;
    } else if (fader_->tick > fader_->length) {
        return Close();
    }
    if (frames_ < INT_MAX) ++frames_;
    return 0;
}

int ContinueScreen::Draw(SDL_Surface* target, int pass) {
    if (enabled_) {
        RenderState saved;
        SaveRenderState(saved);
        SetMaskMode(true);
        for (KeyTreeNode* node : {text_, yesText_, noText_}) context_.DrawElement(node, pass, nullptr, 0.0f, 0.0f);
        RestoreRenderState(saved);
    }
    // Drawn last so that it covers the texts, and after the render state is restored so that mask
    // mode does not reach it.
    fader_->Draw(target, pass);
    return 0;
}
