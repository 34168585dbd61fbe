// BarValue.h -- the shown value of one bar, following its target at a limited speed.
#pragma once

struct BarValue {
    // A bar that shows `value` of `maximumValue` at once, waits `delayTicks` after every
    // change of its target and then moves by maximum / `stepDivisor` + 1 per tick.
    static BarValue Make(int value, int maximumValue, int delayTicks, int stepDivisor);

    // One tick towards `value`: a new target restarts the wait; while waiting the shown
    // value stays; then it moves towards the target by one step, never past it.
    void Step(int value);

    int target = 0;
    int shown = 0;
    int maximum = 0;
    int delay = 0;         // ticks waited after a change
    int delayCounter = 0;  // ticks still to wait
    int divisor = 1;
};

// The bars of a life or power bar: the front bar follows at once, the mid bar after 30
// ticks and at half the speed.
inline BarValue FrontBar(int value, int maximum) { return BarValue::Make(value, maximum, 0, 32); }
inline BarValue MidBar(int value, int maximum) { return BarValue::Make(value, maximum, 30, 64); }

// The columns a bar fills: trunc(shown / maximum x range) computed in floats; 0 for a
// maximum of 0 or less. With `atLeastOne`, a shown value that is not 0 fills at least
// one column (in the direction of the range).
int BarWidth(const BarValue& bar, int range, bool atLeastOne);

class ElementDrawContext;
class KeyTreeNode;

// Draws the part `partName` of the bar node `memberNode` in `pass`, clipped to the
// columns the bar fills: from x + r0 (x the node's own pos, r0 and r1 its range.x) over
// BarWidth(bar, r1 - r0) columns, towards the right for a positive range and the left
// for a negative one, over the full screen height. The full-screen clip is restored.
void DrawBarPart(ElementDrawContext& context, KeyTreeNode* memberNode, int pass, const char* partName,
                 const BarValue& bar, bool atLeastOne);

// The clip rectangle of the whole screen.
void SetFullScreenClip();
