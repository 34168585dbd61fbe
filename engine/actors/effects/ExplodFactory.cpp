// ExplodFactory.cpp -- explod limits, art and the fixed effect explods.
#include "engine/actors/effects/ExplodFactory.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <new>

namespace {

// Builds explods and hands them to the running match. MakeHitSpark shows the full path: it checks
// the limit, picks the art, lets NewEffectExplod lay one-shot settings over NewExplod, overrides
// what a spark needs different, and gives up ownership through SubmitExplod. A refusal along the
// way comes back as null, and the unique_ptr frees anything built but not yet handed over.
bool OwnedBy(const GameObject& object, const Character& owner) {
    return object.GetKind() == kKindExplod && !object.IsDead() && object.parent.Names(&owner);
}

int CountOwnedExplods(const FightSceneCore& scene, const Character& owner) {
    int count = 0;
    for (const auto& object : scene.Objects())
        if (OwnedBy(*object, owner)) ++count;
    // Explods submitted earlier in the same tick may still be pending. Without this loop a burst
    // of them could pass the per-owner limit.
    for (const auto& object : scene.PendingObjects())
        if (OwnedBy(*object, owner)) ++count;
    return count;
}

}  // namespace

ExplodArt FightFxArt() {
    ExplodArt art;
    if (const FightSceneCore* scene = GetFightScene()) {
        art.sprites = scene->GetFightFxSprites();
        art.animations = scene->GetFightFxAnimations();
    }
    return art;
}

ExplodArt CharacterArt(const Character& character) {
    ExplodArt art;
    art.sprites = character.sprites;
    art.animations = character.animations;
    return art;
}

bool CanMakeExplod(const Character& owner) {
    const FightSceneCore* scene = GetFightScene();
    // The comparison is strict: an owner with 1023 explods gets one more, an owner with 1024 gets
    // none.
    return scene && scene->CanAddPendingObject() && CountOwnedExplods(*scene, owner) < kMaxExplodsPerOwner;
}

std::unique_ptr<Explod> NewExplod(const Character& owner, const ExplodArt& art) {
    std::unique_ptr<Explod> explod(new (std::nothrow) Explod(&owner));
    if (!explod) return nullptr;
    explod->sprites = art.sprites;
    explod->animations = art.animations;
    return explod;
}

std::unique_ptr<Explod> NewEffectExplod(const Character& owner, const ExplodArt& art, int32_t action,
                                        int facing, const Vec3& offset) {
    std::unique_ptr<Explod> e = NewExplod(owner, art);
    if (!e) return nullptr;
    e->StartAction(action);
    e->explodId = kHitSparkExplodId;
    e->facing = static_cast<int8_t>(facing);
    e->facingSign = static_cast<float>(facing);
    e->vFacing = 1;
    e->posType = kExplodPosP1;
    e->offset = offset;
    // The x offset is mirrored by facing: offset 10 from an owner at x 100 gives 110 for facing 1
    // and 90 for facing -1.
    e->pos.x = static_cast<float>(facing) * offset.x + owner.pos.x;
    e->pos.y = owner.pos.y + offset.y;
    e->removeTime = kExplodRemoveAtAnimEnd;
    e->transType = kExplodOwnBlend;
    e->superMove = 1;
    e->superMoveTime = kEffectSuperMoveTime;
    e->ignoreHitPause = 1;
    e->removeOnGetHit = 0;
    return e;
}

namespace {

constexpr int kSparkPriorityBase = 131072;

}  // namespace

Explod* MakeHitSpark(const Character& character, const Character& attacker, const HitSparkRequest& r) {
    if (!CanMakeExplod(character)) return nullptr;
    const Character* attackerRoot =
        attacker.root.Names(&attacker) ? &attacker : ResolveCharacterInMatch(attacker.root);
    const ExplodArt art = r.fightFx ? FightFxArt() : CharacterArt(attackerRoot ? *attackerRoot : attacker);
    std::unique_ptr<Explod> e = NewEffectExplod(character, art, r.action, attacker.facing, r.offset);
    if (!e) return nullptr;
    e->useFightFx = r.fightFx ? 1 : 0;
    e->ownerDrawOffsetX = e->ownerDrawOffsetY = 0.0f;
    e->offset.z = 1.0f;
    e->superMoveTime = 0;
    e->scaleX = r.scaleX;
    e->scaleY = r.scaleY;
    // Overrides the position NewEffectExplod derived from the owner. It has to be set before
    // SubmitExplod, which builds the transform from it.
    e->pos = r.pos;
    e->shadowOffset = 0.0f;
    if (const FightSceneCore* scene = GetFightScene()) e->shadowSettings = scene->GetStageSettings().shadow;
    // Cleared after the stage's settings are copied, or the copy would bring the colour back.
    // DrawsShadow refuses a colour of 0, so the spark casts no shadow.
    e->shadowSettings.color = 0;
    // The mask keeps the sum between 131072 and 196607, whatever the attacker's priority: 5
    // becomes 131077. Sparks thus keep their attackers' order among themselves while staying above
    // the default explod priority of 256.
    e->SetPriority((attacker.GetPriority() & 0xFFFF) + kSparkPriorityBase);
    return SubmitExplod(std::move(e));
}

Explod* SubmitExplod(std::unique_ptr<Explod> explod) {
    FightSceneCore* scene = GetFightScene();
    if (!explod || !scene) return nullptr;
    // Gives the explod a valid drawMatrix before its first Update. It runs before the move below,
    // which leaves the local pointer empty.
    explod->UpdateTransform();
    return static_cast<Explod*>(scene->AddPendingObject(std::move(explod)));
}
