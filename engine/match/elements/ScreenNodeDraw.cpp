// ScreenNodeDraw.cpp -- node drawing for the select and versus screens.
#include "engine/match/elements/ScreenNodeDraw.h"

#include "engine/match/elements/ElementDrawContext.h"
#include "engine/platform/sprites/FontRef.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

// Turns one node of a screen definition into a sound, a line of text or a sprite, reading its
// values from the key tree at each call and keeping no state. The two text functions share one
// path: the shorter one passes a null key, which selects the direct font child. Without the snd,
// font or spr key a call ends before anything is played or drawn.
void PlaySndKey(KeyTreeNode* node, const SoundArchive* archive) {
    if (!KeyTreeNode::FindChild(node, "snd") || !archive) return;
    archive->Play(0, KeyTreeNode::GetInt(node, "snd", 0, -1), KeyTreeNode::GetInt(node, "snd", 1, -1), -1, 0, 0.0f);
}

int DrawNodeText(KeyTreeNode* node, const std::vector<Font*>& fonts, const char* text) {
    return DrawNodeFontText(node, fonts, nullptr, text);
}

int DrawNodeFontText(KeyTreeNode* node, const std::vector<Font*>& fonts, const char* key, const char* text) {
    KeyTreeNode* fontKey = key ? KeyTreeNode::FindPath(node, key) : KeyTreeNode::FindChild(node, "font");
    // An empty `key` makes FindPath return the node itself, whose own values are no font entry, so
    // that case also draws nothing.
    if (!node || !fontKey || fontKey == node) return 0;
    FontRef ref;
    ref.fontNumber = KeyTreeNode::GetInt(fontKey, nullptr, 0, 0);
    // Font numbers count from 1: with three fonts, 3 picks fonts[2], while 0 or 4 leaves ref.font
    // at its default.
    if (ref.fontNumber >= 1 && static_cast<size_t>(ref.fontNumber) <= fonts.size()) {
        ref.font = fonts[static_cast<size_t>(ref.fontNumber - 1)];
    }
    ref.bank = KeyTreeNode::GetInt(fontKey, nullptr, 1, 0);
    ref.alignment = KeyTreeNode::GetInt(fontKey, nullptr, 2, 1);
    ElementPosition(node, ref.x, ref.y);
    if (!text) text = KeyTreeNode::GetString(node, "text", 0, "");
    return DrawFontRefText(ref, text);
}

void DrawNodeSprite(KeyTreeNode* node, SpriteArchive* sprites, int x, int y) {
    if (!KeyTreeNode::FindChild(node, "spr") || !sprites) return;
    const SpriteEntry* sprite =
        sprites->Find(KeyTreeNode::GetInt(node, "spr", 0, -1), KeyTreeNode::GetInt(node, "spr", 1, -1));
    if (!sprite) return;
    int px = 0, py = 0;
    ElementPosition(node, px, py);
    // The sums are widened first so that large offsets cannot overflow int. On a 320-wide screen,
    // px 10 and x 5 give 15 - 160 = -145.
    const long long left = static_cast<long long>(px) + x - GetScreenWidth() / 2;
    const long long top = static_cast<long long>(py) + y;
    sprite->DrawAt(static_cast<float>(left), static_cast<float>(top));
}
