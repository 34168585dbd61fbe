// ScreenNodeDraw.h -- node drawing for the select and versus screens.
//
// Unlike ElementDrawContext these take the font list or sprite file directly and test
// neither layers nor time windows. Positions are the node's inherited pos plus its own
// offset (see ElementPosition).
#pragma once

#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <vector>

class SystemDef;

// Plays group snd value 0, index value 1 (-1 when missing) of the node's snd child once;
// nothing without a snd child or an archive.
void PlaySndKey(KeyTreeNode* node, const SoundArchive* archive);

// Draws `text` (or, when null, the node's text value, "" without one; not formatted)
// with the font key of the node's direct font child: number (entry n - 1 of `fonts`
// for 1 <= n <= fonts.size()), bank (default 0), alignment (default 1, left). Nothing
// without a font child. Returns the drawn width.
int DrawNodeText(KeyTreeNode* node, const std::vector<Font*>& fonts, const char* text);

// The same with the font key at the path `key` below the node (`font` when null).
int DrawNodeFontText(KeyTreeNode* node, const std::vector<Font*>& fonts, const char* key, const char* text);

// When the node has a direct spr child, draws that sprite of `sprites` with x measured
// from the left edge of the screen and y in the 240-line layout centred on it, at the
// node's position plus (x, y). Animations are not drawn.
void DrawNodeSprite(KeyTreeNode* node, SpriteArchive* sprites, int x, int y);
// DrawNodeSprite with the sprite file of the system definition. Defined with the system
// definition.
void DrawNodeSprite(KeyTreeNode* node, SystemDef& systemDef, int x, int y);
