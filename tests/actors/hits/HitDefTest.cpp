// The hit definition table: HITDEF lines compiled by the real converter, run on a
// character whose definition was first filled with junk, and every field of the table
// compared with the definition the parameters and defaults give.
#include "converter/ControllerRules.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/hits/HitDefTable.h"
#include "engine/platform/system/ConfigFile.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Constants of the converted character: a common hit spark, an own guard spark.
constexpr const char* kConstants =
    "[Data]\nlife = 1000\npower = 3000\nsparkno = 2\nguard.sparkno = S40\n[Size]\nattack.dist = 160\n";

// Names a row in failure messages as the parameter's table name plus the element index, so the
// second value of a parameter ends in "[1]". A number the name table doesn't hold gives "?"
// instead of dereferencing null.
std::string RowName(const HitDefParamRow& row) {
    const NumberedName* name = FindRowByNumber(kControllerParamTable, kFirstControllerParam, row.param);
    return std::string(name ? name->name : "?") + "[" + std::to_string(row.element) + "]";
}

// Reads the row's field through whichever accessor is set, and takes the byte accessor when the
// other two are null, so a row needs exactly one; the last test checks that. Integers of 32 bits,
// floats and bytes all fit a double exactly, so comparing two results loses nothing. The
// definition can't be const because the accessors return writable references, which FillWithJunk
// assigns through.
double FieldOf(const HitDefParamRow& row, HitDef& h) {
    if (row.intField) return row.intField(h);
    if (row.floatField) return row.floatField(h);
    return row.byteField(h);
}

// Junk in every field the table writes, so a field it leaves alone shows.
void FillWithJunk(HitDef& h) {
    size_t count = 0;
    const HitDefParamRow* rows = HitDefParamRows(count);
    for (size_t i = 0; i < count; ++i) {
        // None of the three junk values is expected by the baseline or by a case, so a field left
        // unwritten can't pass by chance. 77 also fits in a byte.
        if (rows[i].intField) rows[i].intField(h) = 12345;
        else if (rows[i].floatField) rows[i].floatField(h) = 123.5f;
        else rows[i].byteField(h) = 77;
    }
}

// `attr = S, NA` and nothing else, with kConstants: every default written out.
HitDef Baseline() {
    HitDef h;
    // The letter S is 1 here, and A is 4 in the cases below.
    h.stateLetters = 1;
    // NA is 0x11, NT is 0x21 and SP is 0x42 in this file: the low digit tells N from S, the high
    // digit A, T and P apart.
    h.attribute = 0x11;
    // The same bits as MAF: 0x3 for M, 0x4 for A and 0x8 for F add up to 15.
    h.hitFlags = 15;
    h.guardFlags = 0;
    h.affectTeam = 'E';
    h.animType = h.airAnimType = 0;
    // 3 is BACK. The fall type doesn't follow ANIMTYPE: with HEAVY it stays 3, and only an air
    // type of UP changes it.
    h.fallAnimType = 3;
    h.priority = 4;
    h.priorityType = 1;
    h.hitDamage = h.guardDamage = 0;
    h.hitPause = h.hitShake = h.guardPause = h.guardShake = 0;
    // Both sparks come from kConstants: "2" has no S and is common, "S40" is the character's own
    // number 40.
    h.sparkNo = 2;
    h.sparkCommon = 1;
    h.guardSparkNo = 40;
    h.guardSparkCommon = 0;
    h.sparkX = h.sparkY = h.sparkZ = 0;
    h.sparkScaleX = h.sparkScaleY = h.sparkScaleZ = 1.0f;
    h.hitSoundCommon = h.guardSoundCommon = 0;
    h.hitSoundGroup = h.guardSoundGroup = -1;
    h.hitSoundNumber = h.guardSoundNumber = 0;
    h.groundType = h.airType = 1;
    h.groundSlideTime = h.guardSlideTime = h.groundHitTime = h.guardHitTime = h.guardCtrlTime = 0;
    h.airHitTime = 20;
    // Taken from attack.dist in kConstants.
    h.guardDistance = 160;
    h.yAccel = 0.35f;
    h.groundVelX = h.groundVelY = h.guardVelX = h.guardVelY = 0.0f;
    h.airVelX = h.airVelY = h.airGuardVelX = h.airGuardVelY = 0.0f;
    h.groundCornerPush = h.airCornerPush = h.downCornerPush = h.guardCornerPush = h.airGuardCornerPush = 0.0f;
    h.airGuardCtrlTime = h.airJuggle = 0;
    h.minDistGiven = h.maxDistGiven = h.snapGiven = 0;
    h.minDistX = h.minDistY = h.maxDistX = h.maxDistY = h.snapX = h.snapY = h.snapZ = 0;
    h.p1SprPriority = 1;
    h.p2SprPriority = 0;
    h.p1Facing = h.p1GetP2Facing = h.p2Facing = 0;
    // -1 means that no state was given. It can't be mistaken for a given number, since those of 0
    // or less are stored as 0.
    h.p1StateNo = h.p2StateNo = -1;
    h.p2GetP1State = 1;
    h.forceStand = h.fall = 0;
    h.fallXVel = -99999.0f;
    h.fallYVel = -4.5f;
    h.fallRecover = 1;
    h.fallRecoverTime = 4;
    h.fallDamage = h.airFall = 0;
    h.downVelX = h.downVelY = 0.0f;
    h.downHitTime = 20;
    h.downBounce = 0;
    h.id = 0;
    h.chainId = h.noChainId[0] = h.noChainId[1] = -1;
    h.hitOnce = 0;
    h.kill = h.guardKill = h.fallKill = 1;
    h.hitCount = 1;
    // Power is worked out from damage when GETPOWER and GIVEPOWER are missing, so no damage means
    // no power.
    h.attackerPowerOnHit = h.attackerPowerOnGuard = h.defenderPowerOnHit = h.defenderPowerOnGuard = 0;
    h.palFx.SetMul(256, 256, 256);
    h.palFx.SetAdd(0, 0, 0);
    h.palFx.sinAdd[0] = h.palFx.sinAdd[1] = h.palFx.sinAdd[2] = 0.0f;
    // The period is 1 when missing and also when given as 0.
    h.palFx.sinPeriod = 1.0f;
    h.palFx.time = 0;
    h.palFx.color = 256;
    h.palFx.invertAll = 0;
    h.envShakeTime = h.fallEnvShakeTime = 0;
    h.envShakeFreq = h.fallEnvShakeFreq = 60.0f;
    h.envShakeAmpl = h.fallEnvShakeAmpl = -4;
    h.envShakePhase = h.fallEnvShakePhase = 0.0f;
    return h;
}

// HITDEF lines after "attr = S, NA" (a case may give its own ATTR), the [Rules] lines
// the configuration holds meanwhile, and what changes from the baseline.
struct HitDefCase {
    const char* what;
    std::string lines;
    // Applied to a fresh Baseline(), so it names only the fields that end up different, including
    // those that follow a given parameter. A given value that comes out equal to the default isn't
    // mentioned.
    std::function<void(HitDef&)> change;
    // Empty leaves the configuration at its reset values, so the built-in multipliers apply.
    std::string rules = "";
};

// This is -5.2. Fields are compared exactly, without a tolerance, so expected values must match to
// the last bit.
const float kPush = -4.0f * 1.3f;  // the corner push of a guard velocity of -4, in float

// Built once and returned by reference. A case's position is also the number of its converted
// state, so the order must be the same when the lines are compiled and when they are run.
const std::vector<HitDefCase>& Cases() {
    static const std::vector<HitDefCase> cases = {
        {"the baseline", "", [](HitDef&) {}},
        {"PRIORITY above 7 is 7", "priority = 9", [](HitDef& h) { h.priority = 7; }},
        {"PRIORITY below 1 is 1, with its type", "priority = 0, miss",
         [](HitDef& h) { h.priority = 1; h.priorityType = 2; }},
        {"PRIORITY DODGE", "priority = 5, dodge", [](HitDef& h) { h.priority = 5; h.priorityType = 0; }},
        {"PAUSETIME below 0 is 0, guard pauses follow", "pausetime = -3, 5",
         [](HitDef& h) { h.hitShake = h.guardShake = 5; }},
        {"GUARD.PAUSETIME alone keeps the hit shake", "pausetime = 2, 3\nguard.pausetime = 7",
         [](HitDef& h) { h.hitPause = 2; h.hitShake = h.guardShake = 3; h.guardPause = 7; }},
        {"SPARKSCALE is read as integers", "sparkscale = 1.5, 2.7",
         [](HitDef& h) { h.sparkScaleX = 1.0f; h.sparkScaleY = 2.0f; }},
        {"SPARKNO with S is own, GUARD.SPARKNO without is common", "sparkno = S7\nguard.sparkno = 9",
         [](HitDef& h) { h.sparkNo = 7; h.sparkCommon = 0; h.guardSparkNo = 9; h.guardSparkCommon = 1; }},
        {"HITSOUND and GUARDSOUND: group, source, number", "hitsound = S5, 2\nguardsound = 6, 1",
         [](HitDef& h) {
             // The S belongs to the group and marks the sound as the character's own (0); the 6
             // without S below is common (1).
             h.hitSoundGroup = 5; h.hitSoundCommon = 0; h.hitSoundNumber = 2;
             h.guardSoundGroup = 6; h.guardSoundCommon = 1; h.guardSoundNumber = 1;
         }},
        {"AIR.ANIMTYPE UP without FALL.ANIMTYPE falls as UP", "air.animtype = up",
         [](HitDef& h) { h.airAnimType = h.fallAnimType = 4; }},
        {"FALL.ANIMTYPE given", "air.animtype = up\nfall.animtype = back",
         [](HitDef& h) { h.airAnimType = 4; h.fallAnimType = 3; }},
        {"ANIMTYPE HEAVY is 2 and the air type follows", "animtype = heavy",
         [](HitDef& h) { h.animType = h.airAnimType = 2; }},
        {"AIR.TYPE follows GROUND.TYPE", "ground.type = low", [](HitDef& h) { h.groundType = h.airType = 2; }},
        {"AIR.TYPE given", "ground.type = none\nair.type = trip",
         [](HitDef& h) { h.groundType = 0; h.airType = 3; }},
        {"the guard times follow the ground times", "ground.slidetime = 5\nground.hittime = 7",
         [](HitDef& h) {
             // The times form a chain: the ground slide time sets the guard slide time, which sets
             // the guard control time, which sets the one for air guard. A given value replaces
             // the rest of the chain from its place on.
             h.groundSlideTime = h.guardSlideTime = h.guardCtrlTime = h.airGuardCtrlTime = 5;
             h.groundHitTime = h.guardHitTime = 7;
         }},
        {"times below 1 are 0", "ground.slidetime = 5\nguard.ctrltime = -2\nair.hittime = 0\nair.juggle = -1",
         [](HitDef& h) {
             h.groundSlideTime = h.guardSlideTime = 5;
             // The air guard control time follows the given guard control time, -2 stored as 0,
             // and not the slide time of 5.
             h.guardCtrlTime = h.airGuardCtrlTime = 0;
             // A given 0 is not a missing value: it replaces the default of 20 and passes on to
             // the down time.
             h.airHitTime = h.downHitTime = 0;
         }},
        {"GROUND.VELOCITY: guard velocity, corner pushes and FORCESTAND follow", "ground.velocity = -4, -3",
         [](HitDef& h) {
             // Only x passes to the guard velocity; the y of -3 does not, and ExpectFields checks
             // that the guard y stays 0.
             h.groundVelX = h.guardVelX = -4.0f;
             h.groundVelY = -3.0f;
             h.groundCornerPush = h.airCornerPush = h.downCornerPush = h.guardCornerPush = kPush;
             h.airGuardCornerPush = kPush;
             // Set here with a y velocity of -3. The next case gives no y, and its flag stays 0.
             h.forceStand = 1;
         }},
        {"an aerial attack has no corner push", "attr = A, NA\nground.velocity = -4",
         [](HitDef& h) { h.stateLetters = 4; h.groundVelX = h.guardVelX = -4.0f; }},
        {"GUARD.CORNERPUSH.VELOFF leads the air guard push", "guard.cornerpush.veloff = 2\nair.cornerpush.veloff = 3",
         [](HitDef& h) { h.guardCornerPush = h.airGuardCornerPush = 2.0f; h.airCornerPush = 3.0f; }},
        {"AIR.VELOCITY: air guard and down velocities follow", "air.velocity = -2.5, -6",
         [](HitDef& h) {
             h.airVelX = h.downVelX = -2.5f;
             h.airVelY = h.downVelY = -6.0f;
             // The air guard velocity is the air velocity times 1.5 in x and 0.5 in y: -2.5 gives
             // -3.75 and -6 gives -3. The down velocity takes both values unchanged.
             h.airGuardVelX = -3.75f;
             h.airGuardVelY = -3.0f;
         }},
        {"AIR.HITTIME leads DOWN.HITTIME", "air.hittime = 15", [](HitDef& h) { h.airHitTime = h.downHitTime = 15; }},
        {"FALL leads AIR.FALL", "fall = 1", [](HitDef& h) { h.fall = h.airFall = 1; }},
        {"AIR.FALL given", "fall = 1\nair.fall = 0", [](HitDef& h) { h.fall = 1; }},
        {"a throw hits once", "attr = S, NT", [](HitDef& h) { h.attribute = 0x21; h.hitOnce = 1; }},
        {"HITONCE given", "attr = S, NT\nhitonce = 0", [](HitDef& h) { h.attribute = 0x21; }},
        {"HITONCE is a flag", "hitonce = 5", [](HitDef& h) { h.hitOnce = 1; }},
        {"MINDIST, MAXDIST and SNAP fill the values they give", "mindist = 10\nmaxdist = 20, -3\nsnap = 5, -2",
         [](HitDef& h) {
             // The flag is set as soon as the parameter appears, even with fewer values than it
             // can hold. The elements left out, such as the y of MINDIST and the z of SNAP, must
             // be 0 and not the junk.
             h.minDistGiven = h.maxDistGiven = h.snapGiven = 1;
             h.minDistX = 10;
             h.maxDistX = 20;
             h.maxDistY = -3;
             h.snapX = 5;
             h.snapY = -2;
         }},
        {"state numbers of 0 or less are 0", "p1stateno = -5\np2stateno = 200",
         [](HitDef& h) { h.p1StateNo = 0; h.p2StateNo = 200; }},
        {"NOCHAINID fills what it gives", "nochainid = 3\nchainid = 4\nid = 9",
         [](HitDef& h) { h.noChainId[0] = 3; h.chainId = 4; h.id = 9; }},
        {"ENVSHAKE: a frequency of 90 or more starts at phase 90, times below 1 are 0",
         "envshake.freq = 90\nenvshake.time = -2\nfall.envshake.freq = 120\nfall.envshake.phase = 30",
         [](HitDef& h) {
             h.envShakeFreq = 90.0f;
             // No phase was given, so the frequency of exactly 90 decides it.
             h.envShakePhase = 90.0f;
             h.fallEnvShakeFreq = 120.0f;
             // A given phase wins over the 90 that a frequency of 120 would bring.
             h.fallEnvShakePhase = 30.0f;
         }},
        {"PALFX: integers as floats, a period of 0 is 1, INVERTALL a flag",
         "palfx.mul = 10, 20, 30\npalfx.add = 1, 2, 3\npalfx.sinadd = 4, 5.5, 6, 0\npalfx.invertall = 5\n"
         "palfx.color = 128\npalfx.time = 10",
         [](HitDef& h) {
             h.palFx.SetMul(10, 20, 30);
             h.palFx.SetAdd(1, 2, 3);
             h.palFx.sinAdd[0] = 4.0f;
             h.palFx.sinAdd[1] = 5.5f;
             h.palFx.sinAdd[2] = 6.0f;
             // Any value other than 0 is stored as 1, here from 5. The SINADD period of 0 becomes
             // 1, which is the default and so needs no line.
             h.palFx.invertAll = 1;
             h.palFx.color = 128;
             h.palFx.time = 10;
         }},
        {"PALFX.SINADD period given", "palfx.sinadd = 1, 2, 3, 12.5",
         [](HitDef& h) {
             h.palFx.sinAdd[0] = 1.0f;
             h.palFx.sinAdd[1] = 2.0f;
             h.palFx.sinAdd[2] = 3.0f;
             h.palFx.sinPeriod = 12.5f;
         }},
        {"DAMAGE 10 with a multiplier of 0.5: 5 on hit, 2 on guard", "damage = 10, 4",
         [](HitDef& h) {
             h.hitDamage = 10;
             h.guardDamage = 4;
             h.attackerPowerOnHit = 5;
             // Half of the 5 for a hit, truncated from 2.5.
             h.attackerPowerOnGuard = 2;
             // The rule set for this case is the attacker's multiplier only. The defender keeps
             // the built-in 0.6, so 10 damage gives 6 on hit and half of that on guard.
             h.defenderPowerOnHit = 6;
             h.defenderPowerOnGuard = 3;
         },
         "Default.Attack.LifeToPowerMul = 0.5"},
        {"DAMAGE 100 with the built-in single-precision multipliers truncates one lower", "damage = 100",
         [](HitDef& h) {
             h.hitDamage = 100;
             // 0.7f is slightly below 0.7, so 100 times it is about 69.999999 and truncates to 69;
             // half of 69 truncates to 34. 0.6f is slightly above 0.6, so the defender gets the
             // full 60.
             h.attackerPowerOnHit = 69;
             h.attackerPowerOnGuard = 34;
             h.defenderPowerOnHit = 60;
             h.defenderPowerOnGuard = 30;
         }},
        {"GETPOWER and GIVEPOWER given", "damage = 100\ngetpower = 30\ngivepower = 8, 1",
         [](HitDef& h) {
             h.hitDamage = 100;
             h.attackerPowerOnHit = 30;
             // Only the first value was given, so guard is half of it. GIVEPOWER gives both
             // values, and its 1 is kept instead of half of 8.
             h.attackerPowerOnGuard = 15;
             h.defenderPowerOnHit = 8;
             h.defenderPowerOnGuard = 1;
         }},
        {"every remaining value given",
         "hitflag = MAF-\nguardflag = HA\naffectteam = F\nsparkxy = -10, -70\nguard.dist = 40\nyaccel = .5\n"
         "guard.velocity = -7\nairguard.velocity = 1, 2\ndown.velocity = 3, 4\ndown.hittime = 9\n"
         "down.bounce = 1\ndown.cornerpush.veloff = 6\nairguard.cornerpush.veloff = 8\nairguard.ctrltime = 11\n"
         "air.juggle = 3\np1sprpriority = -2\np2sprpriority = 5\np1facing = -1\np1getp2facing = 1\n"
         "p2facing = 1\np2getp1state = 0\nforcestand = 0\nfall.xvelocity = 2.5\nfall.yvelocity = -7\n"
         "fall.recover = 0\nfall.recovertime = 12\nfall.damage = 30\nkill = 0\nguard.kill = 0\nfall.kill = 0\n"
         "numhits = 2\nground.cornerpush.veloff = 1\nfall.envshake.time = 6\nfall.envshake.ampl = 3\n"
         "envshake.ampl = 7\nenvshake.phase = 45\nguard.slidetime = 2\nguard.hittime = 3",
         [](HitDef& h) {
             // M, A, F and "-" in that order; M covers two bits, one of which is the 0x2 that H
             // sets in the guard flags below.
             h.hitFlags = 0x3 | 0x4 | 0x8 | 0x40;
             h.guardFlags = 0x2 | 0x4;
             h.affectTeam = 'F';
             h.sparkX = -10;
             h.sparkY = -70;
             h.guardDistance = 40;
             h.yAccel = 0.5f;
             h.guardVelX = -7.0f;
             h.airGuardVelX = 1.0f;
             h.airGuardVelY = 2.0f;
             h.downVelX = 3.0f;
             h.downVelY = 4.0f;
             h.downHitTime = 9;
             h.downBounce = 1;
             // The given ground push of 1 passes to the air and guard pushes, in place of a value
             // worked out from the guard velocity of -7. The down and air guard pushes have
             // parameters of their own here.
             h.groundCornerPush = h.airCornerPush = h.guardCornerPush = 1.0f;
             h.downCornerPush = 6.0f;
             h.airGuardCornerPush = 8.0f;
             h.airGuardCtrlTime = 11;
             h.airJuggle = 3;
             h.p1SprPriority = -2;
             h.p2SprPriority = 5;
             h.p1Facing = -1;
             h.p1GetP2Facing = 1;
             h.p2Facing = 1;
             h.p2GetP1State = 0;
             h.fallXVel = 2.5f;
             h.fallYVel = -7.0f;
             h.fallRecover = 0;
             h.fallRecoverTime = 12;
             h.fallDamage = 30;
             h.kill = h.guardKill = h.fallKill = 0;
             h.hitCount = 2;
             h.fallEnvShakeTime = 6;
             h.fallEnvShakeAmpl = 3;
             h.envShakeAmpl = 7;
             h.envShakePhase = 45.0f;
             // The control time follows the given guard slide time, while the ground slide time
             // stays 0: the chain never runs backwards. The air guard control time was given as 11
             // and keeps it.
             h.guardSlideTime = h.guardCtrlTime = 2;
             h.guardHitTime = 3;
         }},
    };
    return cases;
}

// "attr = S, NA" unless the case gives its own ATTR.
std::string HitDefLines(const HitDefCase& k) {
    // Matches only at the very start of the text, so a case with its own ATTR must put it on the
    // first line; anywhere else the default ATTR would be added as well.
    const bool ownAttr = k.lines.rfind("attr", 0) == 0;
    return "type = HitDef\n" + std::string(ownAttr ? "" : "attr = S, NA\n") + k.lines;
}

void SetRules(const std::string& line) {
    // Dropping the earlier settings first keeps one case's multiplier from reaching the next. The
    // section line has to come before the rule so that the rule is read as part of [Rules].
    ResetConfig();
    GetConfig().ParseLine("[Rules]");
    if (!line.empty()) GetConfig().ParseLine(line);
}

void ExpectFields(HitDef& actual, HitDef& expected) {
    size_t count = 0;
    const HitDefParamRow* rows = HitDefParamRows(count);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(FieldOf(rows[i], actual), FieldOf(rows[i], expected)) << RowName(rows[i]);
    // Checked apart from the rows and for every definition compared, including the one whose
    // GROUND.VELOCITY has a y.
    EXPECT_EQ(actual.guardVelY, 0.0f) << "the guard velocity y is always 0";
}

// Compiles all cases together, then runs each one on a new character under its own rules and
// compares the result with the changed baseline. The handlers are registered before anything runs.
TEST(HitDefTable, EveryFieldTakesItsParameterOrItsDefault) {
    RegisterStateControllers();
    std::vector<std::string> rows;
    for (const HitDefCase& k : Cases()) rows.push_back(HitDefLines(k));
    ConvertedStates states(rows, kConstants);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < Cases().size(); ++i) {
        const HitDefCase& k = Cases()[i];
        SCOPED_TRACE(k.what);
        // The rules change after conversion and before the run, so the multiplier is expected to
        // take effect when the controller runs, not when its lines are compiled.
        SetRules(k.rules);
        Character c;
        FillWithJunk(c.combat.hitDef);
        // Set to something first, so that finding it empty afterwards proves the controller
        // cleared it.
        c.combat.boxSource = ObjectHandle(&c);
        EXPECT_TRUE(states.Run(c, static_cast<int>(i)));
        HitDef expected = Baseline();
        k.change(expected);
        ExpectFields(c.combat.hitDef, expected);
        EXPECT_EQ(c.combat.hitDef.present, 1);
        EXPECT_EQ(c.combat.firstHit, 1);
        EXPECT_TRUE(c.combat.hitOwner.Names(&c));
        EXPECT_TRUE(c.combat.boxSource.IsEmpty());
    }
    // The configuration is shared, so the last case's rules must not stay behind for later tests.
    ResetConfig();
}

TEST(HitDefTable, HitDefWithoutAttrFailsAndKeepsTheEarlierDefinitionWhole) {
    RegisterStateControllers();
    ConvertedStates states({"type = HitDef\nattr = C, HA\ndamage = 30\nid = 4", "type = HitDef\ndamage = 50\nid = 8"},
                           kConstants);
    ASSERT_TRUE(states.Ok());
    Character c;
    ASSERT_TRUE(states.Run(c, 0));
    // The first run sets this to 1, so it is cleared by hand; if the failing run armed it again,
    // the check below would find 1.
    c.combat.firstHit = 0;
    const ObjectHandle owner = c.combat.hitOwner;
    // A full copy, taken before the second run. Its damage of 50 and id of 8 must not show up in
    // the live definition, which keeps 30 and 4.
    HitDef before = c.combat.hitDef;

    EXPECT_FALSE(states.Run(c, 1)) << "the controller counts as failed";
    ExpectFields(c.combat.hitDef, before);
    EXPECT_EQ(c.combat.hitDef.present, 1) << "the earlier definition is still live";
    EXPECT_EQ(c.combat.firstHit, 0) << "the hit count is not re-armed";
    EXPECT_EQ(c.combat.hitOwner, owner);
}

// PROJECTILE reads the same table: its ATTR may be missing and its HEAVY is 6.
int ProjectileHitDef(ScriptContext& context) {
    // Fills the character's own definition instead of creating a projectile, so the test can read
    // the result directly and compare it with ExpectFields. Returning 1 makes the run count as
    // successful.
    Character* self = context.GetSelf();
    const ControllerParams params(context);
    ReadHitDefParams(self->combat.hitDef, params, HitDefSettingFor(*self, params));
    return 1;
}

TEST(HitDefTable, ProjectileParametersFillTheSameFields) {
    RegisterStateControllers();
    // The table is indexed by the low byte of the controller's number. The replacement affects the
    // whole process, so the test ends by registering the standard handlers again.
    GetStateControllerTable().handlers[scCTRL_PROJECTILE & 0xFF] = ProjectileHitDef;
    ConvertedStates states({"type = Projectile\nanimtype = heavy\ndamage = 20\nsparkxy = 1, 2, 3",
                            "type = Projectile\nattr = A, SP\nhitflag = P\nguardflag ="},
                           kConstants);
    ASSERT_TRUE(states.Ok());
    Character c;
    FillWithJunk(c.combat.hitDef);
    ASSERT_TRUE(states.Run(c, 0));
    HitDef expected = Baseline();
    // Without ATTR both fields are 0 and the run still succeeds, where a HITDEF would fail.
    expected.stateLetters = expected.attribute = 0;
    // 6 where the same word gives 2 in a HITDEF. The air type follows it, while the fall type
    // stays at its default.
    expected.animType = expected.airAnimType = 6;
    expected.hitDamage = 20;
    expected.attackerPowerOnHit = 13;  // 0.7f x 20 in double is 13.9999997
    // Half of the truncated 13, truncated again.
    expected.attackerPowerOnGuard = 6;
    expected.defenderPowerOnHit = 12;
    expected.defenderPowerOnGuard = 6;
    expected.sparkX = 1;
    expected.sparkY = 2;
    expected.sparkZ = 3;
    ExpectFields(c.combat.hitDef, expected);

    // Runs on the same character without new junk: what the first run left, such as the damage of
    // 20 and the spark offsets, must return to the defaults.
    ASSERT_TRUE(states.Run(c, 1));
    expected = Baseline();
    expected.stateLetters = 4;
    expected.attribute = 0x42;
    // P alone replaces the default MAF bits instead of adding to them. The empty GUARDFLAG gives
    // 0, the same as the baseline.
    expected.hitFlags = 0x20;
    ExpectFields(c.combat.hitDef, expected);
    RegisterStateControllers();
}

// The table and the converter agree: every row's parameter is one that both HITDEF and
// PROJECTILE accept, and every parameter HITDEF accepts fills some row.
TEST(HitDefTable, RowsCoverTheHitDefParametersBothControllersAccept) {
    size_t count = 0;
    const HitDefParamRow* rows = HitDefParamRows(count);
    std::set<int> used;
    for (size_t i = 0; i < count; ++i) {
        // A null rule means that the controller doesn't accept the parameter, so the converter and
        // the table would disagree about it.
        EXPECT_NE(FindParamRule(scCTRL_HITDEF, rows[i].param), nullptr) << RowName(rows[i]);
        EXPECT_NE(FindParamRule(scCTRL_PROJECTILE, rows[i].param), nullptr) << RowName(rows[i]);
        // FieldOf and FillWithJunk use the first accessor that is set and fall back to the byte
        // one, so a row with none would call null and a row with two would leave one field
        // unchecked.
        const int accessors = (rows[i].intField != nullptr) + (rows[i].floatField != nullptr) + (rows[i].byteField != nullptr);
        EXPECT_EQ(accessors, 1) << RowName(rows[i]);
        // A set, because a parameter with several values has one row for each element.
        used.insert(rows[i].param);
    }
    const ControllerRuleRow* hitDef = FindControllerRules(scCTRL_HITDEF);
    ASSERT_NE(hitDef, nullptr);
    // The other direction: a parameter added to the converter's HITDEF rules without a row in the
    // table fails here by name.
    for (size_t i = 0; i < hitDef->ruleCount; ++i) {
        const int param = hitDef->rules[i].param;
        if (param == scPARAM_SPRPRIORITY) continue;  // accepted, but no field of the definition
        EXPECT_TRUE(used.count(param)) << kControllerParamTable[param - kFirstControllerParam].name;
    }
}

}  // namespace
