// ComboElement.cpp -- the combo counter's slide, shake and mirrored layout.
#include "engine/match/screen/ComboElement.h"

#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/StandardRandom.h"

#include <string>

namespace {

constexpr int kLayoutWidth = 320;  // element positions are in a 320-column layout
constexpr int kShakeTicks = 6;
constexpr float kSlideInStep = 4.0f;
constexpr float kSlideOutStep = 2.0f;

}  // namespace

ComboElement::ComboElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, int side)
    : FightScreenElement(fightScreen, runningMatch), side_(side) {
    sectionNode = screen.Tree(kFightSectionCombo);
    textNode_ = KeyTreeNode::FindChild(sectionNode, "text");
    counterNode_ = KeyTreeNode::FindChild(sectionNode, "counter");
    shake_ = KeyTreeNode::GetInt(counterNode_, "shake", 0, 0) != 0;
    for (KeyTreeNode* node : {textNode_, counterNode_}) {
        if (!node) continue;
        if (!KeyTreeNode::FindChild(node, "layerno")) AddLine(node, "layerno = 2");
        // Written even when the node has a displaytime of its own, because state_ decides how long
        // the combo shows; Update reads the section's displaytime for that.
        AddLine(node, "displaytime=-1");
        SetAlignment(node);
    }
    restX_ = KeyTreeNode::GetFloat(sectionNode, "start.x", 0, 0.0f);
    slideX_ = restX_;
}

void ComboElement::SetAlignment(KeyTreeNode* node) const {
    KeyTreeNode* font = KeyTreeNode::FindChild(node, "font");
    if (!font) return;
    const int number = KeyTreeNode::GetInt(font, nullptr, 0, 0);
    const int bank = KeyTreeNode::GetInt(font, nullptr, 1, 0);
    const int alignment = side_ == 2 ? -1 : 1;
    // Font number and bank are kept and only the alignment is forced: "3,1,0" becomes "3,1,1" on
    // side 1 and "3,1,-1" on side 2.
    AddLine(node, "font = " + std::to_string(number) + "," + std::to_string(bank) + "," + std::to_string(alignment));
}

void ComboElement::SetCount(int hits) {
    shakeCounter_ = kShakeTicks;
    // The old hits_ is needed here, so it is replaced last. While showing 5, a count of 6 only
    // renews the display time, but a count of 2 must belong to a new combo and slides in again.
    // During a slide in only the number changes.
    const bool restart = state_ == kHidden || state_ == kSlidingOut || (state_ == kShowing && hits <= hits_);
    if (state_ != kSlidingIn) displayCounter_ = 0;
    if (restart) {
        state_ = kSlidingIn;
        slideX_ = restX_;
    }
    hits_ = hits;
}

int ComboElement::Update(int) {
    shakeOffset_ = 0;
    // The counter runs from 6 down to 0, so a hit shakes seven updates; -1 is the resting value.
    if (shake_ && shakeCounter_ >= 0) {
        shakeOffset_ = StandardRandom() % 5 - 2;
        --shakeCounter_;
    }
    if (!textNode_) {
        Kill();
        return 0;
    }
    if (state_ == kSlidingIn) {
        // With start.x -40 the way in takes 10 ticks at 4 columns and the way out 20 ticks at 2.
        // One branch runs per tick, so a new state first acts in the next update.
        slideX_ += kSlideInStep;
        if (slideX_ >= 0.0f) {
            slideX_ = 0.0f;
            state_ = kShowing;
        }
    } else if (state_ == kShowing) {
        ++displayCounter_;
        // The counter is raised before the test: a displaytime of 60 shows for 60 ticks, and 0
        // still shows for one.
        if (displayCounter_ >= KeyTreeNode::GetInt(sectionNode, "displaytime", 0, 0)) state_ = kSlidingOut;
    } else if (state_ == kSlidingOut) {
        slideX_ -= kSlideOutStep;
        if (slideX_ <= restX_) {
            slideX_ = restX_;
            state_ = kHidden;
        }
    }
    context.AdvanceTick();
    TickAnimation(textNode_);
    TickAnimation(counterNode_);
    context.PlaySound(textNode_);
    return 0;
}

int ComboElement::Draw(SDL_Surface*, int pass) {
    if (!GetEngineControls().fightBarsDisplay || state_ == kHidden) return 0;
    SetMaskMode(true);
    AddLine(counterNode_, "text = " + std::to_string(hits_));
    AddLine(textNode_, "value = " + std::to_string(hits_));
    return side_ == 2 ? DrawSide2(pass) : DrawSide1(pass);
}

int ComboElement::DrawSide1(int pass) {
    int counterWidth = 0;
    if (KeyTreeNode::FindChild(counterNode_, "font")) {
        SetAlignment(counterNode_);
        // The shake moves the counter alone. The returned width places the text behind it, so the
        // text stays still; without a counter font the width is 0 and the text takes the counter's
        // place.
        counterWidth = context.DrawElement(counterNode_, pass, nullptr, slideX_ + static_cast<float>(shakeOffset_), 0.0f);
    }
    SetAlignment(textNode_);
    context.DrawElement(textNode_, pass, nullptr, slideX_ + static_cast<float>(counterWidth), 0.0f);
    return 0;
}

int ComboElement::DrawSide2(int pass) {
    // At start.x -40 this edge begins at 360, outside the layout, and reaches 320 when the slide
    // is done.
    float right = static_cast<float>(kLayoutWidth) - slideX_;
    if (KeyTreeNode::FindChild(textNode_, "font")) {
        SetAlignment(textNode_);
        const int posX = KeyTreeNode::GetInt(KeyTreeNode::FindInherited(textNode_, "pos"), nullptr, 0, 0);
        // The node's own pos is added when it is drawn, so taking it off twice mirrors it: pos 10
        // gives 320 - 20 + 10 = 310, ten columns in from the right. The drawn width then moves the
        // edge left for the counter.
        right -= static_cast<float>(
            context.DrawElement(textNode_, pass, nullptr, right - 2.0f * static_cast<float>(posX), 0.0f));
    }
    if (KeyTreeNode::FindChild(counterNode_, "font")) {
        SetAlignment(counterNode_);
        const int posX = KeyTreeNode::GetInt(KeyTreeNode::FindInherited(counterNode_, "pos"), nullptr, 0, 0);
        context.DrawElement(counterNode_, pass, nullptr,
                            right - 2.0f * static_cast<float>(posX) + static_cast<float>(shakeOffset_), 0.0f);
    }
    return 0;
}
