// FightScreenElement.cpp -- what every fight-screen element shares.
#include "engine/match/screen/FightScreenElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/system/EngineControls.h"

// Binds an element to the fight screen and the match, and gives the derived elements their common
// steps: choosing a section tree, preparing member nodes, gathering a side's players, ticking
// cached animations and testing whether the bars show. The tree nodes stay in the fight screen, so
// a line inserted here is seen by whatever else reads the same tree.
FightScreenElement::FightScreenElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : screen(fightScreen), match(runningMatch) {
    SetKind(kKindOther);
    context.InitFromFightScreen(fightScreen);
    context.tick = 0;
}

bool FightScreenElement::BarsVisible() const {
    return GetEngineControls().fightBarsDisplay && (match.CombinedAssertFlags() & kAssertNoBarDisplay) == 0;
}

void FightScreenElement::CollectMembers(int side, std::vector<Character*>& out) const {
    std::vector<Character*> players;
    match.CollectSidePlayers(players);
    for (Character* player : players) {
        if (player && player->teamSide == side) out.push_back(player);
    }
}

void FightScreenElement::AddLine(KeyTreeNode* node, const std::string& line) {
    if (node) KeyTreeNode::InsertLine(node, line);
}

void FightScreenElement::TickAnimation(KeyTreeNode* node, const char* childName) {
    if (childName) node = KeyTreeNode::FindChild(node, childName);
    if (!node || !node->animPlayer) return;
    node->animPlayer->Tick();
    node->animPlayer->SyncDisplayedElement();
}

KeyTreeNode* FightScreenElement::TeamTree(int baseKind, int mode) const {
    // The mode doubles as the distance between section kinds: base kind 2 (Lifebar) with mode 2
    // gives kind 4, Turns Lifebar. The Single, Simul and Turns kinds must therefore stay
    // consecutive.
    const int offset = (mode == kTeamSimul || mode == kTeamTurns) ? mode : kTeamSingle;
    return screen.Tree(baseKind + offset);
}

std::vector<KeyTreeNode*> SideMemberNodes(KeyTreeNode* tree, int side, int mode,
                                          const std::vector<const char*>& suffixes) {
    std::vector<KeyTreeNode*> nodes;
    if (!tree) return nodes;
    const int memberCount = mode == kTeamSimul ? 2 : 1;
    for (int k = 0; k < memberCount; ++k) {
        // Simul numbers alternate between the sides: side 2 gives p2 for k = 0 and p4 for k = 1.
        const std::string name = "p" + std::to_string(side + 2 * k);
        for (const char* suffix : suffixes) {
            KeyTreeNode::InsertLine(tree, name + "." + suffix + ".displaytime = -1");
        }
        // A node that is not found is left out, so callers get no null entries but may get an
        // empty list.
        if (KeyTreeNode* node = KeyTreeNode::FindChild(tree, name.c_str())) nodes.push_back(node);
    }
    return nodes;
}
