// Projectile.cpp -- a projectile's flight, bounds, final animations, hits and contacts.
#include "engine/actors/hits/Projectile.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/AfterImageStep.h"
#include "engine/actors/hits/HitApplication_local.h"
#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/AnimationSet.h"

#include <algorithm>

namespace {

// The miss time of a projectile that hits nothing more.
constexpr int32_t kSpentMissTime = 99999;

// The kind is compared first, so the dynamic_cast runs only for actors that claim to be
// projectiles; null gives null.
Projectile* AsProjectile(Actor* actor) {
    return actor && actor->GetKind() == kKindProjectile ? dynamic_cast<Projectile*>(actor) : nullptr;
}

}  // namespace

Projectile::Projectile(Character& creator) {
    SetKind(kKindProjectile);
    Character* owner = creator.RootCharacter();
    // A creator without a root character becomes the owner itself, so the art pointers below
    // always have a source.
    if (!owner) owner = &creator;
    parent = ObjectHandle(owner);
    root = owner->root;
    sprites = owner->sprites;
    animations = owner->animations;
    sounds = owner->sounds;
    castsShadow = 0;
    facing = 1;
}

Projectile::~Projectile() = default;

Character* Projectile::Owner() const {
    const FightSceneCore* scene = GetFightScene();
    if (!scene) return nullptr;
    const uint32_t pass = scene->HitResolutionPass();
    // Within one nonzero pass the first answer is reused, a null one included. Pass 0 never uses
    // the memo, so the handle is resolved again on each call.
    if (pass != 0 && ownerMemoPass_ == pass) return ownerMemo_;
    Character* owner = scene->ResolveCharacter(parent);
    ownerMemo_ = owner;
    ownerMemoPass_ = pass;
    return owner;
}

bool Projectile::PlayAction(int32_t action) {
    const AnimAction* found = action >= 0 && animations ? animations->FindAction(action) : nullptr;
    if (!found) {
        // Dropping the player matters beyond drawing: Update kills a projectile that has none.
        SetAnimPlayer(nullptr);
        return false;
    }
    auto player = std::make_unique<AnimPlayer>();
    player->SetAction(found);
    SetAnimPlayer(std::move(player));
    return true;
}

// The definition stays present for the rest of the tick (its other contacts still
// apply, so two projectiles touching each other both cancel) and never returns.
void Projectile::Spend() {
    // missTime is raised along with missTimer because NotifyHitLanded reloads the timer from it; a
    // further contact in the same tick would otherwise bring back the short time.
    missTime = missTimer = kSpentMissTime;
    spent = 1;
}

template <class F>
void Projectile::ForEachLogRecord(F f) const {
    // With the owner gone nothing is logged. A record the full log cannot supply is skipped,
    // without stopping the other one.
    const Character* owner = Owner();
    if (!owner) return;
    ProjectileContactLog& log = GetProjectileContactLog();
    if (ProjectileContactRecord* any = log.FindOrAdd(*owner, 0)) f(*any);
    if (id > 0) {
        if (ProjectileContactRecord* own = log.FindOrAdd(*owner, id)) f(*own);
    }
}

// ---- Flight

bool Projectile::OutOfBounds() const {
    const float camera = GetCamera().x;
    const float half = static_cast<float>(GetScreenWidth()) / 2.0f;
    const FightSceneCore* scene = GetFightScene();
    const StageSettings stage = scene ? scene->GetStageSettings() : StageSettings{};
    const float x = pos.x;
    return x < camera - half - static_cast<float>(edgeBound) || x > camera + half + static_cast<float>(edgeBound) ||
           pos.y < static_cast<float>(heightLow) || pos.y > static_cast<float>(heightHigh) ||
           x < stage.leftBound - static_cast<float>(stageBound) || x > stage.rightBound + static_cast<float>(stageBound);
}

void Projectile::StepRemoveTime() {
    // The count passes through 0 before it ends: a remove time of 2 becomes 1, then 0, and the
    // third update reaches -1 and calls Remove. A time that starts at -1 enters neither branch, so
    // it never runs out.
    if (removeTime >= 0) {
        --removeTime;
        if (removeTime == -1) Remove();
    } else if (removeTime == kProjectileFinalAnimation && animPlayer && animPlayer->AnimTime() >= 0) {
        SetAnimPlayer(nullptr);
        removeTime = 0;  // the next update kills the projectile
    }
}

int Projectile::Update(int) {
    StepAfterImages(*this);
    // The timer is tested before it is lowered, so a miss time of 2 keeps the definition away for
    // two updates and the third brings it back, unless the projectile is spent.
    if (missTimer > 0) {
        combat.hitDef.present = 0;
        --missTimer;
    } else {
        combat.hitDef.present = spent ? 0 : 1;
    }
    if (animPlayer) {
        // The position moves by the old velocity; acceleration and then the multiplier shape the
        // next step. With velocity 4, acceleration 1 and multiplier 0.5, this update moves 4 and
        // the next 2.5.
        pos.Add(pos, vel);
        vel.Add(vel, accel);
        vel.Mul(vel, velMul);
        ComputeDrawTransform();
    }
    if (OutOfBounds()) Remove();
    // Reached when Remove has just found no animation to play, or when StepRemoveTime dropped the
    // finished one in the previous update.
    if (!animPlayer) {
        Kill();
        return 0;
    }
    StepRemoveTime();
    return 0;
}

// ---- Ending

void Projectile::Remove() {
    // Leaving when not flying keeps a final animation from being restarted, for instance by Update
    // while the projectile is still out of bounds.
    if (removal != kProjectileFlying) return;
    if (PlayAction(removeAnim)) {
        removeTime = kProjectileFinalAnimation;
        vel = removeVel;
    } else {
        Kill();
    }
    Spend();
    removal = kProjectileRemoved;
}

// Unlike Remove, this also acts on a projectile already removed: the animation it plays stays, but
// it is marked cancelled and the cancel is logged.
void Projectile::Cancel() {
    if (cancelAnim < 0) {
        Remove();
    } else if (removal == kProjectileFlying) {
        // The velocity is left alone, so the cancel animation drifts on at flight speed, whereas
        // Remove switches to removeVel.
        if (PlayAction(cancelAnim)) removeTime = kProjectileFinalAnimation;
        else Kill();
        removal = kProjectileCancelled;
    }
    Spend();
    const int32_t now = GetGameTime();
    ForEachLogRecord([now](ProjectileContactRecord& r) {
        r.cancelTick = now;
        // Clearing the other ticks makes the log answer -1 for contact, guard and hit until the
        // next contact.
        r.contactTick = r.guardedTick = r.hitTick = -1;
    });
    // Set again because the path through Remove leaves kProjectileRemoved, and NotifyHitLanded
    // must see the cancel to keep its log entry.
    removal = kProjectileCancelled;
}

// ---- Hits

int Projectile::CanBeHitBy(CombatState* attacker, int) {
    // Only attacks that hit projectiles can; that test reads nothing else, so it goes first.
    if (!attacker || !TakesHitsOf(attacker->hitDef)) return 0;
    const Character* hitOwner = HitOwnerOf(*attacker);
    const Character* owner = Owner();
    if (!hitOwner || !owner) return 0;
    // 'E' refuses attackers of the owner's own side and 'F' those of the other side; any other
    // value accepts both.
    const int32_t team = attacker->hitDef.affectTeam;
    if (team == 'E' && hitOwner->teamSide == owner->teamSide) return 0;
    if (team == 'F' && hitOwner->teamSide != owner->teamSide) return 0;
    return 1;
}

int Projectile::ApplyHit(CombatState* attacker, int) {
    if (!attacker) return 1;
    Projectile* other = AsProjectile(ResolveActorInMatch(attacker->boxSource));
    // An empty box source means the attack is not a projectile's. A source that is set but does
    // not resolve to a projectile leaves this one flying, though the hit is still counted below.
    if (attacker->boxSource.IsEmpty()) {
        Remove();
    } else if (other) {
        Cancel();
        // With priority 3 against 2 the other drops to 1 and flies on; 2 against 2 cancels both; 1
        // against 3 cancels only this one.
        if (priority > other->priority) other->priority = std::max(0, other->priority - 1);
        else if (priority == other->priority) other->Cancel();
    }
    if (Character* hitOwner = HitOwnerOf(*attacker)) {
        const int32_t hits = attacker->hitDef.hitCount;
        // firstHit lets an attack add to hitCount once, while uniqueHitCount grows with each hit
        // applied here.
        if (attacker->firstHit) {
            hitOwner->hitCount = SaturatingAdd(hitOwner->hitCount, hits);
            attacker->firstHit = 0;
        }
        hitOwner->uniqueHitCount = SaturatingAdd(hitOwner->uniqueHitCount, hits);
    }
    return 1;
}

int Projectile::NotifyHitLanded(CombatState*, int) {
    if (removal == kProjectileCancelled) return 1;
    missTimer = missTime;
    // The guard keeps the decrement from overflowing. A projectile with 3 hits left ends on its
    // third contact, guarded ones included.
    if (hitsLeft > INT32_MIN) --hitsLeft;
    if (hitsLeft <= 0) {
        if (!removeOnHit) {
            // Without removeOnHit the projectile flies on with its current animation, unable to
            // hit, until its bounds or remove time end it.
            Spend();
        } else if (PlayAction(hitAnim)) {
            removeTime = kProjectileFinalAnimation;
            vel = removeVel;
            Spend();
            removal = kProjectileRemoved;
        } else {
            // Without a hit animation Remove tries the remove animation and kills the projectile
            // if that is missing too.
            Remove();
        }
    }
    const int32_t now = GetGameTime();
    // moveHit separates a hit from a guard, so exactly one of hitTick and guardedTick gets the
    // current time and the other becomes -1.
    const bool clean = combat.getHit.moveHit != 0;
    ForEachLogRecord([now, clean](ProjectileContactRecord& r) {
        r.contactTick = now;
        r.hitTick = clean ? now : -1;
        r.guardedTick = clean ? -1 : now;
        r.cancelTick = -1;
    });
    return 1;
}
