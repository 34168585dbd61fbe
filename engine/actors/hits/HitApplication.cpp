// HitApplication.cpp -- the steps a clean hit and a guard share: power, damage, the
// cornered push, velocities, sounds, sparks and the pause rule.
#include "engine/actors/hits/HitApplication_local.h"

#include "converter/ScriptConstantKeys.h"
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/system/GameType.h"

#include <algorithm>
#include <cmath>

namespace {

// Supplies the arithmetic and side effects that applying a hit is built from. Power, life and
// damage are computed in 64 bits or double and limited before they are narrowed, so extreme script
// values cannot wrap. The other steps work on the HitApplication or the get-hit state: they push a
// cornering owner, turn velocities to world direction, and start sounds and sparks. Velocities
// must be in the get-hit state before SetWorldHitVelocity runs.
constexpr float kCorneredFriction = 0.7f;
constexpr float kCorneredDistance = 1.0f;  // pixels between the back and the screen edge

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Widening one operand makes the sum 64-bit: INT32_MAX + 1 stays INT32_MAX instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(static_cast<int64_t>(a) + b); }

void AddHitPower(Character& c, int32_t amount) {
    if (amount == 0) return;
    const int64_t sum = static_cast<int64_t>(c.power) + amount;
    // A negative powerMax counts as 0, so the upper limit never falls below the lower one. Power
    // 2900 + 200 with a maximum of 3000 gives 3000.
    c.power = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(sum, 0), std::max(0, c.powerMax)));
}

int32_t DamageAfterDefence(int32_t damage, float defenceMul) {
    const double q = std::trunc(static_cast<double>(damage) / static_cast<double>(defenceMul));
    // NaN fails both comparisons below, and casting it to int would be undefined, so it is caught
    // first. An ordinary case: 100 / 1.5 truncates to 66.
    if (std::isnan(q)) return 0;
    if (q >= 2147483647.0) return INT32_MAX;
    if (q <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(q);
}

void TakeHitDamage(Character& c, int32_t damage, int32_t kill) {
    const int64_t lowest = kill != 0 && GetGameType() != kGameTraining ? 0 : 1;
    const int64_t life = static_cast<int64_t>(c.life) - DamageAfterDefence(damage, c.GetDefenceMul());
    // The lower limit is applied before lifeMax. Life 30 less 50 ends at 0 when the hit may kill,
    // else at 1.
    c.life = static_cast<int32_t>(std::min<int64_t>(std::max(life, lowest), c.lifeMax));
}

void CorneredPush(const HitApplication& hit, float push) {
    Character* owner = hit.owner;
    if (hit.fromProjectile || !owner || owner->GetKind() == kKindHelper) return;
    if (hit.self.BackEdgeDistance() >= kCorneredDistance) return;
    owner->vel.x += push;
    owner->standFriction = kCorneredFriction;
    owner->crouchFriction = kCorneredFriction;
}

void SetWorldHitVelocity(Character& c, const Character& owner) {
    GetHitState& h = c.combat.getHit;
    // Rewrites xVel in place, so it must run once per hit. With owner facing 1, defender facing -1
    // and xVel -4, xVel becomes 4 and worldXVel -4.
    h.xVel = -(static_cast<float>(owner.facing) * h.xVel);
    h.worldXVel = static_cast<float>(c.facing) * h.xVel;
    h.worldYVel = h.yVel;
}

void PlayHitSound(const Character* source, int32_t common, int32_t group, int32_t number) {
    if (group == -1) return;
    const FightSceneCore* scene = GetFightScene();
    const SoundArchive* commonSounds = scene ? scene->GetCommonSounds() : nullptr;
    if (common != 0 && commonSounds) {
        commonSounds->Play(0, group, number, -1, 0, 0.0f);
    } else if (source) {
        source->PlaySound(group, number, -1, 0, 0.0f);
    }
}

void CopyHitTypes(GetHitState& hit, const HitDef& def) {
    hit.airType = def.airType;
    hit.groundType = def.groundType;
    hit.fallXVel = def.fallXVel;
    hit.fallYVel = def.fallYVel;
}

void RunOnceIfPaused(Character& c) {
    const FightSceneCore* scene = GetFightScene();
    if (scene && scene->pauseType != kPauseNone) c.runOnce = 1;
}

// Needs a non-null owner, which it dereferences at once.
void ShowSpark(const HitApplication& hit, bool guard) {
    const HitDef& def = hit.def;
    const Character& owner = *hit.owner;
    HitSparkRequest spec;
    spec.action = guard ? def.guardSparkNo : def.sparkNo;
    spec.fightFx = (guard ? def.guardSparkCommon : def.sparkCommon) != 0;
    spec.offset.Set(static_cast<float>(def.sparkX), static_cast<float>(def.sparkY), 1.0f);
    spec.scaleX = def.sparkScaleX;
    spec.scaleY = def.sparkScaleY;
    const Character& self = hit.self;
    if (guard) {
        Character* root = hit.owner->RootCharacter();
        // The attacking side's root, not the character hit, decides between the air and ground
        // front width.
        const bool air = (root ? root : hit.owner)->stateType == kTypeAir;
        const float front = self.GetConstFloat(air ? scCONST_SIZE_AIR_FRONT : scCONST_SIZE_GROUND_FRONT);
        // The offset runs along the guarding character's facing: position 100, facing -1, front 20
        // and offset -10 give 100 - 10 = 90.
        spec.pos.Set(self.pos.x + static_cast<float>(self.facing) * (front + spec.offset.x),
                     owner.pos.y + spec.offset.y, 0.0f);
    } else {
        const float y = hit.boxSource ? hit.boxSource->pos.y : owner.pos.y;
        spec.pos.Set(self.pos.x + static_cast<float>(owner.facing) * spec.offset.x, y + spec.offset.y, 0.0f);
    }
    MakeHitSpark(self, owner, spec);
}
