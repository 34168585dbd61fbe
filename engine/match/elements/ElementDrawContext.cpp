// ElementDrawContext.cpp -- drawing element nodes of a key tree in their passes.
#include "engine/match/elements/ElementDrawContext.h"

#include "engine/platform/sprites/FontRef.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <limits>

namespace {

// The pass a layer number draws in; 0 for layers that are never drawn.
int PassOfLayer(int layer) {
    // DrawElement compares this result with its own pass, so the 0 for undrawn layers works as
    // long as no caller draws a pass 0.
    if (layer == 0) return 2;
    if (layer == 1 || layer == 2) return 3;
    return 0;
}

float MirrorSign(KeyTreeNode* node, const char* key) {
    return KeyTreeNode::GetInt(node, key, 0, 1) == 1 ? 1.0f : -1.0f;
}

// Rotation, scale with facing and translation into the layout centred on the screen.
Matrix3 ElementMatrix(KeyTreeNode* node, float x, float y) {
    Vec3 scale, translation;
    scale.Set(KeyTreeNode::GetFloat(node, "scale", 0, 1.0f) * MirrorSign(node, "facing"),
              KeyTreeNode::GetFloat(node, "scale", 1, 1.0f) * MirrorSign(node, "vfacing"), 1.0f);
    // Half the spare width and height moves the 320x240 layout to the middle. On a 640x480 screen
    // that adds 160 and 120; the division is in integers, so a width of 427 adds 53.
    translation.Set(x + static_cast<float>((GetScreenWidth() - 320) / 2),
                    y + static_cast<float>((GetScreenHeight() - 240) / 2), 1.0f);
    Matrix3 m;
    m.SetRotateScaleTranslate(KeyTreeNode::GetFloat(node, "rotate", 0, 0.0f), scale, translation);
    return m;
}

// Saves the render state and restores it when the scope ends.
class ScopedRenderState {
public:
    ScopedRenderState() { SaveRenderState(saved_); }
    ~ScopedRenderState() { RestoreRenderState(saved_); }
    // A copy would restore the same state a second time, at the end of its own scope.
    ScopedRenderState(const ScopedRenderState&) = delete;
    ScopedRenderState& operator=(const ScopedRenderState&) = delete;

private:
    RenderState saved_;
};

}  // namespace

namespace {

// a + b held to the int range (positions and offsets come from files).
int SaturatingAdd(int a, int b) {
    // One operand is widened before the addition; adding two ints first could overflow before the
    // clamp sees the sum.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void ElementPosition(KeyTreeNode* node, int& x, int& y) {
    KeyTreeNode* pos = KeyTreeNode::FindInherited(node, "pos");
    // A null path reads the values of the pos node itself, and a null pos gives 0. With an
    // inherited pos of 160, 20 and an offset of 5, -3 the result is 165, 17.
    x = SaturatingAdd(KeyTreeNode::GetInt(pos, nullptr, 0, 0), KeyTreeNode::GetInt(node, "offset", 0, 0));
    y = SaturatingAdd(KeyTreeNode::GetInt(pos, nullptr, 1, 0), KeyTreeNode::GetInt(node, "offset", 1, 0));
}

void ElementDrawContext::Init(SpriteArchive* spriteFile, AnimationSet* animationSet,
                              const std::vector<Font*>& fontList, SoundArchive* soundFile) {
    sprites = spriteFile;
    animations = animationSet;
    sounds = soundFile;
    // Clearing first matters when Init is called again with a shorter list, as fonts of the
    // earlier list would otherwise stay in the upper slots.
    fonts.fill(nullptr);
    for (size_t i = 0; i < fontList.size() && i < fonts.size(); ++i) fonts[i] = fontList[i];
}

bool ElementDrawContext::InTimeWindow(KeyTreeNode* node, int defaultDisplayTime) const {
    const int displayTime = KeyTreeNode::GetInt(node, "displaytime", 0, defaultDisplayTime);
    const int time = KeyTreeNode::GetInt(node, "time", 0, 0);
    // Both ends are included, and displaytime is a tick, not a duration: time 10 with displaytime
    // 20 draws at ticks 10 to 20, and time 10 with displaytime 5 draws at none.
    return (displayTime < 0 || tick <= displayTime) && tick >= time;
}

int ElementDrawContext::DrawElement(KeyTreeNode* node, int pass, const char* childName, float xOffset,
                                    float yOffset) {
    if (childName) node = KeyTreeNode::FindChild(node, childName);
    if (!node || !node->active) return 0;
    // Elements outside this pass leave before the render state is saved, so they cost no save and
    // restore.
    if (pass != PassOfLayer(KeyTreeNode::GetInt(node, "layerno", 0, 0))) return 0;
    int px = 0, py = 0;
    ElementPosition(node, px, py);
    const float x = static_cast<float>(px) + xOffset;
    const float y = static_cast<float>(py) + yOffset;
    ScopedRenderState keep;
    // A kind counts only if its resource is loaded: with a spr key but no sprite file, the test
    // moves on to anim and then to text. The key may come from an ancestor, yet the draw methods
    // read the numbers from the node itself.
    if (KeyTreeNode::FindInherited(node, "spr") && sprites) {
        DrawSprite(node, x, y);
    } else if (KeyTreeNode::FindInherited(node, "anim") && animations) {
        DrawAnimation(node, x, y);
    } else if (KeyTreeNode::FindInherited(node, "text")) {
        return DrawText(node, x, y);
    }
    return 0;
}

void ElementDrawContext::DrawSprite(KeyTreeNode* node, float x, float y) {
    if (!InTimeWindow(node, 1)) return;
    // Without a spr key of its own the node asks for group -1, image -1, and draws nothing if the
    // file has no such sprite.
    const SpriteEntry* sprite =
        sprites->Find(KeyTreeNode::GetInt(node, "spr", 0, -1), KeyTreeNode::GetInt(node, "spr", 1, -1));
    if (!sprite) return;
    // Blend mode, tint and source sprite are set outright, so settings left by an earlier draw do
    // not carry over into this one.
    SetBlendMode(kBlendCopy, 0, 0);
    SetTintWeights(255, 0);
    SetSourceSprite(nullptr);
    sprite->DrawWithMatrix(ElementMatrix(node, x, y));
}

void ElementDrawContext::DrawAnimation(KeyTreeNode* node, float x, float y) {
    constexpr int kPlayOnce = -2;  // displaytime absent: play the action once, then hide
    if (!InTimeWindow(node, kPlayOnce)) return;
    // The player is made at the first draw inside the time window and stays with the node. This
    // method reads it without advancing it, and ResetAnimations drops it so that the action can
    // start afresh.
    if (!node->animPlayer) {
        const AnimAction* action = animations->FindAction(KeyTreeNode::GetInt(node, "anim", 0, -1));
        if (!action) return;
        node->animPlayer = std::make_unique<AnimPlayer>();
        node->animPlayer->SetAction(action);
    }
    const AnimPlayer& player = *node->animPlayer;
    // An explicit displaytime of -2 behaves like an absent one, since both read as kPlayOnce.
    // Clearing active keeps the finished node hidden in later draws until ResetAnimations sets it
    // again.
    if (KeyTreeNode::GetInt(node, "displaytime", 0, kPlayOnce) == kPlayOnce && player.AnimTime() == 0) {
        node->active = false;
        return;
    }
    const auto& elements = player.action->elements;
    if (elements.empty()) return;
    // An index outside the action's elements falls back to the first, which exists because of the
    // empty check above.
    const size_t index = player.displayedElement >= 0 && static_cast<size_t>(player.displayedElement) < elements.size()
                             ? static_cast<size_t>(player.displayedElement)
                             : 0;
    const AnimElement& element = *elements[index];
    // The element's offset and flips act in the element's own frame, before the node's
    // rotation, scale and facing.
    Vec3 flips, offset;
    flips.Set(element.flipH ? -1.0f : 1.0f, element.flipV ? -1.0f : 1.0f, 1.0f);
    offset.Set(static_cast<float>(element.offsetX), static_cast<float>(element.offsetY), 1.0f);
    Matrix3 local, placed;
    local.SetRotateScaleTranslate(0.0f, flips, offset);
    // With an element offset of 10 to the right, a node scale of 2, facing -1 and no rotation, the
    // image ends up 20 to the left of the node's position.
    placed.Multiply(ElementMatrix(node, x, y), local);
    element.ApplyBlend();
    SetSourceSprite(nullptr);
    element.DrawWithMatrix(placed);
}

Font* ElementDrawContext::FontNumber(int n) const {
    // Font numbers start at 1 and come from element keys, so 0, negatives and numbers above
    // kFontCount give null instead of reading outside the array.
    return n >= 1 && n <= kFontCount ? fonts[static_cast<size_t>(n - 1)] : nullptr;
}

int ElementDrawContext::DrawText(KeyTreeNode* node, float x, float y) {
    if (!InTimeWindow(node, 1)) return 0;
    KeyTreeNode* fontKey = KeyTreeNode::FindChild(node, "font");
    if (KeyTreeNode::GetInt(node, "active", 0, 0) != 0) {
        // If active is set but has no font below it, the ordinary font key stays in use.
        if (KeyTreeNode* activeFont = KeyTreeNode::FindPath(node, "active.font")) fontKey = activeFont;
    }
    if (!fontKey) return 0;
    FontRef ref;
    ref.fontNumber = KeyTreeNode::GetInt(fontKey, nullptr, 0, 0);
    ref.font = FontNumber(ref.fontNumber);
    // An unknown or unloaded font draws nothing, and the width reported is 0.
    if (!ref.font) return 0;
    ref.bank = KeyTreeNode::GetInt(fontKey, nullptr, 1, 0);
    ref.alignment = KeyTreeNode::GetInt(fontKey, nullptr, 2, 0);
    ref.x = SaturatingTrunc(x);
    ref.y = SaturatingTrunc(y);
    SetBlendMode(kBlendCopy, 0, 0);
    // The string is held in a local so that the pointer from c_str stays valid during the draw
    // call.
    const std::string text = FormatElementText(node);
    return DrawFontRefText(ref, text.c_str());
}

void ElementDrawContext::PlaySound(KeyTreeNode* node) const {
    if (!node) return;
    // With time 10 and sndtime 5 the sound is due at tick 16, and with neither key at tick 1. The
    // sum is made in 64 bits because both numbers come from files.
    const long long due = static_cast<long long>(KeyTreeNode::GetInt(node, "time", 0, 0)) +
                          KeyTreeNode::GetInt(node, "sndtime", 0, 0) + 1;
    // The test is for equality, so the sound is missed if no call is made at that tick, and a
    // second call at the same tick plays it again. The snd key is not inherited.
    if (tick != due || !KeyTreeNode::FindChild(node, "snd") || !sounds) return;
    sounds->Play(0, KeyTreeNode::GetInt(node, "snd", 0, -1), KeyTreeNode::GetInt(node, "snd", 1, -1), -1, 0, 0.0f);
}
