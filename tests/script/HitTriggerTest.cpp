// The triggers of hits, guards and projectiles, compiled from trigger text and run on
// characters of a running match.
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "tests/script/TriggerTestUtil.h"
#include "tests/support/StubProjectile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using M = TriggerMatch;

// Adds a stub projectile to the match's scene at distance x. Its parent is the owner itself while
// its root is copied from the owner, so a projectile fired by a helper would carry the helper's
// root and not the helper.
void AddProjectile(M& m, const Character& owner, int id, float x) {
    auto p = std::make_unique<StubProjectile>();
    p->parent = ObjectHandle(&owner);
    p->root = owner.root;
    p->id = id;
    p->pos.x = x;
    // The scene takes ownership here and p is empty afterwards, so every field has to be set
    // before this line.
    m.scene.AddObject(std::move(p));
}

// Every get-hit field of p1 with its own value.
void MarkGetHit(M& m) {
    // The whole numbers run from 11 to 31 without a repeat, so a selector that reads a
    // neighbouring field gives a visibly wrong value. The flags can only be 0 or 1 and do not have
    // this protection. The fractions are exact in binary, which lets the rows compare them without
    // rounding.
    GetHitState& h = m.p1->combat.getHit;
    h.hitType = 11;
    h.animType = 12;
    h.airType = 13;
    h.groundType = 14;
    h.damage = 15;
    // The hit count lives on the character and not in its get-hit state, yet gethitvar(hitcount)
    // has to find it.
    m.p1->hitCount = 16;
    h.fallCount = 17;
    h.hitShakeTime = 18;
    h.hitTime = 19;
    h.slideTime = 20;
    h.ctrlTime = 21;
    // This is what gethitvar(recovertime) reads, 22 in the rows. The similar fall.recovertime
    // reads fallRecoverTime, which is 28.
    h.lieDownTimer = 22;
    h.snapX = 23;
    h.snapY = 24;
    h.snapZ = 25;
    // The selectors xvel and yvel read these world velocities, not the plain xVel set at the end
    // of this function.
    h.worldXVel = 2.5f;
    h.worldYVel = -3.5f;
    h.yAccel = 0.25f;
    h.hitId = 26;
    h.guarded = 1;
    h.bound = 1;
    h.fall = 1;
    h.fallDamage = 27;
    h.fallXVel = 1.25f;
    h.fallYVel = -4.25f;
    h.fallRecover = 0;
    h.fallRecoverTime = 28;
    h.fallKill = 0;
    h.fallEnvShakeTime = 29;
    h.fallEnvShakeFrequency = 55.5f;
    h.fallEnvShakeAmplitude = 30;
    h.fallEnvShakePhase = 12.5f;
    // Read by gethitvar(fall.time). A negative count is reported as 0, which a separate row checks
    // with -1.
    h.hitTicks = 31;
    // A decoy: if gethitvar(xvel) read this field instead of worldXVel, the row would see -9 and
    // not 2.5.
    h.xVel = -9.0f;
}

// p1 in move type A with a standing normal attack (S, NA).
void Attacking(M& m) {
    m.p1->moveType = 'A';
    m.p1->combat.hitDef.stateLetters = 1;
    // The rows show this value matching both NA and AA but not SA, so one attribute can answer to
    // more than one code.
    m.p1->combat.hitDef.attribute = 0x11;
}

// Game time 100 or more, and p1's records: a projectile of id 5 made contact now and was
// guarded 3 ticks ago, another one hit 10 ticks ago (id 0 records them all).
void Contacts(M& m) {
    while (GetGameTime() < 100) AdvanceGameTime();
    // The log is reached through a free function and not through the match, so it is emptied first
    // to keep records of an earlier row out of this one.
    ResetProjectileContactLog();
    ProjectileContactLog& log = GetProjectileContactLog();
    // With a time of at least 100, now - 10 is at least 90, so no tick written below can be
    // mistaken for -1, the value that means no such contact.
    const int32_t now = GetGameTime();
    // This record is filled completely before the next FindOrAdd, so nothing depends on the
    // pointer staying valid after the log grows.
    ProjectileContactRecord* any = log.FindOrAdd(*m.p1, 0);
    any->contactTick = now;
    any->guardedTick = now - 3;
    any->hitTick = now - 10;
    // The hit tick of id 5 is left unset on purpose: projhit(2 + 3) must give 0 although the
    // record for id 0 does hold a hit.
    ProjectileContactRecord* five = log.FindOrAdd(*m.p1, 5);
    five->contactTick = now;
    five->guardedTick = now - 3;
}

}  // namespace

// Runs one row per selector against the values of MarkGetHit. The selectors xveladd, yveladd and
// fall.envshake.dir have no field set there and are expected to give 0. The last rows change the
// subject: a redirection to the enemy must read p2's damage, and a helper whose root was deleted
// gets none, not 0.
TEST(HitTriggers, GetHitVarReadsEverySelector) {
    RunTriggerRows({
        {"gethitvar(xveladd)", IsFloat(0.0), MarkGetHit},
        {"gethitvar(yveladd)", IsFloat(0.0), MarkGetHit},
        {"gethitvar(type)", IsInt(11), MarkGetHit},
        {"gethitvar(animtype)", IsInt(12), MarkGetHit},
        {"gethitvar(airtype)", IsInt(13), MarkGetHit},
        {"gethitvar(groundtype)", IsInt(14), MarkGetHit},
        {"gethitvar(damage)", IsInt(15), MarkGetHit},
        {"gethitvar(hitcount)", IsInt(16), MarkGetHit},
        {"gethitvar(fallcount)", IsInt(17), MarkGetHit},
        {"gethitvar(hitshaketime)", IsInt(18), MarkGetHit},
        {"gethitvar(hittime)", IsInt(19), MarkGetHit},
        {"gethitvar(slidetime)", IsInt(20), MarkGetHit},
        {"gethitvar(ctrltime)", IsInt(21), MarkGetHit},
        {"gethitvar(recovertime)", IsInt(22), MarkGetHit},
        {"gethitvar(xoff)", IsInt(23), MarkGetHit},
        {"gethitvar(yoff)", IsInt(24), MarkGetHit},
        {"gethitvar(zoff)", IsInt(25), MarkGetHit},
        {"gethitvar(xvel)", IsFloat(2.5), MarkGetHit},
        {"gethitvar(yvel)", IsFloat(-3.5), MarkGetHit},
        {"gethitvar(yaccel)", IsFloat(0.25), MarkGetHit},
        {"gethitvar(chainid)", IsInt(26), MarkGetHit},
        {"gethitvar(guarded)", IsInt(1), MarkGetHit},
        {"gethitvar(isbound)", IsInt(1), MarkGetHit},
        {"gethitvar(fall)", IsInt(1), MarkGetHit},
        {"gethitvar(fall.damage)", IsInt(27), MarkGetHit},
        {"gethitvar(fall.xvel)", IsFloat(1.25), MarkGetHit},
        {"gethitvar(fall.yvel)", IsFloat(-4.25), MarkGetHit},
        {"gethitvar(fall.recover)", IsInt(0), MarkGetHit},
        {"gethitvar(fall.recovertime)", IsInt(28), MarkGetHit},
        {"gethitvar(fall.kill)", IsInt(0), MarkGetHit},
        {"gethitvar(fall.envshake.time)", IsInt(29), MarkGetHit},
        {"gethitvar(fall.envshake.freq)", IsFloat(55.5), MarkGetHit},
        {"gethitvar(fall.envshake.ampl)", IsInt(30), MarkGetHit},
        {"gethitvar(fall.envshake.phase)", IsFloat(12.5), MarkGetHit},
        {"gethitvar(fall.time)", IsInt(31), MarkGetHit},
        {"gethitvar(fall.envshake.dir)", IsInt(0), MarkGetHit},
        {"gethitvar(fall.time)", IsInt(0), [](M& m) { m.p1->combat.getHit.hitTicks = -1; }},
        {"enemy, gethitvar(damage)", IsInt(40), [](M& m) { m.p2->combat.getHit.damage = 40; }},
        {"root, gethitvar(damage)", IsNone(), [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
    });
}

// Uses hand-made code to hand the opcode selectors that trigger text would not produce. A number
// outside the range gives none, while a none selector is taken as 0 and gives a float.
TEST(HitTriggers, GetHitVarOutsideTheSelectorsGivesNone) {
    struct Row { Words code; Expect result; } rows[] = {
        {Code({Int(36), Op(scFUNC_GETHITVAR)}), IsNone()},
        {Code({Int(-1), Op(scFUNC_GETHITVAR)}), IsNone()},
        {Code({NoneV(), Op(scFUNC_GETHITVAR)}), IsFloat(0.0)},  // a none selector reads as 0
    };
    for (const Row& r : rows) {
        // Each row gets a fresh match, so no state passes from one run to the next.
        M m;
        CompiledTrigger trigger;
        trigger.code = r.code;
        const BlockRun run = m.Run(trigger, m.p1);
        // An unknown selector is an ordinary result and not a failure: the block succeeds and
        // leaves exactly one value.
        ASSERT_TRUE(run.ok);
        ASSERT_EQ(run.stack.size(), 1u);
        EXPECT_TRUE(Matches(run.stack[0], r.result));
    }
    M m;
    CompiledTrigger empty;
    // Here the operand itself is missing, and that does fail the block, unlike a selector with an
    // unknown value.
    empty.code = Code({Op(scFUNC_GETHITVAR)});
    EXPECT_FALSE(m.Run(empty, m.p1).ok) << "an empty stack fails the block";
}

TEST(HitTriggers, HitDefAttrComparesStateLettersAndAttributes) {
    RunTriggerRows({
        {"hitdefattr = S, NA", IsInt(1), Attacking},
        {"hitdefattr = S, AA", IsInt(1), Attacking},
        {"hitdefattr = S, SA", IsInt(0), Attacking},
        {"hitdefattr = C, NA", IsInt(0), Attacking},
        {"hitdefattr = SC, SA, HA, NA", IsInt(1), Attacking},
        {"hitdefattr = , NA", IsInt(1), Attacking},
        {"hitdefattr != S, SA", IsInt(1), Attacking},
        {"hitdefattr != S, NA", IsInt(0), Attacking},
        {"hitdefattr != S, SA", IsInt(0), [](M& m) { Attacking(m); m.p1->moveType = 'I'; }},
        {"hitdefattr = S, NA", IsInt(0), [](M& m) { Attacking(m); m.p1->moveType = 'H'; }},
        {"root, hitdefattr = S, NA", IsNone(), [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
    });
}

TEST(HitTriggers, HitDefAttrRefusesMoreThanThirtyTwoCodes) {
    M m;
    Attacking(m);
    // The state letters go on the stack first, below the attribute codes.
    Words code = Int(1);
    // Each pass wraps the code so far and adds one more push, which ends with 33 attribute codes
    // above the letters.
    for (int i = 0; i < 33; ++i) code = Code({code, Int(0x11)});
    CompiledTrigger trigger;
    // The last word counts the attribute codes without the letters. All 34 values are present, so
    // the failure comes from the limit of 32 and not from a short stack.
    trigger.code = Code({code, Op(scFUNC_HITDEFATTR), {scCMP_EQ, 33}});
    EXPECT_FALSE(m.Run(trigger, m.p1).ok);
    // Count 2 asks for two codes and the letters, three values in all, but only two were pushed.
    trigger.code = Code({Int(1), Int(0x11), Op(scFUNC_HITDEFATTR), {scCMP_EQ, 2}});
    EXPECT_FALSE(m.Run(trigger, m.p1).ok) << "too few operands on the stack";
}

// Checks how the move type gates these triggers. Outside H, hitfall is 0 while hitover and
// hitshakeover are 1, even with time left on their counters. The counters moveguarded and movehit
// read 0 in H, but movecontact still gives its value there. For canrecover, a recover tick equal
// to the current game time already counts, and -1 means no.
TEST(HitTriggers, GetHitStateAndMoveCounters) {
    RunTriggerRows({
        {"hitfall", IsInt(1), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.fall = 1; }},
        {"hitfall", IsInt(0), [](M& m) { m.p1->combat.getHit.fall = 1; }},
        {"hitover", IsInt(1), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.hitTime = -1; }},
        {"hitover", IsInt(0), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.hitTime = 5; }},
        {"hitover", IsInt(1), [](M& m) { m.p1->combat.getHit.hitTime = 5; }},
        {"hitshakeover", IsInt(1), [](M& m) { m.p1->moveType = 'H'; }},
        {"hitshakeover", IsInt(0), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.hitShakeTime = 3; }},
        {"hitshakeover", IsInt(1), [](M& m) { m.p1->moveType = 'A'; m.p1->combat.getHit.hitShakeTime = 3; }},
        {"hitpausetime", IsInt(7), [](M& m) { m.p1->hitPause = 7; }},
        {"hitvel x", IsFloat(-2.5), [](M& m) { m.p1->combat.getHit.xVel = -2.5f; }},
        {"hitvel y", IsFloat(4.0), [](M& m) { m.p1->combat.getHit.yVel = 4.0f; }},
        {"hitvel z", IsFloat(0.0)},
        {"hitcount", IsInt(3), [](M& m) { m.p1->hitCount = 3; }},
        {"uniqhitcount", IsInt(4), [](M& m) { m.p1->uniqueHitCount = 4; }},
        {"movecontact", IsInt(0), [](M& m) { m.p1->combat.getHit.moveContact = 3; }},
        {"movecontact", IsInt(3), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.moveContact = 3; }},
        {"movecontact", IsInt(3), [](M& m) { m.p1->moveType = 'A'; m.p1->combat.getHit.moveContact = 3; }},
        {"moveguarded", IsInt(2), [](M& m) { m.p1->moveType = 'A'; m.p1->combat.getHit.moveGuarded = 2; }},
        {"moveguarded", IsInt(0), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.moveGuarded = 2; }},
        {"movehit", IsInt(4), [](M& m) { m.p1->moveType = 'A'; m.p1->combat.getHit.moveHit = 4; }},
        {"movehit", IsInt(0), [](M& m) { m.p1->moveType = 'H'; m.p1->combat.getHit.moveHit = 4; }},
        {"movereversed", IsInt(0)},
        {"root, movereversed", IsNone(), [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
        {"canrecover", IsInt(1), [](M& m) { m.p1->recoverTick = GetGameTime(); }},
        {"canrecover", IsInt(0), [](M& m) { m.p1->recoverTick = -1; }},
    });
}

TEST(HitTriggers, InGuardDistOfAttackingEnemiesAndEnemyProjectiles) {
    // Builds a setup function for p2 attacking from a given distance. The inner lambda copies x,
    // because it runs after this call has returned.
    auto attackingP2 = [](float x) {
        return [x](M& m) {
            m.p2->moveType = 'A';
            m.p2->combat.hitDef.guardDistance = 40;
            m.p2->pos.x = x;
        };
    };
    // The limit of 40 is inclusive and works on both sides: 40.9 is cut to 40 and counts, 41 does
    // not. An attacker that has left move type A or has no life is ignored, and p2 as the subject
    // gets 0 because p1 is not attacking.
    RunTriggerRows({
        {"inguarddist", IsInt(1), attackingP2(40.9f)},  // the distance is truncated
        {"inguarddist", IsInt(1), attackingP2(-40.0f)},
        {"inguarddist", IsInt(0), attackingP2(41.0f)},
        {"inguarddist", IsInt(0), [&](M& m) { attackingP2(10.0f)(m); m.p2->moveType = 'I'; }},
        {"inguarddist", IsInt(0), [&](M& m) { attackingP2(10.0f)(m); m.p2->life = 0; }},
        {"inguarddist", IsInt(0), attackingP2(10.0f), Acting::P2},
        {"inguarddist", IsInt(1),
         [](M& m) {
             // For projectiles the limit comes from this script constant and not from a hit
             // definition's guard distance.
             m.script.constants.SetSlot(scCONST_SIZE_PROJ_ATTACK_DIST, Value::MakeInt(60));
             AddProjectile(m, *m.p2, 1, 60.0f);
         }},
        {"inguarddist", IsInt(0),
         [](M& m) {
             m.script.constants.SetSlot(scCONST_SIZE_PROJ_ATTACK_DIST, Value::MakeInt(60));
             // Cut to a whole number, 60.5 would be 60 and count. The expected 0 shows that a
             // projectile's distance is compared untruncated, unlike a character's.
             AddProjectile(m, *m.p2, 1, 60.5f);
         }},
        {"inguarddist", IsInt(0),
         [](M& m) {
             m.script.constants.SetSlot(scCONST_SIZE_PROJ_ATTACK_DIST, Value::MakeInt(60));
             // Well inside the limit, but owned by p1 itself, so it must not count.
             AddProjectile(m, *m.p1, 1, 10.0f);
         }},
    });
}

TEST(HitTriggers, TargetsAndProjectilesOfTheSubject) {
    auto projectiles = [](M& m) {
        AddProjectile(m, *m.p1, 3, 0.0f);
        AddProjectile(m, *m.p1, 4, 0.0f);
        // Shares id 3 with a projectile of p1, so numproj giving 2 and numprojid(3) giving 1 prove
        // that other owners are left out.
        AddProjectile(m, *m.p2, 3, 0.0f);
    };
    auto targets = [](M& m) {
        m.p1->combat.targets = {{5, Handle<Character>(m.p2), 0}, {6, Handle<Character>(m.helper), 0}};
        // The helper dies after it was entered as a target, so the list still has two entries but
        // only the living one may be counted. An id that evaluates to none gives none, not the
        // count of all targets.
        m.helper->Kill();
    };
    RunTriggerRows({
        {"numproj", IsInt(2), projectiles},
        {"numproj", IsInt(2), projectiles, Acting::Helper},  // the root's projectiles
        {"numprojid(3)", IsInt(1), projectiles},
        {"numprojid(9)", IsInt(0), projectiles},
        {"numprojid(1 / 0)", IsNone(), projectiles},
        {"numtarget", IsInt(1), targets},
        {"numtarget(5)", IsInt(1), targets},
        {"numtarget(6)", IsInt(0), targets},
        {"numtarget(1 / 0)", IsNone(), targets},
    });
}

// The rows without a setup expect an empty log: no contact, and a time of -1. Without a comparison
// after the comma, only a contact on the current tick holds, so projguarded5 = 1 fails for a guard
// 3 ticks old, while adding = 3 makes it hold.
TEST(HitTriggers, ProjectileContactsFromTheLog) {
    RunTriggerRows({
        {"projcontact = 0", IsInt(1)},
        {"projcontact = 1", IsInt(0)},
        {"projhit = 1, >= 10", IsInt(0)},
        {"projhit = 0, >= 10", IsInt(1)},
        {"projcontacttime(0)", IsInt(-1)},
        {"projcontact = 1", IsInt(1), Contacts},
        {"projcontact = 1", IsInt(0),
         [](M& m) {
             Contacts(m);
             // The record of id 5 still has a contact on this tick, so a result of 0 proves that
             // the plain trigger reads the record of id 0 and does not search the others.
             GetProjectileContactLog().FindOrAdd(*m.p1, 0)->contactTick = -1;
         }},
        {"projcontact5 = 1", IsInt(1), Contacts},
        {"projcontact5 = 0", IsInt(0), Contacts},
        {"projhit = 1, >= 10", IsInt(1), Contacts},
        {"projhit = 1, > 10", IsInt(0), Contacts},
        {"projhit = 0, >= 10", IsInt(0), Contacts},
        {"projhit = 1, = 10", IsInt(1), Contacts},
        {"projhit = 1, != 10", IsInt(0), Contacts},
        {"projhit = 1, < 11", IsInt(1), Contacts},
        {"projhit = 1, <= 9", IsInt(0), Contacts},
        {"projhit(2 + 3) = 1, >= 0", IsInt(0), Contacts},  // id 5 was never hit
        {"projhittime(0)", IsInt(10), Contacts},
        {"projhittime(-4)", IsInt(10), Contacts},  // a negative id asks about any projectile
        {"projcontacttime(5)", IsInt(0), Contacts},
        {"projguardedtime(5)", IsInt(3), Contacts},
        {"projguarded5 = 1, = 3", IsInt(1), Contacts},
        {"projguarded5 = 1", IsInt(0), Contacts},
        {"projguardedtime(0)", IsInt(3), Contacts},
        {"projcanceltime(0)", IsInt(-1), Contacts},
        {"projcanceltime(0)", IsInt(4),
         [](M& m) {
             Contacts(m);
             // Contacts leaves the cancel tick unset, which the row before reads as -1. Set 4
             // ticks back, it must be reported as 4.
             GetProjectileContactLog().FindOrAdd(*m.p1, 0)->cancelTick = GetGameTime() - 4;
         }},
        {"projcontacttime(1 / 0)", IsNone(), Contacts},
        {"projcontact5 = 1", IsInt(0), Contacts, Acting::P2},  // another owner's records
        {"root, projcontact5 = 1", IsNone(), [](M& m) { Contacts(m); m.Delete(*m.p1); }, Acting::Helper},
    });
}
