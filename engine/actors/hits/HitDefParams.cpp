// HitDefParams.cpp -- the one table of hit definition parameters, shared by HITDEF and
// PROJECTILE: which parameter value fills which field, how it is read and limited, and
// the default taken when the line does not give it.
#include "converter/ScriptParams.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/hits/HitDef.h"
#include "engine/actors/hits/HitDefTable.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Read = HitDefRead;
using Limit = HitDefLimit;
using Row = HitDefParamRow;
using Fn = HitDefDefaultFn;

// The accessor of one field, as a captureless lambda the rows store.
#define QM_INT(field) [](HitDef& h) -> int32_t& { return h.field; }
// Without a capture the lambda converts to a plain function pointer, which is what lets the rows
// be constexpr. The reference it returns is used for writing.
#define QM_FLOAT(field) [](HitDef& h) -> float& { return h.field; }
// Serves the one-byte flags, which Store writes as 0 or 1 only.
#define QM_BYTE(field) [](HitDef& h) -> uint8_t& { return h.field; }

// Builds a row for an int field. The float and byte accessors stay null, and Store relies on that:
// it picks the field type by which accessor is set. When fn is given, ApplyRow uses it and ignores
// the fixed value.
constexpr Row Int(uint16_t param, uint8_t element, int32_t& (*field)(HitDef&), double fixed, Limit limit = Limit::None,
                  Fn fn = nullptr) {
    return Row{param, element, Read::Int, limit, field, nullptr, nullptr, fixed, fn};
}
// The 0.0 is only a filler, since a row with a function never takes its fixed default.
constexpr Row IntFrom(uint16_t param, uint8_t element, int32_t& (*field)(HitDef&), Fn fn, Limit limit = Limit::None) {
    return Int(param, element, field, 0.0, limit, fn);
}
// The read mode is a parameter because some float fields are read through an integer conversion
// first.
constexpr Row Float(uint16_t param, uint8_t element, float& (*field)(HitDef&), double fixed, Read read = Read::Float,
                    Limit limit = Limit::None, Fn fn = nullptr) {
    return Row{param, element, read, limit, nullptr, field, nullptr, fixed, fn};
}
// Takes the value as a float with no limit; the default comes from the function alone.
constexpr Row FloatFrom(uint16_t param, uint8_t element, float& (*field)(HitDef&), Fn fn) {
    return Float(param, element, field, 0.0, Read::Float, Limit::None, fn);
}
// Builds a row that records whether the line gives the parameter at all, not its value. It looks
// at element 0 only, so a line that gives just a later component counts as not given.
constexpr Row Present(uint16_t param, uint8_t& (*field)(HitDef&)) {
    return Row{param, 0, Read::Present, Limit::None, nullptr, nullptr, field, 0.0, nullptr};
}

// ---- defaults that depend on earlier fields or on the character

double TruncatedProduct(float mul, int32_t damage) {
    // The multiplier is a float widened to double, so its rounding shows: 0.7f is slightly below
    // 0.7, and 100 damage gives 69.9999988, truncated to 69. With 0.6f, slightly above 0.6, the
    // result is 60.
    const double d = static_cast<double>(mul) * static_cast<double>(damage);
    // An infinite multiplier times zero damage is NaN, which would pass both range tests below.
    if (std::isnan(d)) return 0.0;
    // Keeps the result inside the int range, because Store casts it to int32_t and an out-of-range
    // cast is undefined.
    if (d >= 2147483647.0) return 2147483647.0;
    if (d <= -2147483648.0) return -2147483648.0;
    return std::trunc(d);
}

// A frequency of 90 or more starts the shake at phase 90, a lower one at 0; the default frequency
// of 60 therefore gives 0.
double PhaseFor(float frequency) { return frequency >= 90.0f ? 90.0 : 0.0; }

constexpr Fn kAnimType = [](const HitDef& h, const HitDefSetting&) -> double { return h.animType; };
// Only an air animation type of 4 carries over to the fall; all others fall with type 3. The air
// type may itself be a default taken from animType.
constexpr Fn kFallAnimType = [](const HitDef& h, const HitDefSetting&) -> double {
    return h.airAnimType == 4 ? 4 : 3;
};
// Copies a value that is already limited, so a negative pause time on the line reaches the guard
// pause as 0.
constexpr Fn kHitPause = [](const HitDef& h, const HitDefSetting&) -> double { return h.hitPause; };
constexpr Fn kHitShake = [](const HitDef& h, const HitDefSetting&) -> double { return h.hitShake; };
// The spark defaults come from the setting, as the definition alone does not know its character.
constexpr Fn kSparkNo = [](const HitDef&, const HitDefSetting& s) -> double { return s.sparkNo; };
constexpr Fn kSparkCommon = [](const HitDef&, const HitDefSetting& s) -> double { return s.sparkCommon; };
constexpr Fn kGuardSparkNo = [](const HitDef&, const HitDefSetting& s) -> double { return s.guardSparkNo; };
constexpr Fn kGuardSparkCommon = [](const HitDef&, const HitDefSetting& s) -> double { return s.guardSparkCommon; };
constexpr Fn kGroundType = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundType; };
constexpr Fn kGroundSlideTime = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundSlideTime; };
constexpr Fn kGroundHitTime = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundHitTime; };
// Ends a chain: guard control time follows guard slide time, which follows ground slide time.
// Giving only the ground slide time as 12 sets all three to 12.
constexpr Fn kGuardSlideTime = [](const HitDef& h, const HitDefSetting&) -> double { return h.guardSlideTime; };
constexpr Fn kGuardDistance = [](const HitDef&, const HitDefSetting& s) -> double { return s.guardDistance; };
constexpr Fn kGroundVelX = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundVelX; };
// An air x velocity of -4 gives a guard velocity of -6.
constexpr Fn kAirGuardVelX = [](const HitDef& h, const HitDefSetting&) -> double { return h.airVelX * 1.5f; };
// Guarding halves the vertical speed: -6 becomes -3.
constexpr Fn kAirGuardVelY = [](const HitDef& h, const HitDefSetting&) -> double { return h.airVelY / 2.0f; };
// Needs the ATTR and guard velocity rows to have run. An aerial attack gives no push; otherwise a
// guard velocity of -4 gives about -5.2.
constexpr Fn kGroundCornerPush = [](const HitDef& h, const HitDefSetting&) -> double {
    return (h.stateLetters & kAttrAerial) != 0 ? 0.0f : h.guardVelX * 1.3f;
};
// Shared by the air, down and guard pushes, so a ground push given on the line moves all of them
// unless they are given too.
constexpr Fn kCornerPush = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundCornerPush; };
constexpr Fn kGuardCornerPush = [](const HitDef& h, const HitDefSetting&) -> double { return h.guardCornerPush; };
constexpr Fn kGuardCtrlTime = [](const HitDef& h, const HitDefSetting&) -> double { return h.guardCtrlTime; };
// Any vertical ground velocity, up or down, makes the default 1.
constexpr Fn kForceStand = [](const HitDef& h, const HitDefSetting&) -> double { return h.groundVelY != 0.0f ? 1 : 0; };
constexpr Fn kFall = [](const HitDef& h, const HitDefSetting&) -> double { return h.fall; };
constexpr Fn kAirVelX = [](const HitDef& h, const HitDefSetting&) -> double { return h.airVelX; };
constexpr Fn kAirVelY = [](const HitDef& h, const HitDefSetting&) -> double { return h.airVelY; };
constexpr Fn kAirHitTime = [](const HitDef& h, const HitDefSetting&) -> double { return h.airHitTime; };
// Throws hit once by default; the test is on the single type bit, so the class bits do not matter.
constexpr Fn kHitOnce = [](const HitDef& h, const HitDefSetting&) -> double {
    return (h.attribute & kAttrThrowType) != 0 ? 1 : 0;
};
// Uses the hit damage as the line gave it, before any defence, so the gain does not depend on who
// is hit.
constexpr Fn kAttackerPower = [](const HitDef& h, const HitDefSetting& s) -> double {
    return TruncatedProduct(s.attackLifeToPowerMul, h.hitDamage);
};
// Halves the stored hit gain, whether given or computed. Integer division drops the remainder: 69
// gives 34.
constexpr Fn kAttackerGuardPower = [](const HitDef& h, const HitDefSetting&) -> double {
    return h.attackerPowerOnHit / 2;
};
// Works as the attacker's gain does but with its own multiplier; negative damage gives a negative
// gain, as nothing here stops at 0.
constexpr Fn kDefenderPower = [](const HitDef& h, const HitDefSetting& s) -> double {
    return TruncatedProduct(s.getHitLifeToPowerMul, h.hitDamage);
};
constexpr Fn kDefenderGuardPower = [](const HitDef& h, const HitDefSetting&) -> double {
    return h.defenderPowerOnHit / 2;
};
// Reads the frequency stored by the row before it, so a given frequency of 90 changes the default
// phase as well.
constexpr Fn kEnvShakePhase = [](const HitDef& h, const HitDefSetting&) -> double { return PhaseFor(h.envShakeFreq); };
constexpr Fn kFallEnvShakePhase = [](const HitDef& h, const HitDefSetting&) -> double {
    return PhaseFor(h.fallEnvShakeFreq);
};

constexpr Limit kN = Limit::NotNegative;
// For whole numbers this limit and the one above give the same result; they differ for fractions,
// where 0.5 becomes 0 here and stays under the other.
constexpr Limit kZ = Limit::ZeroBelowOne;

// In the order of the fields: a default that names a field reads it after its own row.
constexpr Row kHitDefRows[] = {
    Int(scPARAM_ATTR, 0, QM_INT(stateLetters), 0),
    Int(scPARAM_ATTR, 1, QM_INT(attribute), 0),
    Int(scPARAM_HITFLAG, 0, QM_INT(hitFlags), 15),
    Int(scPARAM_GUARDFLAG, 0, QM_INT(guardFlags), 0),
    Int(scPARAM_AFFECTTEAM, 0, QM_INT(affectTeam), 'E'),
    Int(scPARAM_ANIMTYPE, 0, QM_INT(animType), 0),
    IntFrom(scPARAM_AIR_ANIMTYPE, 0, QM_INT(airAnimType), kAnimType),
    IntFrom(scPARAM_FALL_ANIMTYPE, 0, QM_INT(fallAnimType), kFallAnimType),
    Int(scPARAM_PRIORITY, 0, QM_INT(priority), 4, Limit::Priority),
    Int(scPARAM_PRIORITY, 1, QM_INT(priorityType), kPriorityHit),
    Int(scPARAM_DAMAGE, 0, QM_INT(hitDamage), 0),
    Int(scPARAM_DAMAGE, 1, QM_INT(guardDamage), 0),
    Int(scPARAM_PAUSETIME, 0, QM_INT(hitPause), 0, kN),
    Int(scPARAM_PAUSETIME, 1, QM_INT(hitShake), 0, kN),
    IntFrom(scPARAM_GUARD_PAUSETIME, 0, QM_INT(guardPause), kHitPause, kN),
    IntFrom(scPARAM_GUARD_PAUSETIME, 1, QM_INT(guardShake), kHitShake, kN),
    IntFrom(scPARAM_SPARKNO, 0, QM_INT(sparkNo), kSparkNo),
    IntFrom(scPARAM_SPARKNO, 1, QM_INT(sparkCommon), kSparkCommon),
    IntFrom(scPARAM_GUARD_SPARKNO, 0, QM_INT(guardSparkNo), kGuardSparkNo),
    IntFrom(scPARAM_GUARD_SPARKNO, 1, QM_INT(guardSparkCommon), kGuardSparkCommon),
    Int(scPARAM_SPARKXY, 0, QM_INT(sparkX), 0),
    Int(scPARAM_SPARKXY, 1, QM_INT(sparkY), 0),
    Int(scPARAM_SPARKXY, 2, QM_INT(sparkZ), 0),
    Float(scPARAM_SPARKSCALE, 0, QM_FLOAT(sparkScaleX), 1.0, Read::IntAsFloat),
    Float(scPARAM_SPARKSCALE, 1, QM_FLOAT(sparkScaleY), 1.0, Read::IntAsFloat),
    Float(scPARAM_SPARKSCALE, 2, QM_FLOAT(sparkScaleZ), 1.0, Read::IntAsFloat),
    Int(scPARAM_HITSOUND, 1, QM_INT(hitSoundCommon), 0),
    Int(scPARAM_HITSOUND, 0, QM_INT(hitSoundGroup), -1),
    Int(scPARAM_HITSOUND, 2, QM_INT(hitSoundNumber), 0),
    Int(scPARAM_GUARDSOUND, 1, QM_INT(guardSoundCommon), 0),
    Int(scPARAM_GUARDSOUND, 0, QM_INT(guardSoundGroup), -1),
    Int(scPARAM_GUARDSOUND, 2, QM_INT(guardSoundNumber), 0),
    Int(scPARAM_GROUND_TYPE, 0, QM_INT(groundType), 1),
    IntFrom(scPARAM_AIR_TYPE, 0, QM_INT(airType), kGroundType),
    Int(scPARAM_GROUND_SLIDETIME, 0, QM_INT(groundSlideTime), 0, kZ),
    IntFrom(scPARAM_GUARD_SLIDETIME, 0, QM_INT(guardSlideTime), kGroundSlideTime, kZ),
    Int(scPARAM_GROUND_HITTIME, 0, QM_INT(groundHitTime), 0, kZ),
    IntFrom(scPARAM_GUARD_HITTIME, 0, QM_INT(guardHitTime), kGroundHitTime, kZ),
    Int(scPARAM_AIR_HITTIME, 0, QM_INT(airHitTime), 20, kZ),
    IntFrom(scPARAM_GUARD_CTRLTIME, 0, QM_INT(guardCtrlTime), kGuardSlideTime, kZ),
    IntFrom(scPARAM_GUARD_DIST, 0, QM_INT(guardDistance), kGuardDistance),
    Float(scPARAM_YACCEL, 0, QM_FLOAT(yAccel), 0.35f),
    Float(scPARAM_GROUND_VELOCITY, 0, QM_FLOAT(groundVelX), 0),
    Float(scPARAM_GROUND_VELOCITY, 1, QM_FLOAT(groundVelY), 0),
    FloatFrom(scPARAM_GUARD_VELOCITY, 0, QM_FLOAT(guardVelX), kGroundVelX),
    Float(scPARAM_AIR_VELOCITY, 0, QM_FLOAT(airVelX), 0),
    Float(scPARAM_AIR_VELOCITY, 1, QM_FLOAT(airVelY), 0),
    FloatFrom(scPARAM_AIRGUARD_VELOCITY, 0, QM_FLOAT(airGuardVelX), kAirGuardVelX),
    FloatFrom(scPARAM_AIRGUARD_VELOCITY, 1, QM_FLOAT(airGuardVelY), kAirGuardVelY),
    FloatFrom(scPARAM_GROUND_CORNERPUSH_VELOFF, 0, QM_FLOAT(groundCornerPush), kGroundCornerPush),
    FloatFrom(scPARAM_AIR_CORNERPUSH_VELOFF, 0, QM_FLOAT(airCornerPush), kCornerPush),
    FloatFrom(scPARAM_DOWN_CORNERPUSH_VELOFF, 0, QM_FLOAT(downCornerPush), kCornerPush),
    FloatFrom(scPARAM_GUARD_CORNERPUSH_VELOFF, 0, QM_FLOAT(guardCornerPush), kCornerPush),
    FloatFrom(scPARAM_AIRGUARD_CORNERPUSH_VELOFF, 0, QM_FLOAT(airGuardCornerPush), kGuardCornerPush),
    IntFrom(scPARAM_AIRGUARD_CTRLTIME, 0, QM_INT(airGuardCtrlTime), kGuardCtrlTime, kZ),
    Int(scPARAM_AIR_JUGGLE, 0, QM_INT(airJuggle), 0, kZ),
    Present(scPARAM_MINDIST, QM_BYTE(minDistGiven)),
    Int(scPARAM_MINDIST, 0, QM_INT(minDistX), 0),
    Int(scPARAM_MINDIST, 1, QM_INT(minDistY), 0),
    Present(scPARAM_MAXDIST, QM_BYTE(maxDistGiven)),
    Int(scPARAM_MAXDIST, 0, QM_INT(maxDistX), 0),
    Int(scPARAM_MAXDIST, 1, QM_INT(maxDistY), 0),
    Present(scPARAM_SNAP, QM_BYTE(snapGiven)),
    Int(scPARAM_SNAP, 0, QM_INT(snapX), 0),
    Int(scPARAM_SNAP, 1, QM_INT(snapY), 0),
    Int(scPARAM_SNAP, 2, QM_INT(snapZ), 0),
    Int(scPARAM_P1SPRPRIORITY, 0, QM_INT(p1SprPriority), 1),
    Int(scPARAM_P2SPRPRIORITY, 0, QM_INT(p2SprPriority), 0),
    Int(scPARAM_P1FACING, 0, QM_INT(p1Facing), 0),
    Int(scPARAM_P1GETP2FACING, 0, QM_INT(p1GetP2Facing), 0),
    Int(scPARAM_P2FACING, 0, QM_INT(p2Facing), 0),
    Int(scPARAM_P1STATENO, 0, QM_INT(p1StateNo), -1, kN),
    Int(scPARAM_P2STATENO, 0, QM_INT(p2StateNo), -1, kN),
    Int(scPARAM_P2GETP1STATE, 0, QM_INT(p2GetP1State), 1),
    IntFrom(scPARAM_FORCESTAND, 0, QM_INT(forceStand), kForceStand),
    Int(scPARAM_FALL, 0, QM_INT(fall), 0),
    Float(scPARAM_FALL_XVELOCITY, 0, QM_FLOAT(fallXVel), -99999.0),
    Float(scPARAM_FALL_YVELOCITY, 0, QM_FLOAT(fallYVel), -4.5),
    Int(scPARAM_FALL_RECOVER, 0, QM_INT(fallRecover), 1),
    Int(scPARAM_FALL_RECOVERTIME, 0, QM_INT(fallRecoverTime), 4),
    Int(scPARAM_FALL_DAMAGE, 0, QM_INT(fallDamage), 0),
    IntFrom(scPARAM_AIR_FALL, 0, QM_INT(airFall), kFall),
    FloatFrom(scPARAM_DOWN_VELOCITY, 0, QM_FLOAT(downVelX), kAirVelX),
    FloatFrom(scPARAM_DOWN_VELOCITY, 1, QM_FLOAT(downVelY), kAirVelY),
    IntFrom(scPARAM_DOWN_HITTIME, 0, QM_INT(downHitTime), kAirHitTime),
    Int(scPARAM_DOWN_BOUNCE, 0, QM_INT(downBounce), 0),
    Int(scPARAM_ID, 0, QM_INT(id), 0),
    Int(scPARAM_CHAINID, 0, QM_INT(chainId), -1),
    Int(scPARAM_NOCHAINID, 0, QM_INT(noChainId[0]), -1),
    Int(scPARAM_NOCHAINID, 1, QM_INT(noChainId[1]), -1),
    Row{scPARAM_HITONCE, 0, Read::Flag, Limit::None, nullptr, nullptr, QM_BYTE(hitOnce), 0.0, kHitOnce},
    Int(scPARAM_KILL, 0, QM_INT(kill), 1),
    Int(scPARAM_GUARD_KILL, 0, QM_INT(guardKill), 1),
    Int(scPARAM_FALL_KILL, 0, QM_INT(fallKill), 1),
    Int(scPARAM_NUMHITS, 0, QM_INT(hitCount), 1),
    IntFrom(scPARAM_GETPOWER, 0, QM_INT(attackerPowerOnHit), kAttackerPower),
    IntFrom(scPARAM_GETPOWER, 1, QM_INT(attackerPowerOnGuard), kAttackerGuardPower),
    IntFrom(scPARAM_GIVEPOWER, 0, QM_INT(defenderPowerOnHit), kDefenderPower),
    IntFrom(scPARAM_GIVEPOWER, 1, QM_INT(defenderPowerOnGuard), kDefenderGuardPower),
    Float(scPARAM_PALFX_MUL, 0, QM_FLOAT(palFx.mul[0]), 256, Read::IntAsFloat),
    Float(scPARAM_PALFX_MUL, 1, QM_FLOAT(palFx.mul[1]), 256, Read::IntAsFloat),
    Float(scPARAM_PALFX_MUL, 2, QM_FLOAT(palFx.mul[2]), 256, Read::IntAsFloat),
    Float(scPARAM_PALFX_ADD, 0, QM_FLOAT(palFx.add[0]), 0, Read::IntAsFloat),
    Float(scPARAM_PALFX_ADD, 1, QM_FLOAT(palFx.add[1]), 0, Read::IntAsFloat),
    Float(scPARAM_PALFX_ADD, 2, QM_FLOAT(palFx.add[2]), 0, Read::IntAsFloat),
    Float(scPARAM_PALFX_SINADD, 0, QM_FLOAT(palFx.sinAdd[0]), 0),
    Float(scPARAM_PALFX_SINADD, 1, QM_FLOAT(palFx.sinAdd[1]), 0),
    Float(scPARAM_PALFX_SINADD, 2, QM_FLOAT(palFx.sinAdd[2]), 0),
    Float(scPARAM_PALFX_SINADD, 3, QM_FLOAT(palFx.sinPeriod), 1.0, Read::Float, Limit::Period),
    Int(scPARAM_PALFX_TIME, 0, QM_INT(palFx.time), 0),
    Int(scPARAM_PALFX_COLOR, 0, QM_INT(palFx.color), 256),
    Row{scPARAM_PALFX_INVERTALL, 0, Read::Flag, Limit::None, QM_INT(palFx.invertAll), nullptr, nullptr, 0.0, nullptr},
    Int(scPARAM_ENVSHAKE_TIME, 0, QM_INT(envShakeTime), 0, kZ),
    Float(scPARAM_ENVSHAKE_FREQ, 0, QM_FLOAT(envShakeFreq), 60),
    Int(scPARAM_ENVSHAKE_AMPL, 0, QM_INT(envShakeAmpl), -4),
    FloatFrom(scPARAM_ENVSHAKE_PHASE, 0, QM_FLOAT(envShakePhase), kEnvShakePhase),
    Int(scPARAM_FALL_ENVSHAKE_TIME, 0, QM_INT(fallEnvShakeTime), 0, kZ),
    Float(scPARAM_FALL_ENVSHAKE_FREQ, 0, QM_FLOAT(fallEnvShakeFreq), 60),
    Int(scPARAM_FALL_ENVSHAKE_AMPL, 0, QM_INT(fallEnvShakeAmpl), -4),
    FloatFrom(scPARAM_FALL_ENVSHAKE_PHASE, 0, QM_FLOAT(fallEnvShakePhase), kFallEnvShakePhase),
};

#undef QM_BYTE
#undef QM_FLOAT
#undef QM_INT

// The value the line gives at `element`, or null when it gives none there.
const Value* GivenValue(const ControllerParams& params, uint16_t param, uint8_t element) {
    // A component left out between others exists as an Omitted value. Treating it like a missing
    // one lets each component take its own default.
    const Value* v = params.Element(param, element);
    return v && v->Type() != ValueType::Omitted ? v : nullptr;
}

double ReadValue(Read read, const Value& v) {
    switch (read) {
    case Read::Int: return v.ToInt();
    case Read::Float: return v.ToFloat();
    // Passing through the integer conversion means the field never holds a fraction taken from the
    // line.
    case Read::IntAsFloat: return static_cast<float>(v.ToInt());
    // Any nonzero value, negative ones included, counts as set.
    case Read::Flag: return v.ToInt() != 0 ? 1 : 0;
    case Read::Present: return 1;
    }
    return 0;
}

// ApplyRow uses this for values the line gives, never for defaults.
double Limited(Limit limit, double v) {
    switch (limit) {
    case Limit::None: return v;
    case Limit::NotNegative: return v < 0 ? 0 : v;
    case Limit::ZeroBelowOne: return v < 1 ? 0 : v;
    // Keeps a given priority within 1..7: 0 becomes 1 and 9 becomes 7.
    case Limit::Priority: return v < 1 ? 1 : v > 7 ? 7 : v;
    // Zero and negative periods become 1, so the stored period is positive for any ordinary
    // number.
    case Limit::Period: return v <= 0 ? 1.0 : v;
    }
    return v;
}

// Every carried value is an int or a float, so these conversions are exact.
void Store(const Row& row, HitDef& def, double v) {
    // Exactly one accessor of a row is set. The byte accessor is called without a test, so a row
    // with neither an int nor a float accessor must have it.
    if (row.intField) row.intField(def) = static_cast<int32_t>(v);
    else if (row.floatField) row.floatField(def) = static_cast<float>(v);
    else row.byteField(def) = v != 0 ? 1 : 0;
}

void ApplyRow(const Row& row, HitDef& def, const ControllerParams& params, const HitDefSetting& setting) {
    // Writes the flag in both cases, so a definition filled a second time does not keep the 1 of
    // an earlier line. Such rows have no default to fall back on.
    if (row.read == Read::Present) {
        Store(row, def, GivenValue(params, row.param, 0) ? 1 : 0);
        return;
    }
    if (const Value* v = GivenValue(params, row.param, row.element)) {
        // Reads first and limits second, so the limit sees the converted number.
        Store(row, def, Limited(row.limit, ReadValue(row.read, *v)));
        return;
    }
    // Defaults bypass the limit. That is how the state numbers keep -1 for none although their
    // rows forbid negatives: a line that gives -1 stores 0, a line that gives nothing stores -1.
    Store(row, def, row.fallback ? row.fallback(def, setting) : row.fixed);
}

}  // namespace

const HitDefParamRow* HitDefParamRows(size_t& count) {
    // The count follows the table, so adding a row needs no change here. The table has static
    // storage, so the returned pointer stays valid.
    count = sizeof kHitDefRows / sizeof kHitDefRows[0];
    return kHitDefRows;
}

void ReadHitDefParams(HitDef& def, const ControllerParams& params, const HitDefSetting& setting) {
    // One pass in table order, each row writing its field before later rows read it. With only a
    // damage of 100 given and a multiplier of 0.7, hitDamage becomes 100, the attacker's hit gain
    // 69 and the guard gain 34. A row placed before its source would use whatever the record held
    // earlier.
    for (const Row& row : kHitDefRows) ApplyRow(row, def, params, setting);
}
