// Guarding.cpp -- whether a character guards an attack, and taking a guarded hit.
//
// A character with control guards while "holdback" is one of its active commands and it
// is idle; one already guarding (no control, the guarded flag set) keeps guarding. The
// guard flags of the attack then decide by the state type.
#include "engine/actors/hits/HitApplication_local.h"

#include "converter/ScriptKeywordValues.h"
#include "engine/actors/scene/FightSceneCore.h"

namespace {

// Decides whether a character guards an attack and applies the guarded hit. IsHitUnguarded only
// tests: control or an ongoing guard first, then the assert flags, then the attack's guard flags
// against the state type. ApplyGuard changes both sides in a fixed order: it credits the owner,
// fills the defender's get-hit state, converts the velocities, takes the damage and picks the next
// state. The last step reads the life and velocities the earlier ones wrote, so the order matters.
constexpr const char* kHoldBackCommand = "holdback";

// Guard flags of a hit definition.
enum GuardFlagBits : int32_t {
    kGuardLow = 0x1,
    kGuardHigh = 0x2,
    kGuardAir = 0x4,
    kGuardDown = 0x10,
};

// Guard states, entered on the next state run.
constexpr int32_t kStateGuardStand = 150;
constexpr int32_t kStateGuardCrouch = 152;
constexpr int32_t kStateGuardAir = 154;
constexpr int32_t kStateHitStand = 5000;
constexpr int32_t kStateHitCrouch = 5010;
constexpr int32_t kStateHitAir = 5020;

bool GuardAsserted(const Character& c) {
    const int32_t flags = c.assertFlags;
    if (flags & scASSERT_UNGUARDABLE) return true;
    return (c.stateType == kTypeStand && (flags & scASSERT_NOSTANDGUARD)) ||
           (c.stateType == kTypeCrouch && (flags & scASSERT_NOCROUCHGUARD)) ||
           (c.stateType == kTypeAir && (flags & scASSERT_NOAIRGUARD));
}

// One flag bit has to match the current state type: flags 0x3 cover standing and crouching but not
// air, and flags 0 cover nothing.
bool GuardFlagsCover(const Character& c, int32_t flags) {
    return ((flags & kGuardHigh) && c.stateType == kTypeStand) || ((flags & kGuardLow) && c.stateType == kTypeCrouch) ||
           ((flags & kGuardAir) && c.stateType == kTypeAir) || ((flags & kGuardDown) && c.stateType == kTypeLying);
}

// Dereferences the owner, so ApplyGuard calls it only when ownerAlive is set.
void CreditGuard(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& owner = *hit.owner;
    AddHitPower(hit.self, def.defenderPowerOnGuard);
    AddHitPower(owner, def.attackerPowerOnGuard);
    owner.combat.AddTarget(hit.self, def);
    // A guarded projectile does not stop its owner; only the owner's own attack does.
    if (!hit.fromProjectile) owner.hitPause = def.guardPause;
    GetHitState& theirs = hit.attacker.getHit;
    theirs.moveHit = 0;
    theirs.moveGuarded = 1;
    theirs.moveContact = 1;
    if (def.guardSparkNo >= 0) ShowSpark(hit, true);
}

void ApplyGuardMotion(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& self = hit.self;
    GetHitState& h = self.combat.getHit;
    // Each branch must fill the velocities before SetWorldHitVelocity converts them.
    if (self.stateType == kTypeAir) {
        CorneredPush(hit, def.airGuardCornerPush);
        h.xVel = def.airGuardVelX;
        h.yVel = def.airGuardVelY;
        h.hitType = def.airType;
        h.hitTime = def.airHitTime;
        h.ctrlTime = def.airGuardCtrlTime;
    } else if (self.stateType == kTypeStand || self.stateType == kTypeCrouch) {
        CorneredPush(hit, def.guardCornerPush);
        h.xVel = def.guardVelX;
        // Guarding on the ground gives no lift; after a knock-out ChooseGuardState turns this 0
        // into -4.
        h.yVel = 0.0f;
        h.hitType = def.groundType;
        h.hitTime = def.guardHitTime;
        h.slideTime = def.guardSlideTime;
        h.ctrlTime = def.guardCtrlTime;
    } else {
        return;
    }
    // Replaces the 0 that ApplyGuard wrote just before.
    h.fall = def.fall;
    h.hitShakeTime = def.guardShake;
    h.animType = def.animType;
    CopyHitTypes(h, def);
}

// The guard state, or the get-hit state of a guard that knocked the character out.
void ChooseGuardState(Character& self) {
    GetHitState& h = self.combat.getHit;
    // Reads the life left after TakeHitDamage, so the damage has to be taken first.
    if (self.life > 0) {
        if (self.stateType == kTypeStand) self.nextStateNo = kStateGuardStand;
        else if (self.stateType == kTypeCrouch) self.nextStateNo = kStateGuardCrouch;
        else if (self.stateType == kTypeAir) self.nextStateNo = kStateGuardAir;
        return;
    }
    if (h.yVel == 0.0f) h.yVel = -4.0f;
    // Scales only the local velocity: with xVel 4 it becomes 6, while worldXVel keeps the value
    // set from 4.
    h.xVel *= 1.5f;
    self.nextStateNo = self.stateType == kTypeStand    ? kStateHitStand
                       : self.stateType == kTypeCrouch ? kStateHitCrouch
                                                       : kStateHitAir;
    // A knock-out runs its get-hit state at once, whereas a surviving guard only leaves
    // nextStateNo set.
    self.RunStates(0, 1, kRunFirstSpecials | kRunLastSpecials);
}

}  // namespace

bool Character::IsHitUnguarded(const HitDef& def) const {
    const bool holdingBack = IsCommandActive(kHoldBackCommand);
    // With control the character must hold back; without it, only a guard already under way
    // counts.
    if (ctrl ? !holdingBack : !combat.getHit.guarded) return true;
    if (GuardAsserted(*this) || moveType == kMoveAttack) return true;
    // Holding back is already certain here when ctrl is set, so this line adds the demand that the
    // character is idle.
    if (ctrl && !(moveType == kMoveIdle && holdingBack)) return true;
    return !GuardFlagsCover(*this, def.guardFlags);
}

void ApplyGuard(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& self = hit.self;
    PlayHitSound(hit.owner, def.guardSoundCommon, def.guardSoundGroup, def.guardSoundNumber);
    if (hit.ownerAlive) CreditGuard(hit);
    GetHitState& h = self.combat.getHit;
    h.damage = def.guardDamage;
    h.yAccel = def.yAccel;
    h.fall = 0;
    h.guarded = 1;
    h.fallEnvShakeTime = def.fallEnvShakeTime;
    h.fallEnvShakeFrequency = def.fallEnvShakeFreq;
    h.fallEnvShakeAmplitude = def.fallEnvShakeAmpl;
    h.fallEnvShakePhase = def.fallEnvShakePhase;
    ApplyGuardMotion(hit);
    SetWorldHitVelocity(self, *hit.owner);
    TakeHitDamage(self, def.guardDamage, def.guardKill);
    // Control must end here: on a later hit the guarded flag, not the held command, then keeps the
    // guard going.
    self.ctrl = 0;
    self.moveType = kMoveHit;
    ChooseGuardState(self);
}
