// AnimPlayer.cpp -- animation timing and the element queries behind the animation triggers.
#include "engine/platform/sprites/AnimPlayer.h"

#include "engine/platform/render/Video.h"

#include <climits>

namespace {

// Plays an animation action tick by tick, answers questions about elements and times, and places
// the sprite of the displayed element. SetAction or SetActionAt chooses the action and resets the
// counters, and Tick then advances them. actionTick is the position among the elements' cumulative
// end ticks and jumps back on a loop, while animTime counts up towards the end of the action.
// Drawing follows displayedElement, which Tick leaves alone even when it moves currentElement.
int AddSaturated(int value, int add) {
    const long long sum = static_cast<long long>(value) + add;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace

int AnimPlayer::Count() const { return action ? static_cast<int>(action->elements.size()) : 0; }

// End ticks are cumulative, so the last one is the whole length: durations 5, 3 and 4 are stored
// as 5, 8 and 12.
int AnimPlayer::Total() const {
    const int count = Count();
    return count > 0 ? action->elements[count - 1]->endTick : 0;
}

// k counts from zero, and an element starts where the one before it ends: with ends 5, 8 and 12,
// Start(1) is 5 and Start(2) is 8.
int AnimPlayer::Start(int k) const {
    const int count = Count();
    if (k <= 0) return 0;
    if (k < count) return action->elements[k - 1]->endTick;
    return AdjustedTotal();
}

// A loop start outside the elements falls back to the first one. The action must not be null.
int AnimPlayer::LoopStart() const {
    const int loopStart = action->loopStart;
    return loopStart >= 0 && loopStart < Count() ? loopStart : 0;
}

// The index is not checked, so callers must keep it within 0..Count() - 1.
int AnimPlayer::Duration(int index) const {
    const int end = action->elements[index]->endTick;
    return index == 0 ? end : end - action->elements[index - 1]->endTick;
}

void AnimPlayer::SetAction(const AnimAction* newAction) {
    actionTick = currentElement = displayedElement = animTime = 0;
    altSprites = nullptr;
    action = newAction;
    // A finite action of 12 ticks starts at -12 and reaches 0 at its end; an endless one starts at
    // 1, already past zero. Total reads `action`, so it must be assigned first.
    if (action) animTime = Endless() ? 1 : -Total();
}

void AnimPlayer::SetActionAt(const AnimAction* newAction, int n) {
    SetAction(newAction);
    if (n >= 1 && n <= Count()) {
        // Ticking forward passes the elements before n in order without looping, so the
        // position is computed at once; an element that never ends holds the move.
        int target = n - 1;
        for (int i = 0; i < target; ++i) {
            if (action->elements[i]->endTick >= kEndlessTicks) {
                target = i;
                break;
            }
        }
        // With ends 5, 8 and 12 and n = 3, the target is index 2, actionTick becomes 8 and
        // animTime goes from -12 to -4, as eight ticks would leave them.
        const int start = Start(target);
        currentElement = target;
        actionTick = start;
        animTime = AddSaturated(animTime, start);
    }
    if (n >= 0) displayedElement = currentElement;
}

void AnimPlayer::Tick() {
    if (!action || Count() == 0) return;
    actionTick = AddSaturated(actionTick, 1);
    animTime = AddSaturated(animTime, 1);
    const AnimElement& current = *action->elements[currentElement];
    // An element that never ends is not left, and animTime is not wrapped while it is current.
    if (current.endTick >= kEndlessTicks) return;
    if (actionTick >= current.endTick) {
        // At most one element is passed per tick, so even one of zero duration stays current for a
        // tick.
        ++currentElement;
        if (currentElement >= Count()) {
            // With ends 5, 8 and 12 and loop start 1, reaching tick 12 returns to element 1 and
            // sets actionTick to 5.
            currentElement = LoopStart();
            actionTick = Start(currentElement);
        }
    }
    // The wrap happens one tick after the end, hence the + 1. In the same example animTime becomes
    // 5 - 12 + 1 = -6, which matches actionTick 6 of 12.
    if (animTime > 0 && !Endless()) animTime = Start(LoopStart()) - Total() + 1;
}

int AnimPlayer::ActionNumber() const { return action ? action->number : -1; }

// k is passed to Start unchanged and so counts from zero, whereas TimeSinceElementStart numbers
// elements from 1. Operator codes other than 1 to 5 test for equality.
bool AnimPlayer::CompareElementTime(int k, int value, int op) const {
    if (!action || k > Count()) return false;
    const long long left = Elapsed() - value;
    const long long right = Start(k);
    switch (op) {
    case 1: return left != right;
    case 2: return left >= right;
    case 3: return left > right;
    case 4: return left <= right;
    case 5: return left < right;
    default: return left == right;
    }
}

// Returns an element number from 1, or 0 when there are no elements. The first pass uses up one
// full run; what is left is reduced to a place within the loop. With ends 5, 8 and 12, loop start
// 1 and time 19, 7 remains after the first run, 7 % 7 is 0, and the answer is element 2.
int AnimPlayer::ElementAtTime(int t) const {
    const int count = Count();
    if (count == 0) return 0;
    long long r = static_cast<long long>(actionTick) + t;
    if (r < 0) r = 0;
    for (int i = 0; i < count; ++i) {
        if (Duration(i) > r) return i + 1;
        r -= Duration(i);
    }
    const int loopStart = LoopStart();
    const long long loopLength = static_cast<long long>(Total()) - Start(loopStart);
    // A loop of no length would make the remainder below divide by zero.
    if (loopLength <= 0) return count;
    r %= loopLength;
    for (int i = loopStart; i < count; ++i) {
        if (Duration(i) > r) return i + 1;
        r -= Duration(i);
    }
    return count;
}

int AnimPlayer::TimeSinceElementStart(int n) const {
    if (!action) return 0;
    // n = Count() + 1 is still measured, against the adjusted total; larger numbers get animTime.
    // The result is negative for an element that has not begun.
    if (n > Count() + 1) return animTime;
    // Every n below 1 names the action's start (n - 1 could overflow for a script's n).
    const long long since = Elapsed() - Start(n < 1 ? 0 : n - 1);
    return since > INT_MAX ? INT_MAX : since < INT_MIN ? INT_MIN : static_cast<int>(since);
}

const AnimElement* AnimPlayer::Displayed() const {
    if (!action || displayedElement < 0 || displayedElement >= Count()) return nullptr;
    return action->elements[displayedElement].get();
}

int AnimPlayer::ImageNumber() const {
    const AnimElement* e = Displayed();
    return e ? e->image : -1;
}

int AnimPlayer::GroupNumber() const {
    const AnimElement* e = Displayed();
    return e ? e->group : -1;
}

namespace {

// Where DrawAt places the sprite of `e` for the point (x, y).
void ElementPoint(const AnimElement& e, float x, float y, float& px, float& py) {
    // A flip mirrors the offset about the point: with x = 100 and offsetX = 10 the sprite goes to
    // 90, or to 110 when flipped.
    const float sx = e.flipH ? -1.0f : 1.0f;
    const float sy = e.flipV ? -1.0f : 1.0f;
    px = x - sx * static_cast<float>(e.offsetX);
    py = y + sy * static_cast<float>(e.offsetY);
}

}  // namespace

bool AnimPlayer::QuadAt(float x, float y, Vec3 corners[4], int& blendMode) const {
    const AnimElement* e = Displayed();
    if (!e || !e->sprite || !e->sprite->surface) return false;
    SpriteEntry& sprite = *e->sprite;
    float px = 0.0f, py = 0.0f;
    ElementPoint(*e, x, y, px, py);
    // The same steps as SpriteEntry::DrawAt, with the element's flips in force.
    Vec3 position;
    // Centres a 240-line layout vertically: a screen 480 high adds 120 to y.
    position.Set(px, py + static_cast<float>((GetScreenHeight() - 240) / 2), 1.0f);
    sprite.flipH = e->flipH;
    sprite.flipV = e->flipV;
    sprite.TransformQuad(corners, sprite.quad, position, 4);
    // The flips were set on the sprite entry itself, so they are cleared to keep them out of its
    // next use.
    sprite.flipH = 0;
    sprite.flipV = 0;
    blendMode = e->blendType;
    return true;
}

void AnimPlayer::DrawAt(float x, float y) const {
    const AnimElement* e = Displayed();
    if (!e || !e->sprite) return;
    e->ApplyBlend();
    SpriteEntry& sprite = *e->sprite;
    sprite.flipH = e->flipH;
    sprite.flipV = e->flipV;
    float px = 0.0f, py = 0.0f;
    ElementPoint(*e, x, y, px, py);
    sprite.DrawAt(px, py);
    sprite.flipH = 0;
    sprite.flipV = 0;
}

void AnimPlayer::DrawTransformed(const Matrix3& matrix) const {
    if (!action || currentElement < 0 || currentElement >= Count()) return;
    const AnimElement* e = Displayed();
    if (!e) return;
    // With an alternative set, a sprite missing there draws nothing; the element's own sprite is
    // not a fallback. SetAction clears altSprites, so it has to be assigned after the action.
    // Unlike DrawAt, this path sets neither flips nor blending.
    const SpriteEntry* sprite = altSprites ? altSprites->Find(e->group, e->image) : e->sprite;
    if (sprite) sprite->DrawTransformed(matrix);
}
