// AnimPlayer.h -- the cursor that plays one action of an animation set.
//
// The owner calls Tick once per game tick and SyncDisplayedElement when the reached
// element is to be shown. Script triggers read the element and time queries tick for
// tick, so their values follow the rules below exactly:
// - total: end tick of the last element; the action is endless when total >= 65535.
// - adjusted total: total, or -1 for an endless action.
// - elapsed: actionTick. It equals animTime + adjusted total except on the tick the
//   action loops, where actionTick is already back at the loop start, so the element
//   tests hold for the loop-start element on every tick the action loops.
// - start(k): 0 for k <= 0, the end tick of element k - 1 for 0 < k < count, the
//   adjusted total for k = count.
// An action without elements has total 0: ticking it changes nothing and it draws
// nothing. A loop start that names no element loops to the first element.
#pragma once

#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/SpriteArchive.h"

struct AnimPlayer {
    int actionTick = 0;        // ticks since the action started (set back when it loops)
    int currentElement = 0;    // index of the element Tick has reached
    int displayedElement = 0;  // index of the element drawn and read by the image queries
    int animTime = 0;          // -total at the start, 0 on the tick the action ends or loops
    const AnimAction* action = nullptr;  // not owned
    SpriteArchive* altSprites = nullptr;  // when set, sprites are looked up here; not owned

    // Starts `newAction` (or none) at its first element; clears `altSprites`.
    void SetAction(const AnimAction* newAction);
    // Starts `newAction` and moves to element n (1-based) as if ticked there; an element
    // that never ends before it stops the move there. n < 0 leaves the displayed element.
    void SetActionAt(const AnimAction* newAction, int n);
    // Advances one tick: at most one element is passed; after the last element the
    // action returns to its loop start.
    void Tick();
    void SyncDisplayedElement() { displayedElement = currentElement; }

    // Draws the displayed element's own sprite with its blend and flips at (x, y), x
    // measured from the screen centre: x - offsetX and y + offsetY, each offset mirrored
    // by its flip. Nothing without an action or a sprite.
    void DrawAt(float x, float y) const;
    // The corners of the quad DrawAt(x, y) draws, and the blend mode it draws with;
    // false when it draws nothing.
    bool QuadAt(float x, float y, Vec3 corners[4], int& blendMode) const;
    // Draws the displayed element through the view times `matrix`, with the sprite of
    // its numbers from `altSprites` when that is set.
    void DrawTransformed(const Matrix3& matrix) const;

    // The action's number; -1 without an action.
    int ActionNumber() const;
    int AnimTime() const { return animTime; }
    // Compares (elapsed - value) with start(k) by op: 0 ==, 1 !=, 2 >=, 3 >, 4 <=, 5 <,
    // any other ==. False without an action or for k > count.
    bool CompareElementTime(int k, int value, int op) const;
    // The 1-based element shown t ticks from now (looping at the loop start); 0 without
    // an action or without elements. Costs the same for any t.
    int ElementAtTime(int t) const;
    // Ticks since element n (1-based) began (negative before it); animTime for
    // n > count + 1; 0 without an action.
    int TimeSinceElementStart(int n) const;
    // Numbers of the displayed element; -1 without one.
    int ImageNumber() const;
    int GroupNumber() const;

private:
    int Count() const;
    int Total() const;
    bool Endless() const { return Total() >= kEndlessTicks; }
    int AdjustedTotal() const { return Endless() ? -1 : Total(); }
    long long Elapsed() const { return actionTick; }
    int Start(int k) const;
    int LoopStart() const;
    int Duration(int index) const;
    const AnimElement* Displayed() const;
};
