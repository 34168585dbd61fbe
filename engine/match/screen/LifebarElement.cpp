// LifebarElement.cpp -- life bars: stepping the shown life and drawing the clipped bars.
#include "engine/match/screen/LifebarElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Renderer.h"

namespace {

// Shows the life of one side's members as bars that trail the real value. The constructor pairs
// nodes with members and starts both bars from each member's life; Update collects the players
// anew and steps the bars, and Draw only reads the bar state. Nodes, bars and members are matched
// by index alone, so the order of the player list decides who appears where.
const char* const kBarParts[] = {"bg0", "bg1", "mid", "front"};

}  // namespace

LifebarElement::LifebarElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, int side,
                               int teamMode)
    : FightScreenElement(fightScreen, runningMatch), side_(side) {
    sectionNode = TeamTree(kFightSectionLifebar, teamMode);
    memberNodes_ = SideMemberNodes(sectionNode, side, teamMode, {"bg0", "bg1", "mid", "front"});
    std::vector<Character*> members;
    CollectMembers(side_, members);
    // The shorter list sets the number of bars for good: two Simul nodes with one player present
    // give one entry.
    for (size_t k = 0; k < memberNodes_.size() && k < members.size(); ++k) {
        bars_.push_back({FrontBar(members[k]->life, members[k]->lifeMax), MidBar(members[k]->life, members[k]->lifeMax)});
    }
}

int LifebarElement::Update(int) {
    context.AdvanceTick();
    for (KeyTreeNode* node : memberNodes_) {
        for (const char* part : kBarParts) TickAnimation(node, part);
    }
    std::vector<Character*> members;
    CollectMembers(side_, members);
    // If fewer members are found than there are bars, the surplus bars are not stepped and keep
    // their last value.
    for (size_t k = 0; k < bars_.size() && k < members.size(); ++k) {
        bars_[k].front.Step(members[k]->life);
        bars_[k].mid.Step(members[k]->life);
    }
    return 0;
}

int LifebarElement::Draw(SDL_Surface*, int pass) {
    if (!BarsVisible()) return 0;
    SetMaskMode(true);
    for (size_t k = 0; k < memberNodes_.size(); ++k) {
        KeyTreeNode* node = memberNodes_[k];
        context.DrawElement(node, pass, "bg0", 0.0f, 0.0f);
        context.DrawElement(node, pass, "bg1", 0.0f, 0.0f);
        if (k >= bars_.size()) continue;  // no member to show: an empty bar
        DrawBarPart(context, node, pass, "mid", bars_[k].mid, true);
        DrawBarPart(context, node, pass, "front", bars_[k].front, true);
    }
    return 0;
}
