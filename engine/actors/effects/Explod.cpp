// Explod.cpp -- an explod's construction, tick, movement, removal and transform.
#include "engine/actors/effects/Explod.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/ExplodPlacement.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <climits>
#include <cmath>

namespace {

// Runs an explod's tick. Update asks ShouldAnimate once, and that answer gates the animation, the
// free position step and the removal countdown. The order is animation, movement, transform,
// removal, so drawMatrix is built from this tick's element and position before Remove can drop the
// player. An explod without a player is finished: the next Remove kills it.
constexpr uint8_t kExplodLayer = 2;
constexpr int kExplodPriority = 256;

}  // namespace

Explod::Explod() {
    SetKind(kKindExplod);
    SetLayer(kExplodLayer);
    SetPriority(kExplodPriority);
    root = ObjectHandle(this);
    paletteOwner = ObjectHandle(this);
}

Explod::Explod(const Character* owner) : Explod() {
    if (!owner) return;
    parent = ObjectHandle(owner);
    // Replaces the self handle set by the delegated constructor. paletteOwner is left alone, so an
    // owned explod still starts out naming itself there.
    root = owner->root;
    ownerDrawOffsetX = owner->drawOffsetX;
    ownerDrawOffsetY = owner->drawOffsetY;
}

Explod::~Explod() = default;

void Explod::StartAction(int32_t action) {
    actionNo = action;
    const AnimAction* found = animations ? animations->FindAction(action) : nullptr;
    if (!found) {
        // A missing action leaves no player, and Remove then kills the explod at its next tick.
        // actionNo keeps the requested number all the same.
        animPlayer.reset();
        return;
    }
    animPlayer = std::make_unique<AnimPlayer>();
    animPlayer->SetAction(found);
}

void Explod::SetEnemy(const Character* character) {
    enemy = character ? ObjectHandle(character) : ObjectHandle();
}

bool Explod::ShouldAnimate() const {
    const FightSceneCore* scene = GetFightScene();
    // This must come before the pause tests: an explod whose owner is gone is held by nothing.
    if (!scene || !scene->IsObjectAlive(parent)) return true;
    if (scene->pauseType == kPausePause && pauseMoveTime <= 0 && !superMove) return false;
    if (scene->pauseType == kPauseSuperPause && superMoveTime <= 0 && !superMove) return false;
    if (ignoreHitPause) return true;
    const Character* owner = scene->ResolveCharacter(parent);
    return !owner || owner->hitPause == 0;
}

int Explod::Update(int) {
    const bool animate = ShouldAnimate();
    const FightSceneCore* scene = GetFightScene();
    if (animPlayer && scene && scene->HasStage()) {
        if (animate) {
            animPlayer->Tick();
            animPlayer->SyncDisplayedElement();
            if (palFx.time > 0) --palFx.time;
            if (palFx.elapsed < INT_MAX) ++palFx.elapsed;
        }
        // Runs even while the explod is held, because a bound one must keep following its base
        // point. Only the free position step waits for animate.
        Move(animate);
    }
    UpdateTransform();
    Remove(animate);
    CountMoveTimes();
    return 0;
}

void Explod::Move(bool animate) {
    if (bindTime == 0) {
        // The position takes the velocity from before this tick's acceleration. From x 0 with
        // velocity 4 and acceleration -1, x becomes 4, 7, then 9.
        if (animate) pos.Add(pos, vel);
        vel.Add(vel, accel);
        return;
    }
    vel.Add(vel, accel);
    FollowBasePoint(*this, CurrentExplodFrame(true));
    JitterExplod(*this);
    // A negative bindTime is never counted, so the bond lasts. A bindTime of 1 follows once more
    // here, reaches 0, and the next tick moves freely.
    if (bindTime > 0) --bindTime;
}

void Explod::Remove(bool animate) {
    // Tested before animate, so a finished explod goes even during a pause. A removeTime of 1
    // drops to 0 below, and the kill follows one tick later.
    if (!animPlayer || removeTime == 0) {
        Kill();
        return;
    }
    if (!animate) return;
    if (removeTime > 0) {
        --removeTime;
    } else if (removeTime == kExplodRemoveAtAnimEnd && animPlayer->AnimTime() == 0) {
        // The last element has ended: nothing more is drawn, and the next tick removes it.
        animPlayer.reset();
        removeTime = 0;
    }
}

void Explod::CountMoveTimes() {
    const FightSceneCore* scene = GetFightScene();
    if (!scene) return;
    // Counted after ShouldAnimate has read it, so with superMove clear a value of 3 gives three
    // moving ticks of a superpause. Each counter stands still outside its own kind of pause.
    if (scene->pauseType == kPauseSuperPause && superMoveTime > 0) --superMoveTime;
    if (scene->pauseType == kPausePause && pauseMoveTime > 0) --pauseMoveTime;
}

const AnimElement* Explod::ShownElement() const {
    if (!animPlayer || !animPlayer->action || animPlayer->action->elements.empty()) return nullptr;
    const auto& elements = animPlayer->action->elements;
    const int index = animPlayer->displayedElement;
    if (index >= 0 && index < static_cast<int>(elements.size())) return elements[index].get();
    return elements[0].get();
}

void Explod::UpdateTransform() {
    const FightSceneCore* scene = GetFightScene();
    if (!scene || !scene->HasStage()) {
        Kill();
        return;
    }
    if (!animPlayer) return;
    const float f = static_cast<float>(facing);
    Vec3 scale;
    scale.Set(f * scaleX, static_cast<float>(vFacing) * scaleY, 1.0f);
    Vec3 t = pos;
    t.x += f * ownerDrawOffsetX;
    t.y += ownerDrawOffsetY + std::trunc(scene->StageZOffset());
    if (const AnimElement* element = ShownElement()) {
        if (element->flipH) scale.x = -scale.x;
        if (element->flipV) scale.y = -scale.y;
        // scale.x already holds facing and flip, so the offset mirrors with the sprite. With
        // facing -1, scaleX 2 and offsetX 5 the shift is -10, and flipH turns it into +10.
        t.x += static_cast<float>(element->offsetX) * scale.x;
        t.y += static_cast<float>(element->offsetY);
    }
    drawMatrix.SetRotateScaleTranslate(0.0f, scale, t);
}
