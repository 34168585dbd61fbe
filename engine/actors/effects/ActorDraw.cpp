// ActorDraw.cpp -- Actor::Draw: an actor's picture in the pass of its layer.
#include "engine/actors/characters/Actor.h"
#include "engine/actors/effects/ActorDraw_local.h"
#include "engine/actors/effects/Shadows.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <cstdint>

namespace {

// Keep weight of the tint for actors a superpause holds still.
constexpr int kSuperPauseDarkWeight = 128;

// The scene runs a superpause; `owner` is then whether this actor belongs to its root.
bool InSuperPause(Actor& actor, bool& owner) {
    const FightSceneCore* scene = GetFightScene();
    if (!scene || scene->pauseType != kPauseSuperPause) return false;
    const Actor* root = actor.GetRoot();
    owner = root && scene->superPauseOwner.Names(root);
    return true;
}

void SetDarkTint(int keepWeight) {
    SetTintColor(0, 0, 0);
    SetTintWeights(keepWeight, 0);
}

// The blend of the sprite: the one-tick override, Copy while drawn rotated, else the
// element's own.
void ApplySpriteBlend(const Actor& actor, const AnimElement& element) {
    if (actor.transOverrideTicks != 0) {
        SetBlendMode(actor.transOverrideType, actor.transOverrideAlpha[1],
                     static_cast<uint32_t>(actor.transOverrideAlpha[0]));
    } else if (actor.angleDrawOn) {
        SetBlendMode(kBlendCopy, 0, 0);
    } else {
        element.ApplyBlend();
    }
}

// The displayed element's sprite from the actor's sprite archive (the element's own
// without one), recoloured by the palette effect while its time runs.
void DrawSprite(Actor& actor) {
    const AnimElement* element = actor.DisplayedElement();
    if (!element) return;
    ApplySpriteBlend(actor, *element);
    const SpriteEntry* sprite = actor.sprites ? actor.sprites->Find(element->group, element->image) : element->sprite;
    if (!sprite) return;
    if (actor.palFx.time != 0) {
        PalFXRecolour recolour(sprite->surface, actor.palFx);
        sprite->DrawTransformed(actor.drawMatrix);
    } else {
        sprite->DrawTransformed(actor.drawMatrix);
    }
}

}  // namespace

int Actor::Draw(SDL_Surface*, int pass) {
    if (!animPlayer) return 0;
    ComputeDrawTransform();
    if (!IsVisible()) return 0;
    SetMaskMode(true);
    bool owner = false;
    const bool superPause = InSuperPause(*this, owner);
    if (superPause) SetDarkTint(owner ? 255 : kSuperPauseDarkWeight);
    if (pass == ReflectionPass(GetLayer())) DrawActorReflection(*this);
    if (pass == GetLayer()) {
        DrawActorShadow(*this);
        DrawAfterImages(*this);
        DrawSprite(*this);
        DrawActorDebug(*this);
    }
    if (superPause) SetDarkTint(kSuperPauseDarkWeight);
    SetBlendMode(kBlendCopy, 0, 0);
    SetMaskMode(true);
    return 0;
}
