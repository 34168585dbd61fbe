// ElementDrawContext.h -- drawing one screen element node: a sprite, an animation or a
// formatted text, with layer, position, facing, scale, rotation, time window and sound.
//
// Positions are in a 320x240 layout centred on the logical screen. The keys read below
// an element node:
//   layerno  0: pass 2; 1 or 2: pass 3; other values: never drawn      (default 0)
//   pos      x, y, inherited from the nearest ancestor that has one    (default 0, 0)
//   offset   x, y added to pos, not inherited
//   spr      group, image  /  anim  action  /  text  the rest of the line; the first of
//            these that the node or an ancestor has decides what is drawn, its values
//            are read from the node itself
//   font     number (1..15), bank, alignment (-1 right, 0 centre, 1 left)
//   active.font  replaces font while the node's `active` has a non-zero first value
//   value    arguments of %d, %i and %s in text
//   facing, vfacing  1 draws normally, any other value mirrors           (default 1)
//   scale x, y (default 1, 1); rotate (radians, default 0)
//   time     first tick drawn (default 0); displaytime: last tick drawn, below 0 no
//            limit (default 1 for spr and text; for anim: play once and then hide)
//   snd      group, index played once at tick time + sndtime + 1; sndtime (default 0)
#pragma once

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <array>
#include <string>
#include <vector>

class FightScreen;
class SystemDef;

class ElementDrawContext {
public:
    static constexpr int kFontCount = 15;  // font numbers 1..15

    // Takes the resources of a screen definition (none owned). Entry i of `fontList` is
    // font number i + 1; entries past the fifteenth are not used by elements. `tick` is
    // left to the element.
    void Init(SpriteArchive* spriteFile, AnimationSet* animationSet, const std::vector<Font*>& fontList,
              SoundArchive* soundFile);
    // Init with the fight screen's sprite file, Begin Action animations, fonts (font
    // number n of the screen is font number n here, up to 15) and sound file (not the
    // common sounds). Defined with the fight screen.
    void InitFromFightScreen(const FightScreen& screen);
    // Init with the system definition's sprite file, its (empty) animation set, its fonts
    // 1 to 15 and its sound file. Defined with the system definition.
    void InitFromScreenDef(SystemDef& systemDef);

    // Draws the node (or its direct child `childName` when that is not null) in drawing
    // pass `pass`, moved by (xOffset, yOffset). Returns the drawn text width for a text,
    // 0 otherwise and whenever nothing is drawn. Saves and restores the render state
    // around its blend changes.
    int DrawElement(KeyTreeNode* node, int pass, const char* childName, float xOffset, float yOffset);

    // Plays the node's snd when tick equals time + sndtime + 1; nothing for a null node.
    void PlaySound(KeyTreeNode* node) const;

    void AdvanceTick() { ++tick; }

    SpriteArchive* sprites = nullptr;
    AnimationSet* animations = nullptr;
    std::array<Font*, kFontCount> fonts{};  // font number n is fonts[n - 1]; null: none
    int tick = 0;  // ticks since the element started or was restarted
    SoundArchive* sounds = nullptr;

private:
    bool InTimeWindow(KeyTreeNode* node, int defaultDisplayTime) const;
    void DrawSprite(KeyTreeNode* node, float x, float y);
    void DrawAnimation(KeyTreeNode* node, float x, float y);
    int DrawText(KeyTreeNode* node, float x, float y);
    Font* FontNumber(int n) const;
};

// The node's text with its %d, %i and %s conversions filled in from its `value` key:
// the `text` child's value, or the node's own first value when that is empty. Shift-JIS
// pairs are copied whole; "%%" gives "%"; a value beginning with "SysVar" prints 0 (%d,
// %i) or nothing (%s); a missing value likewise.
std::string FormatElementText(KeyTreeNode* node);

// The layout position of a node: the inherited pos plus the node's own offset.
void ElementPosition(KeyTreeNode* node, int& x, int& y);
