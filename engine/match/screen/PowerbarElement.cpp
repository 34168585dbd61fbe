// PowerbarElement.cpp -- power bars and their counters.
#include "engine/match/screen/PowerbarElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Renderer.h"

#include <string>

namespace {

// Drives two fixed slots, each joining a tree node to a player found by id instead of by team
// side. The constructor finds the nodes and reads the starting power; Update looks the players up
// again, steps the bars and writes the counter text into the tree, from which Draw shows it. Slot
// k means node p(k+1) and id kFirstPlayerId + k throughout, so both arrays must keep that order.
const char* const kPowerParts[] = {"bg0", "bg1", "mid", "front", "counter"};

}  // namespace

PowerbarElement::PowerbarElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : FightScreenElement(fightScreen, runningMatch) {
    sectionNode = screen.Tree(kFightSectionPowerbar);
    for (int k = 0; k < 2; ++k) {
        // Asking for kTeamSingle yields at most one node per side whatever the team mode, so
        // found[0] is the whole result.
        const std::vector<KeyTreeNode*> found =
            SideMemberNodes(sectionNode, k + 1, kTeamSingle, {"bg0", "bg1", "mid", "front", "counter"});
        nodes_[static_cast<size_t>(k)] = found.empty() ? nullptr : found[0];
        if (Character* player = FindPlayer(kFirstPlayerId + k)) {
            PlayerBars& bars = bars_[static_cast<size_t>(k)];
            // Set only here: a player who appears later gets a counter but no bars.
            bars.present = true;
            bars.front = FrontBar(player->power, player->powerMax);
            bars.mid = MidBar(player->power, player->powerMax);
        }
    }
}

Character* PowerbarElement::FindPlayer(int id) const {
    std::vector<Character*> players;
    match.CollectSidePlayers(players);
    for (Character* player : players) {
        if (player && player->id == id) return player;
    }
    return nullptr;
}

int PowerbarElement::Update(int) {
    context.AdvanceTick();
    for (int k = 0; k < 2; ++k) {
        KeyTreeNode* node = nodes_[static_cast<size_t>(k)];
        for (const char* part : kPowerParts) TickAnimation(node, part);
        Character* player = FindPlayer(kFirstPlayerId + k);
        // Without the player the bars stand still and the counter text is not rewritten.
        if (!player) continue;
        PlayerBars& bars = bars_[static_cast<size_t>(k)];
        if (bars.present) {
            bars.front.Step(player->power);
            bars.mid.Step(player->power);
        }
        // Integer division drops the remainder, so a power of 2999 shows 2 and 999 shows 0.
        AddLine(node, "counter.text = " + std::to_string(player->power / 1000));
    }
    return 0;
}

int PowerbarElement::Draw(SDL_Surface*, int pass) {
    if (!BarsVisible()) return 0;
    SetMaskMode(true);
    for (size_t k = 0; k < nodes_.size(); ++k) {
        KeyTreeNode* node = nodes_[k];
        if (!node) continue;
        context.DrawElement(node, pass, "bg0", 0.0f, 0.0f);
        context.DrawElement(node, pass, "bg1", 0.0f, 0.0f);
        if (bars_[k].present) {
            DrawBarPart(context, node, pass, "mid", bars_[k].mid, false);
            DrawBarPart(context, node, pass, "front", bars_[k].front, false);
        }
        context.DrawElement(node, pass, "counter", 0.0f, 0.0f);
    }
    return 0;
}
