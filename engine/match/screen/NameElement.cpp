// NameElement.cpp -- names written once, drawn every frame.
#include "engine/match/screen/NameElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Renderer.h"

NameElement::NameElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, int side, int teamMode)
    : FightScreenElement(fightScreen, runningMatch) {
    sectionNode = TeamTree(kFightSectionName, teamMode);
    memberNodes_ = SideMemberNodes(sectionNode, side, teamMode, {"name", "bg"});
    std::vector<Character*> members;
    CollectMembers(side, members);
    for (size_t k = 0; k < memberNodes_.size() && k < members.size(); ++k) {
        // A text key keeps its whole value, so a name of any length and with any
        // characters stays as it is.
        AddLine(memberNodes_[k], "name.text = " + members[k]->displayName);
    }
}

int NameElement::Update(int) {
    if (!sectionNode) {
        Kill();
        return 0;
    }
    context.AdvanceTick();
    for (KeyTreeNode* node : memberNodes_) {
        TickAnimation(node, "bg");
        TickAnimation(node, "name");
    }
    return 0;
}

int NameElement::Draw(SDL_Surface*, int pass) {
    if (!BarsVisible()) return 0;
    SetMaskMode(true);
    for (KeyTreeNode* node : memberNodes_) {
        context.DrawElement(node, pass, "bg", 0.0f, 0.0f);
        context.DrawElement(node, pass, "name", 0.0f, 0.0f);
    }
    return 0;
}
