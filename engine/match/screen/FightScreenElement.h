// FightScreenElement.h -- the base of the fight-screen elements: one scene object per
// part of the fight screen (bars, faces, names, the time, combo counters, announcements).
//
// Rules shared by every element:
// - An element draws one section tree of the fight screen with
//   ElementDrawContext::DrawElement; the `layerno` of each node chooses the pass.
// - Elements own no tree nodes. Their constructors add fixed lines to the trees (so that
//   parts stay visible for the whole match), which stay in the fight screen; a line meant
//   for a node the file does not have is not written.
// - Update advances the element's tick and the cached animation player of each node it
//   draws; every Update returns 0. A Draw that draws turns the mask mode on.
// - The fight screen and the match must outlive the element (the scene owns both).
#pragma once

#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/KeyTreeNode.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/FightScreenMatch.h"
#include "engine/platform/system/GameObject.h"

#include <string>
#include <vector>

class Character;

class FightScreenElement : public GameObject {
public:
    // The element's draw context and tick (tests read them).
    const ElementDrawContext& Context() const { return context; }
    KeyTreeNode* SectionNode() const { return sectionNode; }

protected:
    FightScreenElement(FightScreen& screen, const FightScreenMatch& match);

    // False while the fight bars are switched off or a live player or helper asserts
    // NOBARDISPLAY: life and power bars, faces, names and the time then draw nothing.
    bool BarsVisible() const;
    // The side players whose teamSide is `side`, in list order.
    void CollectMembers(int side, std::vector<Character*>& out) const;
    // Adds `line` to the tree below `node`; nothing for a null node.
    static void AddLine(KeyTreeNode* node, const std::string& line);
    // Ticks the cached animation player of `node` (or of its child `childName`) once and
    // shows the element it reached; nothing when the node has no player.
    static void TickAnimation(KeyTreeNode* node, const char* childName = nullptr);
    // The tree of the section for `baseKind` in team mode `mode` (Single, Simul and Turns
    // trees follow each other); a mode other than Simul or Turns is Single.
    KeyTreeNode* TeamTree(int baseKind, int mode) const;

    FightScreen& screen;
    const FightScreenMatch& match;
    ElementDrawContext context;
    KeyTreeNode* sectionNode = nullptr;  // not owned; null when the screen has no such tree
};

// The member nodes of a side element: p1 (and p3 in Simul) for side 1, p2 (and p4) for
// side 2. Adds `suffixes` as "pN.<suffix>.displaytime = -1" lines to each, then returns
// the nodes (at most two).
std::vector<KeyTreeNode*> SideMemberNodes(KeyTreeNode* tree, int side, int mode,
                                          const std::vector<const char*>& suffixes);
