// AnnouncerElement.cpp -- the round messages.
#include "engine/match/screen/AnnouncerElement.h"

#include "engine/actors/characters/Character.h"
#include "engine/platform/render/Renderer.h"

#include <string>

// Looks up one node of the Round tree, completes its keys once while the element is made, then
// ticks, sounds and draws that node. The derived constructors run after this one and write their
// own lines into the node it found, so the values are in place before the first Update or Draw.
// The node belongs to the fight screen's tree, so the element must not outlive that tree, and the
// lines written stay in it afterwards.
AnnouncerElement::AnnouncerElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch,
                                   const char* nodeName)
    : FightScreenElement(fightScreen, runningMatch) {
    sectionNode = screen.Tree(kFightSectionRound);
    node_ = KeyTreeNode::FindChild(sectionNode, nodeName);
    if (!node_) return;
    KeyTreeNode::ResetAnimations(node_);
    if (!KeyTreeNode::FindChild(node_, "layerno")) AddLine(node_, "layerno = 2");
}

void AnnouncerElement::CopyRoundKey(const char* key, const char* sourcePath) {
    // The value travels as an integer and goes back in as a key line: with KO.sndtime = 30 the DKO
    // node receives "sndtime = 30", and without that key "sndtime = 0".
    const int value = KeyTreeNode::GetInt(sectionNode, sourcePath, 0, 0);
    AddLine(node_, std::string(key) + " = " + std::to_string(value));
}

int AnnouncerElement::Update(int) {
    if (!node_) {
        Kill();
        return 0;
    }
    context.AdvanceTick();
    TickAnimation(node_);
    // The tick is advanced before this call, so PlaySound sees the new one. A disallowed sound
    // holds back nothing else: tick and animation have already moved on.
    if (SoundAllowed()) context.PlaySound(node_);
    return 0;
}

int AnnouncerElement::Draw(SDL_Surface*, int pass) {
    if (!node_) return 0;
    SetMaskMode(true);
    context.DrawElement(node_, pass, nullptr, 0.0f, 0.0f);
    return 0;
}

FightElement::FightElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : AnnouncerElement(fightScreen, runningMatch, "fight") {
    // The base constructor resets only the animations of the node it finds; this covers the other
    // messages too, and runs even when the fight node is absent.
    KeyTreeNode::ResetAnimations(sectionNode);
}

void FightElement::Restart() {
    // Only the clock and the animations go back; lines written into the node are kept.
    context.tick = 0;
    KeyTreeNode::ResetAnimations(node_);
}

KOElement::KOElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : AnnouncerElement(fightScreen, runningMatch, "KO") {}

// Update asks on each tick, so the flag counts as it stands at that moment, not as it was when the
// message was made.
bool KOElement::SoundAllowed() const { return (match.CombinedAssertFlags() & kAssertNoKoSound) == 0; }

DKOElement::DKOElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : AnnouncerElement(fightScreen, runningMatch, "DKO") {
    CopyRoundKey("sndtime", "KO.sndtime");
}

TOElement::TOElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : AnnouncerElement(fightScreen, runningMatch, "TO") {
    CopyRoundKey("sndtime", "KO.sndtime");
}

WinElement::WinElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch, const Character* winner)
    : AnnouncerElement(fightScreen, runningMatch, "win") {
    // Without a winner no line is written, and the node keeps whatever value it had.
    if (winner) AddLine(node_, "value = " + winner->displayName);
}

Win2Element::Win2Element(FightScreen& fightScreen, const FightScreenMatch& runningMatch,
                         const std::vector<Character*>& winners)
    : AnnouncerElement(fightScreen, runningMatch, "win2") {
    CopyRoundKey("time", "win.time");
    // A missing or null winner becomes an empty name instead of an invalid access: a single winner
    // A gives "value = A,".
    const auto nameOf = [&](size_t i) -> std::string { return i < winners.size() && winners[i] ? winners[i]->displayName : ""; };
    AddLine(node_, "value = " + nameOf(0) + "," + nameOf(1));
}

DrawGameElement::DrawGameElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : AnnouncerElement(fightScreen, runningMatch, "draw") {
    CopyRoundKey("time", "win.time");
}
