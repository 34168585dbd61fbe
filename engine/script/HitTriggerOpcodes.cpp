// HitTriggerOpcodes.cpp -- the triggers of hits, guards and projectiles: the subject's
// own attack, its move contacts, what the last hit left (GetHitState), the guard
// distance, its targets and projectiles, and the projectile contact log.
//
// Every handler pops its operands, then resolves its subject, then reads its inline
// words, and pushes one value; a missing subject gives none. Only a stack underflow and
// a HITDEFATTR count above 32 fail a handler.
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/HitSlots.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/render/Math2D.h"
#include "engine/script/OpcodeHandlers.h"
#include "engine/script/OpcodeHandlers_local.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Codes HITDEFATTR may compare.
constexpr uint16_t kMaxHitDefAttrCodes = 32;

Value Int(int32_t i) { return Value::MakeInt(i); }
Value Float(float f) { return Value::MakeFloat(f); }

// Pops one operand, resolves the subject and pushes read(subject, operand); none without
// a subject or for a none operand.
template <typename Read>
int StrictOperandTrigger(ScriptContext& c, Read read) {
    Value operand;
    if (!c.Pop(operand)) return 0;
    Character* s = c.ResolveRedirect();
    return PushResult(c, s && !operand.IsNone() ? read(*s, operand) : Value());
}

// A count of the running match's objects for the subject; 0 outside a match.
template <typename Count>
Value SceneCount(const Character& s, Count count) {
    const FightSceneCore* scene = GetFightScene();
    return Int(scene ? count(*scene, s) : 0);
}

Value GetHitField(const Character& s, int32_t selector) {
    const GetHitState& h = s.combat.getHit;
    switch (selector) {
    case scGETHITVAR_XVELADD: return Float(0.0f);
    case scGETHITVAR_YVELADD: return Float(0.0f);
    case scGETHITVAR_TYPE: return Int(h.hitType);
    case scGETHITVAR_ANIMTYPE: return Int(h.animType);
    case scGETHITVAR_AIRTYPE: return Int(h.airType);
    case scGETHITVAR_GROUNDTYPE: return Int(h.groundType);
    case scGETHITVAR_DAMAGE: return Int(h.damage);
    case scGETHITVAR_HITCOUNT: return Int(s.hitCount);
    case scGETHITVAR_FALLCOUNT: return Int(h.fallCount);
    case scGETHITVAR_HITSHAKETIME: return Int(h.hitShakeTime);
    case scGETHITVAR_HITTIME: return Int(h.hitTime);
    case scGETHITVAR_SLIDETIME: return Int(h.slideTime);
    case scGETHITVAR_CTRLTIME: return Int(h.ctrlTime);
    case scGETHITVAR_RECOVERTIME: return Int(h.lieDownTimer);
    case scGETHITVAR_XOFF: return Int(h.snapX);
    case scGETHITVAR_YOFF: return Int(h.snapY);
    case scGETHITVAR_ZOFF: return Int(h.snapZ);
    case scGETHITVAR_XVEL: return Float(h.worldXVel);
    case scGETHITVAR_YVEL: return Float(h.worldYVel);
    case scGETHITVAR_YACCEL: return Float(h.yAccel);
    case scGETHITVAR_CHAINID: return Int(h.hitId);
    case scGETHITVAR_GUARDED: return Int(h.guarded);
    case scGETHITVAR_ISBOUND: return Int(h.bound);
    case scGETHITVAR_FALL: return Int(h.fall);
    case scGETHITVAR_FALL_DAMAGE: return Int(h.fallDamage);
    case scGETHITVAR_FALL_XVEL: return Float(h.fallXVel);
    case scGETHITVAR_FALL_YVEL: return Float(h.fallYVel);
    case scGETHITVAR_FALL_RECOVER: return Int(h.fallRecover);
    case scGETHITVAR_FALL_RECOVERTIME: return Int(h.fallRecoverTime);
    case scGETHITVAR_FALL_KILL: return Int(h.fallKill);
    case scGETHITVAR_FALL_ENVSHAKE_TIME: return Int(h.fallEnvShakeTime);
    case scGETHITVAR_FALL_ENVSHAKE_FREQ: return Float(h.fallEnvShakeFrequency);
    case scGETHITVAR_FALL_ENVSHAKE_AMPL: return Int(h.fallEnvShakeAmplitude);
    case scGETHITVAR_FALL_ENVSHAKE_PHASE: return Float(h.fallEnvShakePhase);
    case scGETHITVAR_FALL_TIME: return Int(h.hitTicks < 0 ? 0 : h.hitTicks);
    case scGETHITVAR_FALL_ENVSHAKE_DIR: return Int(0);
    default: return Value();
    }
}

bool InMoveType(const Character& s, char letter) { return s.moveType == letter; }

// The HITDEFATTR match: the state mask (0 any) meets the definition's state letters, and
// some code (none: any) matches its attribute.
bool HitDefAttrMatches(const Character& s, int32_t mask, const int32_t* codes, uint16_t count) {
    const HitDef& def = s.combat.hitDef;
    if (mask != 0 && (mask & def.stateLetters) == 0) return false;
    if (count == 0) return true;
    for (uint16_t i = 0; i < count; ++i)
        if (AttributeWordMatches(codes[i], def.attribute)) return true;
    return false;
}

// An enemy actor attacking within its guard distance, or an enemy projectile within its
// root's projectile attack distance.
bool IsInGuardDist(const Character& c) {
    const FightSceneCore* scene = GetFightScene();
    if (!scene) return false;
    std::vector<Character*> actors;
    scene->CollectEnemyActors(c, actors);
    for (const Character* a : actors) {
        if (a->moveType != 'A') continue;
        if (SaturatingTrunc(std::fabs(a->pos.x - c.pos.x)) <= a->combat.hitDef.guardDistance) return true;
    }
    std::vector<Actor*> projectiles;
    scene->CollectEnemyProjectiles(c, projectiles);
    for (const Actor* p : projectiles) {
        const Character* root = scene->ResolveCharacter(p->root);
        if (root && std::fabs(p->pos.x - c.pos.x) <= root->GetConstFloat(scCONST_SIZE_PROJ_ATTACK_DIST)) return true;
    }
    return false;
}

using TimeSinceFn = int32_t (ProjectileContactLog::*)(const Character&, int32_t) const;

// The projectile id of a trigger: negative ids ask about any projectile (id 0).
int32_t ProjectileId(const Value& id) {
    const int32_t i = id.ToInt();
    return i < 0 ? 0 : i;
}

int32_t TimeSince(TimeSinceFn since, const Character& s, const Value& id) {
    return (GetProjectileContactLog().*since)(s, ProjectileId(id));
}

// PROJCONTACT(id) = value, and its guarded and hit twins: whether the event happened in
// this tick, asked as value 1, or did not, asked as value 0.
int ProjEventTrigger(ScriptContext& c, TimeSinceFn since) {
    Value value, id;
    if (!c.Pop(value) || !c.Pop(id)) return 0;
    Character* s = c.ResolveRedirect();
    if (!s || value.IsNone()) return PushResult(c, Value());
    const bool now = TimeSince(since, *s, id) == 0;
    return PushResult(c, IntTruth(now == (value.ToInt() != 0)));
}

// PROJCONTACT(id) = value, op time, and its twins: whether the ticks since the event
// compare with time, negated for value 0; an event that never happened never compares.
int ProjEventTimeTrigger(ScriptContext& c, TimeSinceFn since) {
    Value time, value, id;
    if (!c.Pop(time) || !c.Pop(value) || !c.Pop(id)) return 0;
    Character* s = c.ResolveRedirect();
    uint16_t token = 0;
    if (!c.ReadOperand(token)) return 0;
    if (!s || value.IsNone() || time.IsNone()) return PushResult(c, Value());
    const int32_t t = TimeSince(since, *s, id);
    bool known = false;
    const bool flag = t >= 0 && CompareByToken(t, time.ToInt(), token, known);
    return PushResult(c, IntTruth(value.ToInt() != 0 ? flag : !flag));
}

// PROJCONTACTTIME(id) and its twins: the ticks since the event, -1 when never.
int ProjTimeTrigger(ScriptContext& c, TimeSinceFn since) {
    return StrictOperandTrigger(c, [since](Character& s, const Value& id) { return Int(TimeSince(since, s, id)); });
}

}  // namespace

int OpCanRecover(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(s.CanRecover()); });
}

int OpGetHitVar(ScriptContext& c) {
    Value selector;
    if (!c.Pop(selector)) return 0;
    Character* s = c.ResolveRedirect();
    return PushResult(c, s ? GetHitField(*s, selector.ToInt()) : Value());
}

int OpHitCount(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(s.hitCount); });
}

int OpHitDefAttr(ScriptContext& c) {
    uint16_t token = 0, count = 0;
    if (!c.ReadOperand(token) || !c.ReadOperand(count) || count > kMaxHitDefAttrCodes) return 0;
    int32_t codes[kMaxHitDefAttrCodes];
    Value v;
    for (int i = count - 1; i >= 0; --i) {
        if (!c.Pop(v)) return 0;
        codes[i] = v.ToInt();
    }
    if (!c.Pop(v)) return 0;
    const int32_t mask = v.ToInt();
    Character* s = c.ResolveRedirect();
    if (!s) return PushResult(c, Value());
    if (!InMoveType(*s, 'A')) return PushResult(c, Int(0));
    const bool match = HitDefAttrMatches(*s, mask, codes, count);
    return PushResult(c, IntTruth(token == scCMP_EQ ? match : !match));
}

int OpHitFall(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(InMoveType(s, 'H') && s.combat.getHit.fall != 0); });
}

int OpHitOver(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(!InMoveType(s, 'H') || s.combat.getHit.hitTime < 0); });
}

int OpHitPauseTime(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(s.hitPause); });
}

int OpHitShakeOver(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        return IntTruth(!InMoveType(s, 'H') || s.combat.getHit.hitShakeTime == 0);
    });
}

int OpHitVelX(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Float(s.combat.getHit.xVel); });
}

int OpHitVelY(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Float(s.combat.getHit.yVel); });
}

int OpHitVelZ(ScriptContext& c) {
    return SubjectTrigger(c, [](Character&) { return Float(0.0f); });
}

int OpInGuardDist(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return IntTruth(IsInGuardDist(s)); });
}

int OpMoveContact(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(InMoveType(s, 'I') ? 0 : s.combat.getHit.moveContact); });
}

int OpMoveGuarded(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(InMoveType(s, 'A') ? s.combat.getHit.moveGuarded : 0); });
}

int OpMoveHit(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(InMoveType(s, 'A') ? s.combat.getHit.moveHit : 0); });
}

int OpMoveReversed(ScriptContext& c) {
    return SubjectTrigger(c, [](Character&) { return Int(0); });
}

int OpNumProj(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        return SceneCount(s, [](const FightSceneCore& scene, const Character& x) { return scene.NumProj(x, -1); });
    });
}

int OpNumProjId(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& id) {
        const int32_t i = id.ToInt();
        return SceneCount(s, [i](const FightSceneCore& scene, const Character& x) { return scene.NumProj(x, i); });
    });
}

int OpNumTarget(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) {
        return SceneCount(s, [](const FightSceneCore& scene, const Character& x) { return scene.NumTarget(x, -1); });
    });
}

int OpNumTarget1Op(ScriptContext& c) {
    return StrictOperandTrigger(c, [](Character& s, const Value& id) {
        const int32_t i = id.ToInt();
        return SceneCount(s, [i](const FightSceneCore& scene, const Character& x) { return scene.NumTarget(x, i); });
    });
}

int OpProjCancelTime(ScriptContext& c) { return ProjTimeTrigger(c, &ProjectileContactLog::TimeSinceCancel); }
int OpProjContact(ScriptContext& c) { return ProjEventTrigger(c, &ProjectileContactLog::TimeSinceContact); }
int OpProjContact2Op(ScriptContext& c) { return ProjEventTimeTrigger(c, &ProjectileContactLog::TimeSinceContact); }
int OpProjContactTime(ScriptContext& c) { return ProjTimeTrigger(c, &ProjectileContactLog::TimeSinceContact); }
int OpProjGuarded(ScriptContext& c) { return ProjEventTrigger(c, &ProjectileContactLog::TimeSinceGuarded); }
int OpProjGuarded2Op(ScriptContext& c) { return ProjEventTimeTrigger(c, &ProjectileContactLog::TimeSinceGuarded); }
int OpProjGuardedTime(ScriptContext& c) { return ProjTimeTrigger(c, &ProjectileContactLog::TimeSinceGuarded); }
int OpProjHit(ScriptContext& c) { return ProjEventTrigger(c, &ProjectileContactLog::TimeSinceHit); }
int OpProjHit2Op(ScriptContext& c) { return ProjEventTimeTrigger(c, &ProjectileContactLog::TimeSinceHit); }
int OpProjHitTime(ScriptContext& c) { return ProjTimeTrigger(c, &ProjectileContactLog::TimeSinceHit); }

int OpUniqHitCount(ScriptContext& c) {
    return SubjectTrigger(c, [](Character& s) { return Int(s.uniqueHitCount); });
}
