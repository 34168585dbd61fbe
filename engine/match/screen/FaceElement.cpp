// FaceElement.cpp -- faces drawn from each member's own sprite file.
#include "engine/match/screen/FaceElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Renderer.h"

// Draws a background and a face for the member nodes of one side, pairing node k with member k.
// The constructor picks the nodes for the team mode, Update advances their animations, and Draw
// collects the members anew on each call, so a change of members shows at once.
FaceElement::FaceElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, int side, int teamMode)
    : FightScreenElement(fightScreen, runningMatch), side_(side), turns_(teamMode == kTeamTurns) {
    sectionNode = TeamTree(kFightSectionFace, teamMode);
    memberNodes_ = SideMemberNodes(sectionNode, side, teamMode, {"bg", "face"});
}

int FaceElement::Update(int) {
    context.AdvanceTick();
    for (KeyTreeNode* node : memberNodes_) {
        TickAnimation(node, "bg");
        TickAnimation(node, "face");
        if (!turns_) continue;
        for (const char* path : {"teammate.bg", "teammate.ko", "teammate.face"}) {
            TickAnimation(KeyTreeNode::FindPath(node, path));
        }
    }
    return 0;
}

int FaceElement::Draw(SDL_Surface*, int pass) {
    if (!BarsVisible()) return 0;
    SetMaskMode(true);
    std::vector<Character*> members;
    CollectMembers(side_, members);
    // Faces come from the character's archive, everything else from this one, so it must be back
    // in the context before the next node's bg is drawn.
    SpriteArchive* screenSprites = context.sprites;
    for (size_t k = 0; k < memberNodes_.size(); ++k) {
        context.DrawElement(memberNodes_[k], pass, "bg", 0.0f, 0.0f);
        // A node without a member still shows its bg.
        if (k >= members.size()) continue;
        context.sprites = members[k]->sprites;
        context.DrawElement(memberNodes_[k], pass, "face", 0.0f, 0.0f);
        context.sprites = screenSprites;
    }
    return 0;
}
