// RoundElement.cpp -- choosing the round's node, its finish time and its sound.
#include "engine/match/screen/RoundElement.h"

#include "engine/platform/render/Renderer.h"

#include <string>

namespace {

// Picks the node that announces a round, plays its sound and tells when the announcement is over.
// The constructor settles the display node, the sound node and the finish time from the Round
// tree; Update then advances the counter, the sound and the animation. IsFinished goes by the
// animation when the node has one and by the counter otherwise. Key lists given to HasAny must end
// in null, which stops its loop.
bool HasAny(KeyTreeNode* node, const char* const* keys) {
    for (; *keys; ++keys) {
        if (KeyTreeNode::FindChild(node, *keys)) return true;
    }
    return false;
}

}  // namespace

RoundElement::RoundElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, int roundNumber)
    : FightScreenElement(fightScreen, runningMatch) {
    sectionNode = screen.Tree(kFightSectionRound);
    const std::string name = "round" + std::to_string(roundNumber);
    KeyTreeNode* numbered = KeyTreeNode::FindChild(sectionNode, name.c_str());
    KeyTreeNode* fallback = KeyTreeNode::FindPath(sectionNode, "round.default");
    static const char* const kShown[] = {"anim", "text", "spr", nullptr};
    // A numbered node with only a snd key still plays its own sound, but round.default is
    // displayed.
    displayNode_ = HasAny(numbered, kShown) ? numbered : fallback;
    if (displayNode_) {
        // The node outlives this element, so an animation left over from an earlier announcement
        // has to be reset.
        KeyTreeNode::ResetAnimations(displayNode_);
        AddLine(displayNode_, "value = " + std::to_string(roundNumber));
        if (!KeyTreeNode::FindChild(displayNode_, "layerno")) AddLine(displayNode_, "layerno = 2");
    }

    KeyTreeNode* defaultTime = KeyTreeNode::FindPath(fallback, "displaytime");
    KeyTreeNode* ownTime = KeyTreeNode::FindChild(displayNode_, "displaytime");
    // The displaytime of round.default takes precedence over the one of the displayed node.
    finishTime_ = KeyTreeNode::GetInt(defaultTime ? defaultTime : ownTime, nullptr, 0, -1);

    soundNode_ = KeyTreeNode::FindChild(numbered, "snd") ? numbered : fallback;
    KeyTreeNode* sharedDelay = KeyTreeNode::FindPath(sectionNode, "round.sndtime");
    // The shared delay only fills a gap; a sndtime on the sound node itself wins.
    if (soundNode_ && sharedDelay && !KeyTreeNode::FindChild(soundNode_, "sndtime")) {
        AddLine(soundNode_, "sndtime = " + std::to_string(KeyTreeNode::GetInt(sharedDelay, nullptr, 0, 0)));
    }
}

int RoundElement::Update(int) {
    ++counter_;
    context.AdvanceTick();
    context.PlaySound(soundNode_);
    TickAnimation(displayNode_);
    if (displayNode_ && displayNode_->animPlayer && displayNode_->animPlayer->AnimTime() == 0) {
        // The end is remembered because a looping animation leaves time 0 again.
        animationEnded_ = true;
    }
    return 0;
}

bool RoundElement::IsFinished() const {
    if (displayNode_ && displayNode_->animPlayer) return animationEnded_ || displayNode_->animPlayer->AnimTime() == 0;
    return counter_ >= finishTime_;
}

int RoundElement::Draw(SDL_Surface*, int pass) {
    if (!displayNode_) return 0;
    SetMaskMode(true);
    context.DrawElement(displayNode_, pass, nullptr, 0.0f, 0.0f);
    return 0;
}
