// Actor.cpp -- construction, the drawing transform, counters and animation ticks.
#include "engine/actors/characters/Actor.h"

#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <cmath>

// Gives fight objects their base construction, hit counters, animation steps and placement
// transforms. ComputeDrawTransform builds two matrices from the same position and facing: one for
// collision boxes, which TransformPoints applies, and one for the sprite, which also takes the
// drawing angle and the element's flips and offset. Animation ticks and the change of displayed
// element both wait while IsFrozen, answered by the derived class, is true.
Actor::Actor() {
    SetKind(kKindOther);
    SetLayer(2);
    SetPriority(128);
    root = ObjectHandle(this);
    combat.Reset();
    SetOwnPalette(true);
}

Actor::~Actor() {
    animPlayer.reset();
    combat.Reset();
    combat.ClearTargets();
}

// The self test comes first, so a root finds itself even when no match is running.
Actor* Actor::GetRoot() {
    if (root.Names(this)) return this;
    return ResolveActorInMatch(root);
}

void Actor::SetAfterImageParams(const AfterImageParams& params) {
    ResetAfterImages();
    afterImage = params;
}

namespace {

// The stage's z offset of the running match; 0 outside a match.
float MatchStageZOffset() {
    const FightSceneCore* scene = GetFightScene();
    return scene ? scene->StageZOffset() : 0.0f;
}

}  // namespace

int Actor::PostFrame(int) {
    if (animPlayer && !IsFrozen()) animPlayer->SyncDisplayedElement();
    return 0;
}

void Actor::TickCounters() {
    GetHitState& hit = combat.getHit;
    // Zero means not running: these three count up only once something else has made them
    // non-zero.
    if (hit.moveContact != 0) ++hit.moveContact;
    if (hit.moveGuarded != 0) ++hit.moveGuarded;
    if (hit.moveHit != 0) ++hit.moveHit;
    // Hit time waits for the shake to end. With shake 2 and hit time 1, two ticks use up the
    // shake, the next two take hit time to 0 and then -1, where it rests.
    if (hit.hitShakeTime > 0) {
        --hit.hitShakeTime;
    } else if (hit.hitTime >= 0) {
        --hit.hitTime;
    }
}

namespace {

// The element a player shows: its displayed index, or the first one when the index is
// out of range; null for an action without elements.
const AnimElement* ShownElement(const AnimPlayer& player) {
    if (!player.action || player.action->elements.empty()) return nullptr;
    const auto& elements = player.action->elements;
    const int index = player.displayedElement;
    if (index >= 0 && index < static_cast<int>(elements.size())) return elements[index].get();
    return elements[0].get();
}

}  // namespace

const AnimElement* Actor::DisplayedElement() const { return animPlayer ? ShownElement(*animPlayer) : nullptr; }

void Actor::ComputeDrawTransform() {
    if (!animPlayer) return;
    const float f = static_cast<float>(facing);
    Vec3 scale;
    float angle = 0.0f;
    if (angleDrawOn) {
        scale.Set(f * angleScaleX * scaleX, angleScaleY * scaleY, 1.0f);
        angle = f * drawAngle;
    } else {
        scale.Set(f * scaleX, scaleY, 1.0f);
    }
    Vec3 t = pos;
    t.x += f * drawOffsetX;
    t.y += drawOffsetY;
    t.y += std::trunc(MatchStageZOffset());
    Vec3 boxScale;
    boxScale.Set(f * boxScaleX, boxScaleY, 1.0f);
    // Built before the element is looked at, with angle 0, so collision boxes neither rotate with
    // drawAngle nor mirror with the element's flips.
    boxMatrix.SetRotateScaleTranslate(0.0f, boxScale, t);
    if (const AnimElement* element = ShownElement(*animPlayer)) {
        if (element->flipH) scale.x = -scale.x;
        if (element->flipV) scale.y = -scale.y;
        // The flip must already be in scale.x here. Facing -1 with flipH and unit scales gives +1,
        // so an offsetX of 5 moves the sprite 5 to the right.
        t.x += static_cast<float>(element->offsetX) * scale.x;
        t.y += static_cast<float>(element->offsetY);
    }
    drawMatrix.SetRotateScaleTranslate(angle, scale, t);
}

void Actor::TickAnimation() {
    if (animPlayer && !IsFrozen()) animPlayer->Tick();
}

int Actor::IgnoreHitEvent(CombatState*, int) { return 0; }

void Actor::SetOwnPalette(bool on) {
    ownPalette = on ? 1 : 0;
    paletteOwner = on ? ObjectHandle(this) : parent;
}

void Actor::SetTransOverride(int type, int sourceWeight, int destWeight) {
    transOverrideType = type;
    transOverrideAlpha[0] = sourceWeight;
    transOverrideAlpha[1] = destWeight;
    transOverrideTicks = 1;
}

void Actor::TransformPoints(Vec3* out, const Vec3* in, int count) const {
    for (int i = 0; i < count; ++i) {
        Vec3 p;
        // The third component is 1 so that the matrix's translation takes effect; the z of the
        // input point is ignored.
        p.Set(in[i].x, in[i].y, 1.0f);
        boxMatrix.Transform(out[i], p);
    }
}

void Actor::SetAnimPlayer(std::unique_ptr<AnimPlayer> player) { animPlayer = std::move(player); }

void Actor::SetClipboardText(const std::string& text) {
    clipboardText = text.substr(0, kClipboardCapacity - 1);
}

