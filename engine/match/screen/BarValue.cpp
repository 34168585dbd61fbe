// BarValue.cpp -- bar stepping and width.
#include "engine/match/screen/BarValue.h"

#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/KeyTreeNode.h"
#include "engine/platform/render/Math2D.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <limits>

// Lets the shown value of a bar trail its real one and turns it into a clipped drawing. Make
// starts both values equal, Step takes the current value once per tick, and DrawBarPart passes the
// shown value through BarWidth to a clip rectangle. The part is drawn whole and the clip cuts it
// to length. Make replaces a divisor of 0 or less by 1, because Step divides by it.
BarValue BarValue::Make(int value, int maximumValue, int delayTicks, int stepDivisor) {
    BarValue bar;
    bar.target = bar.shown = value;
    bar.maximum = maximumValue;
    bar.delay = delayTicks;
    bar.divisor = stepDivisor > 0 ? stepDivisor : 1;
    return bar;
}

void BarValue::Step(int value) {
    if (value != target) {
        // The call that sees the change already uses up one tick: a delay of 30 holds the bar for
        // 30 calls and moves it in the 31st. A value that changes on each tick keeps restarting a
        // non-zero wait.
        delayCounter = delay;
        target = value;
    }
    if (delayCounter != 0) {
        --delayCounter;
        return;
    }
    // A maximum of 0 or less (a script without a life) still moves by 1 per tick.
    const long long step = std::max<long long>(maximum / divisor + 1LL, 1LL);
    // With maximum 1000 and divisor 32 the step is 32, so a fall from 1000 to 900 shows 968, 936,
    // 904, 900. The sums are made in long long, so values near the int limits cannot overflow.
    if (shown < target) {
        shown = static_cast<int>(std::min<long long>(static_cast<long long>(shown) + step, target));
    } else if (shown > target) {
        shown = static_cast<int>(std::max<long long>(static_cast<long long>(shown) - step, target));
    }
}

int BarWidth(const BarValue& bar, int range, bool atLeastOne) {
    if (bar.maximum <= 0) return 0;
    const float fraction = static_cast<float>(bar.shown) / static_cast<float>(bar.maximum);
    int width = SaturatingTrunc(fraction * static_cast<float>(range));
    // 1 of 1000 over a range of 100 is 0.1 and truncates to 0; this makes it 1, or -1 for a range
    // of -100.
    if (atLeastOne && width == 0 && bar.shown != 0 && range != 0) width = range > 0 ? 1 : -1;
    return width;
}

void SetFullScreenClip() { SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight()); }

namespace {

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void DrawBarPart(ElementDrawContext& context, KeyTreeNode* memberNode, int pass, const char* partName,
                 const BarValue& bar, bool atLeastOne) {
    // Held in long long so that the sums and differences of file values cannot overflow before
    // they are clamped.
    const long long r0 = KeyTreeNode::GetInt(memberNode, "range.x", 0, 0);
    const long long r1 = KeyTreeNode::GetInt(memberNode, "range.x", 1, 0);
    const long long x = KeyTreeNode::GetInt(memberNode, "pos", 0, 0);
    const long long width = BarWidth(bar, ClampToInt(r1 - r0), atLeastOne);
    const long long start = x + r0;
    // The clip needs its left edge and a positive width. With pos 100, range 0 to -50 and a
    // half-full bar the width is -25, so the clip covers 25 columns from 75. The 320-column layout
    // is then centred: 160 is added on a 640-wide screen.
    const long long left = width >= 0 ? start : start + width;
    SetClipRect(ClampToInt(left + (GetScreenWidth() - 320) / 2), 0, ClampToInt(width >= 0 ? width : -width),
                GetScreenHeight());
    context.DrawElement(memberNode, pass, partName, 0.0f, 0.0f);
    SetFullScreenClip();
}
