// CharacterHit.cpp -- whether a character can be hit, and taking a clean hit: placement,
// power, targets and combo, pauses, sound, spark, screen shake, velocities, juggle
// points, damage and the get-hit state.
#include "engine/actors/hits/HitApplication_local.h"

#include "engine/actors/hits/HitEligibility.h"
#include "engine/actors/hits/HitSlots.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Camera.h"

#include <algorithm>
#include <cstdint>

namespace {

// Hit flags of a hit definition.
enum HitFlagBits : int32_t {
    // These bits are compared with AcceptedHitFlags in CanBeHitBy, where one shared bit is enough
    // to pass.
    kHitFlagLow = 0x1,
    kHitFlagHigh = 0x2,
    kHitFlagAir = 0x4,
    kHitFlagFalling = 0x8,
    kHitFlagDown = 0x10,
    kHitFlagNotInHit = 0x40,  // "-"
    kHitFlagInHit = 0x80,     // "+"
};

// Default get-hit states.
constexpr int32_t kStateHitStand = 5000;
constexpr int32_t kStateHitCrouch = 5010;
constexpr int32_t kStateHitAir = 5020;
constexpr int32_t kStateHitTrip = 5070;
constexpr int32_t kHitTypeTrip = 3;

bool OwnerAliveInMatch(const Character* owner) {
    const FightSceneCore* scene = GetFightScene();
    return owner && !owner->IsDead() && scene && scene->IsObjectAlive(ObjectHandle(owner));
}

// The sign of a facing product: +1 or -1.
int32_t FacingSign(int64_t value) { return value < 0 ? -1 : 1; }

// The order matters, because each step reads the facing left by the one before. If the character
// faces 1 and p1GetP2Facing is -1, the owner turns to -1; a p1Facing of -1 flips it to 1; a
// p2Facing of 1 then gives the character -1, opposite to the owner's new facing.
void ApplyFacings(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& owner = *hit.owner;
    if (def.p1GetP2Facing != 0) owner.facing = def.p1GetP2Facing < 1 ? -hit.self.facing : hit.self.facing;
    if (def.p1Facing < 0) owner.facing = -owner.facing;
    // The product is widened to 64 bits because negating the smallest 32-bit value would overflow.
    if (def.p2Facing != 0) hit.self.facing = FacingSign(-static_cast<int64_t>(def.p2Facing) * owner.facing);
}

// Runs after ApplyFacings, since the x offsets are multiplied by the owner's new facing. Snap is
// applied first, then the minimum, then the maximum, so the maximum wins where they conflict. With
// the owner at x = 100 facing 1 and a minDistX of 20, a character at 105 is moved to 120.
void ApplyPlacement(HitApplication& hit) {
    const HitDef& def = hit.def;
    const Character& owner = *hit.owner;
    const float f = static_cast<float>(owner.facing);
    Vec3& pos = hit.self.pos;
    if (def.snapGiven) {
        pos.x = owner.pos.x + f * static_cast<float>(def.snapX);
        pos.y = owner.pos.y + static_cast<float>(def.snapY);
    }
    if (def.minDistGiven) {
        pos.x = std::max(pos.x, owner.pos.x + f * static_cast<float>(def.minDistX));
        pos.y = std::max(pos.y, owner.pos.y + static_cast<float>(def.minDistY));
    }
    if (def.maxDistGiven) {
        pos.x = std::min(pos.x, owner.pos.x + f * static_cast<float>(def.maxDistX));
        pos.y = std::min(pos.y, owner.pos.y + static_cast<float>(def.maxDistY));
    }
    // The push is requested only when one of the three settings may have moved the character.
    if (def.snapGiven || def.minDistGiven || def.maxDistGiven) {
        if (FightSceneCore* scene = GetFightScene()) scene->PushPlayer(hit.self);
    }
}

// Target, combo, the attacker's pause and its move and hit counters.
void CreditAttacker(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& owner = *hit.owner;
    GetHitState& mine = hit.self.combat.getHit;
    mine.hitId = def.id;
    mine.attacker = Handle<Character>(&owner);
    if (FightSceneCore* scene = GetFightScene()) scene->AddCombo(owner, def.hitCount);
    owner.combat.AddTarget(hit.self, def);
    // A projectile's hit leaves its owner's own pause untouched.
    if (!hit.fromProjectile) owner.hitPause = def.hitPause;
    // These counters belong to the attacking combat state, which need not be the owner's: for a
    // projectile the contact is recorded on that state, while the combo, target and hit counts go
    // to the owner.
    GetHitState& theirs = hit.attacker.getHit;
    theirs.moveHit = 1;
    theirs.moveGuarded = 0;
    theirs.moveContact = 1;
    // hitCount grows once per activation and uniqueHitCount on every clean hit. An attack with a
    // hitCount of 1 that strikes two characters adds 1 to the first and 2 to the second.
    if (hit.attacker.firstHit) {
        owner.hitCount = SaturatingAdd(owner.hitCount, def.hitCount);
        hit.attacker.firstHit = 0;
    }
    owner.uniqueHitCount = SaturatingAdd(owner.uniqueHitCount, def.hitCount);
}

// The fall shake is only stored in the get-hit state here, whereas the hit's own shake starts on
// the camera at once.
void StartScreenShake(const HitDef& def, GetHitState& mine) {
    mine.fallEnvShakeTime = def.fallEnvShakeTime;
    mine.fallEnvShakeFrequency = def.fallEnvShakeFreq;
    mine.fallEnvShakeAmplitude = def.fallEnvShakeAmpl;
    mine.fallEnvShakePhase = def.fallEnvShakePhase;
    // A hit without a shake of its own leaves one that is already running alone.
    if (def.envShakeTime <= 0) return;
    Camera& camera = GetCamera();
    camera.shakeTime = def.envShakeTime;
    camera.shakeAmplitude = static_cast<float>(def.envShakeAmpl);
    camera.shakeFrequency = def.envShakeFreq;
    camera.shakePhase = def.envShakePhase;
    // The new shake starts from its first tick even if it replaces one in progress.
    camera.shakeTick = 0;
}

// The sound is stopped on the root, so a helper that is hit silences its root's sound; a character
// without a root uses itself.
void StopVoice(Character& c) {
    Character* root = c.RootCharacter();
    if (!root) root = &c;
    if (root->sounds) root->StopSound(0);
}

// The get-hit velocities, timers and types by the character's state type.
void ApplyStateTypeEffects(HitApplication& hit) {
    const HitDef& def = hit.def;
    Character& self = hit.self;
    GetHitState& h = self.combat.getHit;
    // This must be read before the branches overwrite h.fall, and before ApplyCleanHit sets the
    // move type to hit. It tells a character already falling from one struck for the first time,
    // which selects the air animation type.
    const bool wasFalling = self.moveType == kMoveHit && h.fall != 0;
    if (self.stateType == kTypeStand || self.stateType == kTypeCrouch) {
        CorneredPush(hit, def.groundCornerPush);
        h.xVel = def.groundVelX;
        h.yVel = def.groundVelY;
        h.hitType = def.groundType;
        h.hitTime = def.groundHitTime;
        h.slideTime = def.groundSlideTime;
        h.fall = def.fall;
        h.animType = def.animType;
        h.ctrlTime = def.guardCtrlTime;
    } else if (self.stateType == kTypeAir) {
        CorneredPush(hit, def.airCornerPush);
        h.xVel = def.airVelX;
        h.yVel = def.airVelY;
        h.hitType = def.airType;
        h.animType = wasFalling ? def.fallAnimType : def.airAnimType;
        h.hitTime = def.airHitTime;
        h.slideTime = def.guardSlideTime;
        h.ctrlTime = def.airGuardCtrlTime;
        h.fall = def.airFall;
    } else {
        CorneredPush(hit, def.downCornerPush);
        h.xVel = def.downVelX;
        h.yVel = def.downVelY;
        h.hitType = def.groundType;
        h.animType = def.animType;
        h.hitTime = def.downHitTime;
        h.slideTime = def.groundSlideTime;
        h.ctrlTime = def.guardCtrlTime;
        h.fall = def.fall;
    }
    CopyHitTypes(h, def);
    if (self.stateType == kTypeLying && !def.downBounce) {
        h.fallXVel = -99999.0f;
        h.fallYVel = 0.0f;
    }
    h.hitShakeTime = def.hitShake;
    h.hitTicks = h.fall != 0 ? 0 : -1;
    // fallRecover and fallRecoverTime were stored by CopyContactSettings before this runs. At game
    // time 1000 with a recover time of 4 the tick is 1004; the saturating sum keeps a huge time
    // from wrapping into the past, and -1 means no recovery tick.
    self.recoverTick = h.fallRecover != 0 && h.fall != 0 ? SaturatingAdd(GetGameTime(), h.fallRecoverTime) : -1;
}

void RunAttackerState(HitApplication& hit) {
    // A negative number means the attacker keeps its current state.
    if (hit.def.p1StateNo < 0) return;
    hit.owner->nextStateNo = hit.def.p1StateNo;
    hit.owner->RunStates(1, 1, kRunFirstSpecials | kRunLastSpecials);
}

int32_t BaseHitState(int32_t stateType) {
    switch (stateType) {
    case kTypeStand: return kStateHitStand;
    case kTypeCrouch: return kStateHitCrouch;
    case kTypeAir: return kStateHitAir;
    // Any other state type, such as lying, has no default state here, so EnterGetHitState leaves
    // the character where it is.
    default: return -1;
    }
}

// The state the hit sends the character to: an override, the attacker's P2STATENO run
// at once, or the default get-hit state of the tick's first such hit.
void EnterGetHitState(HitApplication& hit) {
    Character& self = hit.self;
    const HitDef& def = hit.def;
    // A matching override wins over both the attacker's p2StateNo and the default state. It only
    // sets the next state: nothing is run here and hitCheckPending stays as it was.
    if (const HitOverrideSlot* slot = FindHitOverride(self.combat.hitOverrides, self.stateType, def.attribute)) {
        self.SetCustomStateOwner(nullptr);
        self.nextStateNo = slot->stateNo;
        return;
    }
    if (def.p2StateNo >= 0) {
        Character* root = hit.owner->RootCharacter();
        // The state owner is set before the states run, so that the number is looked up under the
        // attacker's root, or under the attacker when it has no root.
        self.SetCustomStateOwner(root ? root : hit.owner);
        self.nextStateNo = def.p2StateNo;
        if (def.p2GetP1State) self.RunStates(1, 1, 0);
        else self.RunStates(1, 0, kRunFirstSpecials | kRunLastSpecials);
        // Clearing the flag stops a later hit in the same tick from replacing this state with a
        // default one.
        self.hitCheckPending = 0;
        return;
    }
    if (!self.hitCheckPending) return;
    self.SetCustomStateOwner(nullptr);
    GetHitState& h = self.combat.getHit;
    int32_t next = -1;
    if (h.hitType == 1 || h.hitType == 2) {
        next = BaseHitState(self.stateType);
    } else if (h.hitType == kHitTypeTrip) {
        // A trip that makes the character fall counts as at least one fall, but a count already
        // above 0 is kept.
        if (h.fall != 0 && h.fallCount == 0) h.fallCount = 1;
        next = kStateHitTrip;
    }
    // Other hit types change no state and leave hitCheckPending set, so a later hit can still
    // choose the default state.
    if (next < 0) return;
    self.nextStateNo = next;
    self.hitCheckPending = 0;
    self.RunStates(0, 1, kRunFirstSpecials | kRunLastSpecials);
}

void ApplyCleanHit(HitApplication& hit) {
    Character& self = hit.self;
    Character& owner = *hit.owner;
    const HitDef& def = hit.def;
    GetHitState& h = self.combat.getHit;
    ApplyFacings(hit);
    ApplyPlacement(hit);
    // Standing the character up before the state is chosen makes a hit of type 1 or 2 lead to
    // state 5000 instead of 5010, and the override lookup sees the standing type as well.
    if (def.forceStand && self.stateType == kTypeCrouch) self.stateType = kTypeStand;
    AddHitPower(self, def.defenderPowerOnHit);
    AddHitPower(owner, def.attackerPowerOnHit);
    CreditAttacker(hit);
    Character* ownerRoot = owner.RootCharacter();
    PlayHitSound(ownerRoot ? ownerRoot : &owner, def.hitSoundCommon, def.hitSoundGroup, def.hitSoundNumber);
    // A definition whose palette effect has no time leaves the character's current effect running.
    if (def.palFx.time != 0) self.palFx = def.palFx;
    if (def.sparkNo >= 0) ShowSpark(hit, false);
    StartScreenShake(def, h);
    h.damage = def.hitDamage;
    h.yAccel = def.yAccel;
    StopVoice(self);
    h.guarded = 0;
    ApplyStateTypeEffects(hit);
    // Needs the new fall value from ApplyStateTypeEffects and the target entry added by
    // CreditAttacker, because spending points on an unlisted target does nothing.
    if (self.stateType == kTypeLying || h.fall != 0) owner.combat.SpendTargetJuggle(self, def.airJuggle);
    TakeHitDamage(self, def.hitDamage, def.kill);
    // The life is tested after the damage, so a fatal hit launches the character: a yVel of 0
    // becomes -3, and an xVel of -4 becomes -6.
    if (self.life < 1) {
        if (h.yVel == 0.0f) h.yVel = -3.0f;
        h.xVel *= 1.5f;
    }
    SetWorldHitVelocity(self, owner);
    self.ctrl = 0;
    self.moveType = kMoveHit;
    self.hitPause = 0;
    // The attacker changes state first, so its state code has already run when the character's
    // get-hit state is chosen.
    RunAttackerState(hit);
    EnterGetHitState(hit);
}

// What every contact copies first: the snap and the fall settings.
void CopyContactSettings(GetHitState& h, const HitDef& def) {
    h.snapGiven = def.snapGiven;
    h.snapX = def.snapX;
    h.snapY = def.snapY;
    h.snapZ = def.snapZ;
    h.fallDamage = def.fallDamage;
    h.fallKill = def.fallKill;
    h.fallRecover = def.fallRecover;
    h.fallRecoverTime = def.fallRecoverTime;
}

}  // namespace

// Builds the set of conditions the character currently meets. Standing idle gives 0x2 | 0x40 =
// 0x42; falling in the air after a hit gives 0x4 | 0x8 | 0x80 = 0x8C. A move type that is neither
// idle nor hit sets neither the "+" nor the "-" bit.
int32_t AcceptedHitFlags(const Character& c) {
    const int32_t st = c.stateType;
    const bool inHit = c.moveType == kMoveHit;
    int32_t flags = 0;
    if (st == kTypeStand) flags |= kHitFlagHigh;
    if (st == kTypeCrouch) flags |= kHitFlagLow;
    if (st == kTypeAir) flags |= kHitFlagAir;
    if (st == kTypeLying) flags |= kHitFlagDown;
    if (inHit && c.combat.getHit.fall != 0) flags |= kHitFlagFalling;
    if (inHit) flags |= kHitFlagInHit;
    if (c.moveType == kMoveIdle) flags |= kHitFlagNotInHit;
    return flags;
}

// Every test only reads, so the cheap ones on this character's own state go first.
int Character::CanBeHitBy(CombatState* attacker, int mutual) {
    if (!attacker) return 0;
    const HitDef& def = attacker->hitDef;
    if ((def.hitFlags & AcceptedHitFlags(*this)) == 0) return 0;
    if (!HitBySlotsAllow(combat.hitBy, stateType, def.attribute)) return 0;
    if (!PassesOpeningTests(*attacker, *this)) return 0;
    // Priority matters only when both sides' attacks meet, which the caller signals with mutual.
    if (mutual && !PassesTradePriority(*attacker, *this)) return 0;
    return PassesJuggle(*attacker, *this) ? 1 : 0;
}

int Character::NotifyHitLanded(CombatState*, int) { return 1; }

// Every path returns 1, so the result does not tell whether the hit had an effect.
int Character::ApplyHit(CombatState* attacker, int) {
    if (!attacker) return 1;
    const HitDef& def = attacker->hitDef;
    // Copied before the owner checks, so these fields change even when the hit is then dropped.
    CopyContactSettings(combat.getHit, def);
    if (FightSceneCore* scene = GetFightScene()) scene->RemoveExplodsOnHit(*this);
    Character* owner = HitOwnerOf(*attacker);
    HitApplication hit{*this, *attacker, def, owner, !attacker->boxSource.IsEmpty(),
                       ResolveActorInMatch(attacker->boxSource), OwnerAliveInMatch(owner)};
    // The owner may be null up to this point; the helpers behind ApplyCleanHit dereference it
    // without testing.
    if (!owner) return 1;
    if (IsHitUnguarded(def)) {
        // A clean hit is dropped when its owner is dead or gone from the match; the guard path is
        // entered regardless, with ownerAlive passed along in the record.
        if (!hit.ownerAlive) return 1;
        ApplyCleanHit(hit);
    } else {
        ApplyGuard(hit);
    }
    RunOnceIfPaused(*this);
    return 1;
}
