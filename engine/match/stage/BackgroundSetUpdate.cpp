// BackgroundSetUpdate.cpp -- the per-tick step: palette effect, controllers, element motion.
#include "engine/match/stage/BackgroundSet.h"

#include "compat/ByteReader.h"
#include "engine/platform/render/Camera.h"

#include <cmath>

namespace {

// 2 pi as the single-precision constant with the bits 0x40C90FDF, which element sines use.
float SineTwoPi() { return FloatFromBits(0x40C90FDF); }

// Values at or above kBgUnset mean the axis was not given; a NaN also counts as unset.
bool IsSet(float v) { return v < kBgUnset; }

// The position at this moment becomes the centre of the swing. The element's sineTick is not
// restarted here.
void ApplySine(BgSine& sine, const float* values, float position) {
    sine.amplitude = values[0];
    sine.period = values[1];
    sine.phase = values[2];
    sine.active = true;
    sine.base = position;
}

// The position of a sine axis at `tick`; the position unchanged for a period of 0.
float SineAt(const BgSine& sine, int tick, float position) {
    // The period is a divisor, so 0 must leave before the division.
    if (!sine.active || sine.period == 0.0f) return position;
    const float angle = (static_cast<float>(tick) + sine.phase) / sine.period * SineTwoPi();
    // Replaces the position instead of adding to it, so velocity does not build up on an axis with
    // a running sine. Amplitude 10, period 60, phase 0 and base 100 give about 110 at tick 15.
    return static_cast<float>(std::sin(static_cast<double>(angle))) * sine.amplitude + sine.base;
}

}  // namespace

int BackgroundSet::Update(int) {
    // Stands before the pause test, so the palette effect runs on while the background is paused.
    // A negative time never counts down, yet elapsed still advances.
    if (palFx.time > 0) --palFx.time;
    if (palFx.time != 0) ++palFx.elapsed;
    if (match && match->IsBackgroundPaused()) return 0;
    for (BgCtrlDef& def : ctrlDefs) {
        for (BgCtrl& ctrl : def.ctrls) {
            // Tested before the increment, so a controller restarted at tick 0 is checked for tick
            // 0 as well.
            if (ctrl.IsActive(ctrl.tick)) ApplyCtrl(ctrl);
            ++ctrl.tick;
        }
        ++def.tick;
        // With a loopTime of 10 the controllers see ticks 0 to 9 and start over; 0 or less never
        // loops.
        if (def.loopTime > 0 && def.tick >= def.loopTime) {
            def.tick = 0;
            for (BgCtrl& ctrl : def.ctrls) ctrl.tick = 0;
        }
    }
    // Linked elements ahead of the first unlinked one follow the camera position, with deltas of
    // 0.
    float linkX = GetCamera().x, linkY = GetCamera().y;
    float linkDeltaX = 0.0f, linkDeltaY = 0.0f;
    for (BgElement& e : elements) {
        // The position is rebuilt from the link on each update, so an element's own velocity adds
        // one step at most and does not accumulate.
        if (e.positionLink) {
            e.x = linkX + e.startX;
            e.y = linkY + e.startY;
            e.deltaX = linkDeltaX;
            e.deltaY = linkDeltaY;
        }
        UpdateElement(e);
        // Recorded after UpdateElement, so followers use this tick's position. Linked elements do
        // not become anchors: several in a row all follow the same unlinked element, and list
        // order matters.
        if (!e.positionLink) {
            linkX = e.x, linkY = e.y;
            linkDeltaX = e.deltaX, linkDeltaY = e.deltaY;
        }
    }
    return 0;
}

void BackgroundSet::ApplyCtrl(const BgCtrl& ctrl) {
    for (BgElement& e : elements) {
        // Either id may match, and every matching element is changed, not just the first.
        if (e.id != ctrl.ids[0] && e.id != ctrl.ids[1]) continue;
        switch (ctrl.type) {
            case kBgCtrlVisible: e.visible = ctrl.value != 0; break;
            case kBgCtrlEnabled: e.enabled = ctrl.value != 0; break;
            case kBgCtrlAnim:
                // The old player goes first, so without animations the element is left with none
                // and an anim element draws nothing.
                e.player.reset();
                if (animations) {
                    e.player = std::make_unique<AnimPlayer>();
                    e.player->SetAction(animations->FindAction(ctrl.value));
                }
                break;
            case kBgCtrlVelSet:
                // Each axis is tested alone, so a controller can change one and leave the other.
                if (IsSet(ctrl.x)) e.velocityX = ctrl.x;
                if (IsSet(ctrl.y)) e.velocityY = ctrl.y;
                break;
            case kBgCtrlVelAdd:
                if (IsSet(ctrl.x)) e.velocityX += ctrl.x;
                if (IsSet(ctrl.y)) e.velocityY += ctrl.y;
                break;
            case kBgCtrlPosSet:
                if (IsSet(ctrl.x)) e.x = ctrl.x;
                if (IsSet(ctrl.y)) e.y = ctrl.y;
                break;
            case kBgCtrlPosAdd:
                if (IsSet(ctrl.x)) e.x += ctrl.x;
                if (IsSet(ctrl.y)) e.y += ctrl.y;
                break;
            case kBgCtrlSinX: ApplySine(e.sinX, ctrl.values, e.x); break;
            case kBgCtrlSinY: ApplySine(e.sinY, ctrl.values, e.y); break;
            default: break;
        }
    }
}

void BackgroundSet::UpdateElement(BgElement& e) {
    // A disabled element freezes its motion, sines and animation; an invisible one keeps moving.
    if (!e.enabled) return;
    e.x += e.velocityX;
    e.y += e.velocityY;
    if (e.sinX.active || e.sinY.active) {
        e.x = SineAt(e.sinX, e.sineTick, e.x);
        e.y = SineAt(e.sinY, e.sineTick, e.y);
        // Both axes share this counter, so a sine added later on the other axis joins at the
        // current tick.
        ++e.sineTick;
    }
    if (e.type == kBgAnim && e.player) {
        e.player->Tick();
        // Follows Tick so that displayedElement, which drawing uses to pick the sprite to
        // recolour, is brought up to date after the step.
        e.player->SyncDisplayedElement();
    }
}
