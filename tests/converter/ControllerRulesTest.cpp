// ControllerRulesTest.cpp -- what each controller's parameter lines write, or that they fail.
#include "converter/ControllerRules.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "tests/converter/StateTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Drives the controller rules through tables of single parameter lines and compares the emitted
// words with hand-written ones. Each row goes through ExpectCases to ParamCode, which yields
// either the words or nothing for a rejected line. Tests that depend on several lines, such as
// string numbering, compile a small state text instead and look at the decoded records. In the
// expected words 191 pushes 0, 192 pushes 1, 31 is followed by a 16-bit value, and 32 or 33 by the
// low and then the high half of an integer or a float.
struct RuleCase {
    const char* controller;
    const char* line;
    // An empty word list differs from nothing: the line is accepted but emits no code, as with an
    // empty guardflag under Projectile.
    std::optional<Words> code;  // nothing: the line fails
};

// Converts to an empty optional inside a row, so failing rows can stand in the same table as rows
// with words.
const std::nullopt_t kFails = std::nullopt;

// The check is non-fatal, so one wrong row does not hide the rows after it.
void ExpectCases(const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases) {
        // Every row fails at the same source line, so the message has to carry the controller and
        // the parameter line.
        SCOPED_TRACE(std::string(c.controller) + ": " + c.line);
        // Compares optionals: a line that fails where words were expected is a mismatch, and so is
        // one that emits words where failure was expected.
        EXPECT_EQ(ParamCode(c.controller, c.line), c.code);
    }
}

}  // namespace

TEST(ControllerRules, EveryControllerHasItsRow) {
    // Walks the controller numbers, which run without gaps from kFirstController.
    for (int number = kFirstController; number < kFirstController + kControllerCount; ++number) {
        const ControllerRuleRow* row = FindControllerRules(number);
        // Has to be fatal, because the next check reads through the pointer.
        ASSERT_NE(row, nullptr) << number;
        // The name table counts from zero while controller numbers start at kFirstController,
        // hence the subtraction. The texts are compared, not the pointers.
        EXPECT_STREQ(row->keyword, kControllerTable[number - kFirstController].name);
    }
    // A number without a row gives a null pointer rather than a neighbouring row.
    EXPECT_EQ(FindControllerRules(511), nullptr);
    EXPECT_EQ(FindControllerRules(610), nullptr);
    // A known controller with a parameter its row lacks is also null; the line "elem = 1" under
    // ChangeState fails below for the same pair.
    EXPECT_EQ(FindParamRule(scCTRL_CHANGESTATE, scPARAM_ELEM), nullptr);
}

// Each parameter has its own lower and upper count of expressions. Values left out at the end are
// not filled in as a rule: Explod "pos = 1" gives just 192. The shadow parameter takes one or
// three values but not two, so a plain range would not describe it.
TEST(ControllerRules, ExpressionCounts) {
    // A trailing comma is judged per controller: "pos = 1," fails under Explod but passes under
    // BindToParent and SuperPause. Width shows a further difference, since "edge = 5" is followed
    // by an extra 191 that "value = 5" and "player = 5, 6" do not get.
    ExpectCases({
        {"ChangeState", "value = 200", Words{31, 200}},
        {"ChangeState", "value = 1 2", kFails},
        {"ChangeState", "value =", kFails},
        {"AngleDraw", "scale = 1, 2", Words{192, 31, 2}},
        {"AngleDraw", "scale = 1", kFails},
        {"AngleDraw", "scale = 1, 2, 3", kFails},
        {"PalFX", "sinadd = 1, 2, 3, 4", Words{192, 31, 2, 31, 3, 31, 4}},
        {"PalFX", "add = 1, 2", kFails},
        {"Explod", "pos = 1", Words{192}},
        {"Explod", "pos = 1, 2, 3", Words{192, 31, 2, 31, 3}},
        {"Explod", "pos = 1,", kFails},
        {"Explod", "pos = 1, 2, 3, 4", kFails},
        {"ForceFeedback", "ampl = 1, 2, 3, 4", Words{192, 31, 2, 31, 3, 31, 4}},
        {"ForceFeedback", "ampl = 1, 2, 3, 4, 5", kFails},
        {"VarRandom", "range = 1, 2", Words{192, 31, 2}},
        {"VarRandom", "range = 1, 2, 3", kFails},
        {"BindToParent", "pos = 1,", Words{192}},
        {"BindToParent", "pos = 1, 2, 3", Words{192, 31, 2, 31, 3}},
        {"SuperPause", "pos = 1,", Words{192}},
        {"Explod", "shadow = 1", Words{192}},
        {"Explod", "shadow = 1, 2", kFails},
        {"Explod", "shadow = 1, 2, 3", Words{192, 31, 2, 31, 3}},
        {"AppendToClipboard", "params = 1, 2, 3, 4, 5", Words{192, 31, 2, 31, 3, 31, 4, 31, 5}},
        {"AppendToClipboard", "params = 1,", kFails},
        {"Width", "value = 5", Words{31, 5}},
        {"Width", "value = 5,", Words{31, 5}},
        {"Width", "edge = 5", Words{31, 5, 191}},
        {"Width", "edge = 5,", Words{31, 5, 191}},
        {"Width", "player = 5, 6", Words{31, 5, 31, 6}},
    });
}

// Whether a parameter is accepted depends on the controller as well as on its name. "supermovetime
// = 1" fails under ChangeState yet gives 192 under Explod, and RemapKey takes persistent and
// ignorehitpause but not value.
TEST(ControllerRules, ParametersOutsideTheRow) {
    ExpectCases({
        {"ChangeState", "elem = 1", kFails},
        {"ChangeAnim", "elem = 1", Words{192}},
        {"ClearClipboard", "value = 1", kFails},
        {"ChangeState", "supermovetime = 1", kFails},
        {"Explod", "supermovetime = 1", Words{192}},
        {"Helper", "pausemovetime = 1", Words{192}},
        {"RemapKey", "persistent = 0", Words{191}},
        {"RemapKey", "ignorehitpause = 1", Words{192}},
        {"RemapKey", "value = 1", kFails},
        {"DrawBox", "pos = 1, 2", kFails},
        {"Projectile", "sprpriority = 1", kFails},
        {"Projectile", "projhitanim = 5", Words{31, 5}},
        {"Projectile", "projhits = 2", Words{31, 2}},
        // The hit definition reads these, so the converter writes them.
        {"HitDef", "guard.slidetime = 5", Words{31, 5}},
        {"Projectile", "guard.slidetime = 5", Words{31, 5}},
        {"Projectile", "sparkscale = 1, 2", Words{192, 31, 2}},
    });
}

// The index is emitted before the value, so "var(3) = 5" becomes 31, 3 and then 31, 5. For
// "fvar(2) = 1.5" the value is the float 0x3FC00000, split into 0x0000 and 0x3FC0. A bare "var"
// without an index fails, whereas "fv" is a parameter without an index and emits only its value.
TEST(ControllerRules, IndexedVariables) {
    ExpectCases({
        {"VarSet", "var(3) = 5", Words{31, 3, 31, 5}},
        {"VarAdd", "fvar(2) = 1.5", Words{31, 2, 33, 0x0000, 0x3FC0}},
        {"ParentVarSet", "sysvar(0) = 1", Words{191, 192}},
        {"RootVarAdd", "sysfvar(1) = 2", Words{192, 31, 2}},
        {"VarSet", "fv = 1", Words{192}},
        {"VarSet", "var = 5", kFails},
        {"VarSet", "var(3 = 5", kFails},
        {"ChangeState", "var(1) = 2", kFails},
    });
}

// Named words turn into numbers, and both number and encoding depend on the controller. The word
// "heavy" is 2 for HitDef but 6 for Projectile. The word "p2" is 1 for both Explod and Helper, but
// Explod writes the long form 31, 1 and Helper the short form 192, so merging the two paths would
// change the output.
TEST(ControllerRules, Words) {
    // Unknown words mostly fail, but AssertSpecial writes 0 for an unknown or empty flag. Its
    // larger flags need the 32-bit form: 32, 0, 8 is 0x80000. Team and state letters are stored as
    // character codes, such as 69 for E and 65 for A. The third part of BindToTarget pos must be a
    // word, so a number there fails.
    ExpectCases({
        {"Explod", "postype = p2", Words{31, 1}},
        {"Helper", "postype = p2", Words{192}},
        {"Projectile", "postype = back", Words{31, 3}},
        {"Explod", "postype = middle", kFails},
        {"Explod", "trans = default", Words{31, 0}},
        {"Trans", "trans = default", Words{191}},
        {"Trans", "trans = addalpha", Words{31, 3}},
        {"AfterImage", "trans = default", kFails},
        {"AfterImage", "trans = add", Words{31, 2}},
        {"Projectile", "afterimage.trans = add1", Words{31, 4}},
        {"Projectile", "afterimage.trans = default", kFails},
        {"ForceFeedback", "waveform = sine", Words{31, 0}},
        {"HitDef", "affectteam = E", Words{31, 69}},
        {"HitDef", "affectteam = F", Words{31, 70}},
        {"HitDef", "affectteam = X", kFails},
        {"HitDef", "ground.type = trip", Words{31, 3}},
        {"HitDef", "animtype = heavy", Words{31, 2}},
        {"Projectile", "animtype = heavy", Words{31, 6}},
        {"HitDef", "fall.animtype = med", Words{192}},
        {"HitDef", "animtype = 1", kFails},
        {"HitDef", "priority = 4, miss", Words{31, 4, 31, 2}},
        {"HitDef", "priority = 4", Words{31, 4}},
        {"HitDef", "priority = 4, bogus", kFails},
        {"Helper", "helpertype = normal", Words{191}},
        {"Helper", "helpertype = player", Words{192}},
        {"Helper", "helpertype =", Words{191}},
        {"AssertSpecial", "flag = intro", Words{31, 2}},
        {"AssertSpecial", "flag2 = unguardable", Words{32, 0, 8}},
        // The engine reads these three bits, so the converter writes them.
        {"AssertSpecial", "flag = noko", Words{32, 0, 0x10}},
        {"AssertSpecial", "flag3 = nodisplaycounter", Words{32, 0, 0x40}},
        {"AssertSpecial", "value = bogus", Words{191}},
        {"AssertSpecial", "flag =", Words{191}},
        {"StateTypeSet", "statetype = A", Words{31, 65}},
        {"StateTypeSet", "value = L", Words{31, 76}},
        {"StateTypeSet", "movetype = H", Words{31, 72}},
        {"StateTypeSet", "physics = N", Words{31, 78}},
        {"StateTypeSet", "physics = L", kFails},
        {"StateTypeSet", "statetype =", kFails},
        {"BindToTarget", "pos = 1, 2, head", Words{192, 31, 2, 31, 2}},
        {"BindToTarget", "pos = 1, 2, feet", Words{192, 31, 2, 31, 0}},
        {"BindToTarget", "pos = 1, 2, mid", Words{192, 31, 2, 31, 1}},
        {"BindToTarget", "pos = 1, 2,", Words{192, 31, 2}},
        {"BindToTarget", "pos = 1, 2, 3", kFails},
        {"BindToTarget", "pos = 1", kFails},
    });
}

// The letter gets a trace line of its own in front of the ordinary integer push.
TEST(ControllerRules, StateTypeSetTracesTheLetter) {
    const CompiledStateText c = CompileStateText("[Statedef 0]\n[State 0]\ntype = StateTypeSet\nstatetype = A\n");
    // Both lines sit in one search string, so they must follow each other directly and in this
    // order.
    EXPECT_NE(c.output.find("scFUNC_PUSH_STATE(A)\nscFUNC_PUSH_INT16(65)\n"), std::string::npos) << c.output;
}

// In an attribute, S, C and A are the bits 1, 2 and 4, so SCA is 7. Each pair after it is one
// word: the first letter picks the low hex digit (N 1, S 2, H 4, A 8) and the second the high one
// (A 1, T 2, P 4). NA is thus 0x11 and SP 0x42.
TEST(ControllerRules, HitSetsAndFlags) {
    // Empty and odd input differs by controller. HitDef rejects the pair AA that HitOverride
    // accepts, NotHitBy takes an empty state part that HitBy refuses, and an empty hitflag gives
    // 15 for HitDef but 0 for Projectile. Text after a full pair is ignored, so NAX equals NA,
    // while SX in the state part fails.
    ExpectCases({
        {"HitDef", "attr = SCA, NA, SP", Words{31, 7, 31, 0x11, 31, 0x42}},
        {"HitDef", "attr = S, AA", kFails},
        {"HitDef", "attr = S, HT", Words{192, 31, 0x24}},
        {"HitDef", "attr = S, NAX", Words{192, 31, 0x11}},
        {"HitDef", "attr = S, N", kFails},
        {"HitDef", "attr = S, NX", kFails},
        {"HitDef", "attr = SX", kFails},
        {"HitDef", "attr = S,", kFails},
        {"HitDef", "attr = , NA", kFails},
        {"HitDef", "attr =", Words{191}},
        {"Projectile", "attr = A, AP", Words{31, 4, 31, 0x48}},
        {"HitOverride", "attr = S, AA", Words{192, 31, 0x18}},
        {"NotHitBy", "value = , NA", Words{191, 31, 0x11}},
        {"NotHitBy", "value2 = SCA", Words{31, 7}},
        {"HitBy", "value = , NA", kFails},
        {"HitBy", "value = C, AT, SP", Words{31, 2, 31, 0x28, 31, 0x42}},
        {"ReversalDef", "reversal.attr = , SA", Words{191, 31, 0x12}},
        {"HitDef", "hitflag = MAF+", Words{31, 0x8F}},
        {"HitDef", "hitflag = HP-", Words{31, 0x62}},
        {"HitDef", "hitflag = D", Words{31, 0x10}},
        {"HitDef", "hitflag =", Words{31, 15}},
        {"HitDef", "hitflag = MX", kFails},
        {"HitDef", "guardflag =", Words{191}},
        {"HitDef", "guardflag = MA", Words{31, 7}},
        {"HitDef", "guardflag = P", kFails},
        {"HitDef", "guardflag = M+", kFails},
        {"Projectile", "hitflag =", Words{191}},
        {"Projectile", "guardflag =", Words{}},
    });
}

// A source flag is written right after the first number, before any second one: "F5, 2" under
// PlaySnd gives 5, 1, 2.
TEST(ControllerRules, SourcePrefixes) {
    // The flag of an unprefixed number is not the same everywhere. PlaySnd and Explod write 0 for
    // it and 1 for F, while HitDef and SuperPause write 1 for it and 0 for S. HitDef sounds and
    // sparks reject F, and Explod anim rejects S.
    ExpectCases({
        {"PlaySnd", "value = F5, 2", Words{31, 5, 192, 31, 2}},
        {"PlaySnd", "value = S5, 2", Words{31, 5, 191, 31, 2}},
        {"PlaySnd", "value = 5, 2", Words{31, 5, 191, 31, 2}},
        {"PlaySnd", "value = 5", kFails},
        {"PlaySnd", "value = 5,", kFails},
        {"HitDef", "hitsound = S1, 2", Words{192, 191, 31, 2}},
        {"HitDef", "hitsound = 1, 2", Words{192, 192, 31, 2}},
        {"HitDef", "guardsound = F1, 2", kFails},
        {"ReversalDef", "hitsound = S3, 4", Words{31, 3, 191, 31, 4}},
        {"HitDef", "sparkno = S2", Words{31, 2, 191}},
        {"HitDef", "guard.sparkno = 2", Words{31, 2, 192}},
        {"HitDef", "sparkno = F2", kFails},
        {"ReversalDef", "sparkno = S5", Words{31, 5, 191}},
        {"Explod", "anim = F100", Words{31, 100, 192}},
        {"Explod", "anim = 100", Words{31, 100, 191}},
        {"Explod", "anim = S100", kFails},
        {"SuperPause", "anim = S5", Words{31, 5, 191}},
        {"SuperPause", "anim = 5", Words{31, 5, 192}},
        {"SuperPause", "sound = S10, 2", Words{31, 10, 191, 31, 2}},
        {"SuperPause", "sound = 10", Words{31, 10, 192}},
        {"SuperPause", "sound = 10,", Words{31, 10, 192}},
    });
}

// String parameters emit an index into the shared string table, numbered in order of first use.
TEST(ControllerRules, StringIndexes) {
    const CompiledStateText c = CompileStateText(
        "[Statedef 0]\n[State 0]\ntype = Helper\nname = \"Shadow\"\n"
        "[State 0]\ntype = SetCommand\nvalue = \"x\"\n[State 0]\ntype = SetCommand\nvalue = \"Shadow\"\n"
        "[State 0]\ntype = SetCommand\nvalue = 5\n");
    // The controllers are read from the second record, so the count has to be certain before
    // indexing it.
    ASSERT_EQ(c.records.size(), 2u);
    const auto& controllers = c.records[1].controllers;
    ASSERT_EQ(controllers.size(), 4u);
    // String literals keep their case; each distinct one is listed once.
    ASSERT_EQ(StringCount(), 2u);
    EXPECT_EQ(StringAt(0), "Shadow");
    EXPECT_EQ(StringAt(1), "x");
    // "Shadow" came first and has index 0, which the short form writes as 191; "x" then has index
    // 1, written as 192.
    EXPECT_EQ(controllers[0].blocks, (std::vector<DecodedBlock>{{scPARAM_NAME, {191}}}));
    EXPECT_EQ(controllers[1].blocks, (std::vector<DecodedBlock>{{scPARAM_VALUE, {192}}}));
    // The repeated "Shadow" reuses index 0 instead of getting a third entry.
    EXPECT_EQ(controllers[2].blocks, (std::vector<DecodedBlock>{{scPARAM_VALUE, {191}}}));
    // A number is no string here, so the line leaves no block, yet the controller itself stays in
    // the record.
    EXPECT_TRUE(controllers[3].blocks.empty());
}

// "value = 1 2" fails under ChangeState, but under Null such text and even an unknown key are
// passed over.
TEST(ControllerRules, NullCompilesButWritesNothing) {
    const CompiledStateText c = CompileStateText(
        "[Statedef 0]\n[State 0]\ntype = Null\ntrigger1 = 1\nvalue = 1 2 ) anything\nfoo = 1\n");
    ASSERT_EQ(c.records.size(), 2u);
    // The controller is still recorded, with no parameter blocks.
    EXPECT_EQ(c.records[1].controllers, (std::vector<DecodedController>{{scCTRL_NULL, {}}}));
    // The ignored lines must not be reported as skipped either.
    EXPECT_EQ(c.output.find("SkipLine"), std::string::npos) << c.output;
}
