// ExplodFactory.h -- making explods: the limits every maker keeps, the art an explod
// draws from, and the fixed effect explods (GAMEMAKEANIM, MAKEDUST, the superpause flash
// and hit sparks).
//
// Rules: a maker asks CanMakeExplod before it builds anything, and hands what it built
// to SubmitExplod, which computes the transform and gives it to the running match's
// pending list; the returned pointer is the only one to use afterwards.
#pragma once

#include "engine/actors/effects/Explod.h"
#include "engine/platform/render/Vec3.h"

#include <cstdint>
#include <memory>

class AnimationSet;
class Character;
class SpriteArchive;

// Live explods one character may own at a time (hit sparks and dust included).
inline constexpr int kMaxExplodsPerOwner = 1024;
// The superpause flash, hit sparks and dust move through every pause this long (ticks).
inline constexpr int32_t kEffectSuperMoveTime = 99999;

// The sprites and animations an explod draws from.
struct ExplodArt {
    SpriteArchive* sprites = nullptr;
    AnimationSet* animations = nullptr;
};

// The running match's fight effects (empty outside a match or without them).
ExplodArt FightFxArt();
// The character's own art (a helper's is its root's).
ExplodArt CharacterArt(const Character& character);

// A match runs, its tick can take another object, and `owner` has fewer than
// kMaxExplodsPerOwner live explods.
bool CanMakeExplod(const Character& owner);

// A new explod of `owner` in its constructed state, drawing from `art`; no action yet.
std::unique_ptr<Explod> NewExplod(const Character& owner, const ExplodArt& art);

// A one-shot effect of `owner` playing `action` of `art`: id -1533, facing `facing` (and
// facingSign), vertical facing 1, position type P1 at (facing x offset.x + owner x,
// owner y + offset.y), no bind, velocity or jitter, removed at the animation's end,
// scale 1, the animation's own blending, moving through pauses and hit pauses, kept
// when its owner is hit. Layer, priority, shadow and the owner draw offsets (copied
// from the owner) are the caller's to change.
std::unique_ptr<Explod> NewEffectExplod(const Character& owner, const ExplodArt& art, int32_t action,
                                        int facing, const Vec3& offset);

// What a hit or guard spark shows and where: the attack's spark number, its source, the
// spark offset and scale, and the position the hit code computed from them.
struct HitSparkRequest {
    int32_t action = 0;
    bool fightFx = true;  // the fight effects, else the attacker's root's art
    Vec3 offset;          // spark x and y
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Vec3 pos;
};

// The spark of a hit on `character` by `attacker`, owned by `character`: as an effect
// explod facing the attacker's way, without owner draw offsets or shadow offset, the
// stage's shadow settings without colour, drawn above both fighters (the attacker's
// priority, low 16 bits, plus 131072). Returns the explod in the pending list, or null
// at a limit.
Explod* MakeHitSpark(const Character& character, const Character& attacker, const HitSparkRequest& request);

// Computes the transform and hands the explod to the running match's pending list.
// Returns it, or null when no match runs or the match refused it (it is then deleted).
Explod* SubmitExplod(std::unique_ptr<Explod> explod);
