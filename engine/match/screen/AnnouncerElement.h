// AnnouncerElement.h -- the round messages: fight, KO, double KO, time over, win, two
// winners and draw, one node of the Round tree each.
//
// An announcer draws its node (layerno 2 when the node has none) and plays its snd at
// tick time + sndtime + 1 on the fight screen's sound file. When the file lacks its node
// it writes nothing, draws nothing and kills itself in its first update. The messages
// differ only in what they write into their node when they are made:
//   FightElement     fight; resets the animations of the whole Round tree
//   KOElement        KO; silent while a live player or helper asserts NOKOSND
//   DKOElement       DKO; sndtime := [Round] KO.sndtime (default 0), whatever the file says
//   TOElement        TO; the same
//   WinElement       win; value := the winner's display name (for %s)
//   Win2Element      win2; time := [Round] win.time (default 0); value := the first two
//                    winners' display names
//   DrawGameElement  draw; time := [Round] win.time
// Values are split at commas and lose their blanks, as every key value does.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

#include <vector>

class AnnouncerElement : public FightScreenElement {
public:
    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;

    // The node shown; null when the fight screen has none.
    KeyTreeNode* Node() const { return node_; }

protected:
    AnnouncerElement(FightScreen& screen, const FightScreenMatch& match, const char* nodeName);
    // Whether this tick's sound may play.
    virtual bool SoundAllowed() const { return true; }
    // Sets `key` of the node to value 0 of the Round tree's `sourcePath` (default 0).
    void CopyRoundKey(const char* key, const char* sourcePath);

    KeyTreeNode* node_ = nullptr;
};

class FightElement : public AnnouncerElement {
public:
    FightElement(FightScreen& screen, const FightScreenMatch& match);
    // Back to tick 0 with the node's animations started again (called once the element
    // is made).
    void Restart();
};

class KOElement : public AnnouncerElement {
public:
    KOElement(FightScreen& screen, const FightScreenMatch& match);

protected:
    bool SoundAllowed() const override;
};

class DKOElement : public AnnouncerElement {
public:
    DKOElement(FightScreen& screen, const FightScreenMatch& match);
};

class TOElement : public AnnouncerElement {
public:
    TOElement(FightScreen& screen, const FightScreenMatch& match);
};

class WinElement : public AnnouncerElement {
public:
    // `winner` may be null (no name).
    WinElement(FightScreen& screen, const FightScreenMatch& match, const Character* winner);
};

class Win2Element : public AnnouncerElement {
public:
    Win2Element(FightScreen& screen, const FightScreenMatch& match, const std::vector<Character*>& winners);
};

class DrawGameElement : public AnnouncerElement {
public:
    DrawGameElement(FightScreen& screen, const FightScreenMatch& match);
};
