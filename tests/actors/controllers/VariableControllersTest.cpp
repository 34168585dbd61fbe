// The variable controllers, each row a state line compiled by the converter and the
// variables it must leave on a fresh character (every other variable stays none).
#include "compat/ShiftJis.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/script/NamedVarMap.h"
#include "tests/actors/controllers/ConvertedStates.h"
#include "tests/script/ScriptTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The first four kinds are arrays indexed by number and the last four are maps keyed by name. The
// switches below send the last kind of each half through `default`, so a caller must pass a slot
// from the right half.
enum class Slot { kSysVar, kSysFVar, kVar, kFVar, kNamedSysVar, kNamedSysFVar, kNamedVar, kNamedFVar };

// Variables `first` to `last` of one array, or the named variable `name`, hold `value`.
struct VarIs {
    Slot slot;
    int first;
    int last;
    // Null marks a numbered entry, which uses `first` and `last`; otherwise the name decides and
    // both numbers are ignored.
    const char* name;
    Expect value;
};
// A single variable is a range whose two ends are equal, so ExpectOnly needs no separate case for
// it.
VarIs At(Slot s, int n, Expect v) { return {s, n, n, nullptr, std::move(v)}; }
VarIs Range(Slot s, int first, int last, Expect v) { return {s, first, last, nullptr, std::move(v)}; }
VarIs Named(Slot s, const char* name, Expect v) { return {s, 0, 0, name, std::move(v)}; }

::Value* Array(Character& c, Slot s) {
    switch (s) {
    case Slot::kSysVar: return c.sysVars;
    case Slot::kSysFVar: return c.sysFVars;
    case Slot::kVar: return c.vars;
    // Reached for kFVar, since ExpectOnly passes just the four numbered kinds.
    default: return c.fvars;
    }
}

::Value ReadNamed(Character& c, Slot s, const char* name) {
    ::Value out;
    switch (s) {
    case Slot::kNamedSysVar: c.GetNamedSysVar(name, out); break;
    case Slot::kNamedSysFVar: c.GetNamedSysFVar(name, out); break;
    case Slot::kNamedVar: c.GetNamedVar(name, out); break;
    default: c.GetNamedFVar(name, out); break;
    }
    return out;
}

// A named system variable may sit in the character's own map or in the global one, so both sizes
// are added. Names left over in the global maps would be counted too, which is why they are
// emptied before each row.
size_t NamedCount(Character& c, Slot s) {
    switch (s) {
    case Slot::kNamedSysVar: return c.namedSysVars.Size() + GlobalIntVars().Size();
    case Slot::kNamedSysFVar: return c.namedSysFVars.Size() + GlobalFloatVars().Size();
    case Slot::kNamedVar: return c.namedVars.Size();
    default: return c.namedFVars.Size();
    }
}

// `c` holds exactly `changes`: every numbered variable not listed is none, and the
// named maps hold the listed names only.
void ExpectOnly(Character& c, const std::vector<VarIs>& changes, const std::string& what) {
    for (Slot s : {Slot::kSysVar, Slot::kSysFVar, Slot::kVar, Slot::kFVar}) {
        const ::Value* now = Array(c, s);
        for (int n = 0; n < kCharacterVarCount; ++n) {
            const VarIs* listed = nullptr;
            // The bounds are inclusive, and if two entries cover the same number the later one
            // wins.
            for (const VarIs& v : changes)
                if (!v.name && v.slot == s && n >= v.first && n <= v.last) listed = &v;
            // The unbraced else belongs to `listed`, because gtest's macros are built to be used
            // inside an if without braces.
            if (listed) EXPECT_TRUE(Matches(now[n], listed->value)) << what << ": slot " << int(s) << " " << n;
            else EXPECT_TRUE(now[n].IsNone()) << what << ": slot " << int(s) << " " << n << " changed";
        }
    }
    for (Slot s : {Slot::kNamedSysVar, Slot::kNamedSysFVar, Slot::kNamedVar, Slot::kNamedFVar}) {
        // Reading each listed name finds missing or wrong values, and comparing the counts finds
        // extra ones, so the maps never have to be walked. The set keeps a name listed twice from
        // being counted twice.
        std::set<std::string> names;
        for (const VarIs& v : changes) {
            if (!v.name || v.slot != s) continue;
            names.insert(v.name);
            EXPECT_TRUE(Matches(ReadNamed(c, s, v.name), v.value)) << what << ": " << v.name;
        }
        EXPECT_EQ(NamedCount(c, s), names.size()) << what << ": named slot " << int(s);
    }
}

// One row: the controller lines, what is set before they run, the result, the change.
struct VarRow {
    std::string lines;
    // Null when the row starts from a fresh character.
    void (*setUp)(Character&);
    // False means the controller failed. Such a row may still list changes, because the steps
    // before the failing one are kept.
    bool result;
    std::vector<VarIs> changes;
};

// Registers the handlers and clears what lives outside a character, the global named variables and
// the random generator, so that tests do not depend on their order.
class VariableControllers : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetGlobalNamedVars();
        ResetGameRandom();
    }
    void TearDown() override { ResetGlobalNamedVars(); }

    // Compiles all rows at once, then runs state i on a new character for row i and compares every
    // variable. The ASSERT leaves only this function, so the calling test goes on after a failed
    // compile.
    void RunTable(const std::vector<VarRow>& rows) {
        std::vector<std::string> lines;
        for (const VarRow& r : rows) lines.push_back(r.lines);
        ConvertedStates states(lines);
        ASSERT_TRUE(states.Ok());
        for (size_t i = 0; i < rows.size(); ++i) {
            // This comes before `setUp`, which may itself write a global variable such as "#g";
            // the other way round would erase it.
            ResetGlobalNamedVars();
            Character c;
            if (rows[i].setUp) rows[i].setUp(c);
            EXPECT_EQ(states.Run(c, static_cast<int>(i)), rows[i].result) << rows[i].lines;
            ExpectOnly(c, rows[i].changes, rows[i].lines);
        }
    }
};

using S = Slot;

TEST_F(VariableControllers, VarSetStoresWhatEachLineSays) {
    // VALUE is cut towards zero for an integer variable: 2.9 gives 2 and -2.9 gives -2. With both
    // V and FV the kind comes from V and the number from FV, so v = 2 with fv = 7 writes var 7.
    // With neither, fvar 0 is written. Without VALUE nothing is stored, yet the row succeeds. Text
    // given through var(n) or fvar(n) is stored as text, not converted, and 1 / 0 is stored as
    // zero.
    RunTable({
        {"type = VarSet\nv = 3\nvalue = 2.9", nullptr, true, {At(S::kVar, 3, IsInt(2))}},
        {"type = VarSet\nv = 3\nvalue = -2.9", nullptr, true, {At(S::kVar, 3, IsInt(-2))}},
        {"type = VarSet\nfv = 3\nvalue = 2", nullptr, true, {At(S::kFVar, 3, IsFloat(2.0))}},
        {"type = VarSet\nvalue = 5", nullptr, true, {At(S::kFVar, 0, IsFloat(5.0))}},
        {"type = VarSet\nv = 2\nfv = 7\nvalue = 4", nullptr, true, {At(S::kVar, 7, IsInt(4))}},
        {"type = VarSet\nv = 127\nvalue = 1", nullptr, true, {At(S::kVar, 127, IsInt(1))}},
        {"type = VarSet\nv = 128\nvalue = 1", nullptr, false, {}},
        {"type = VarSet\nfv = -1\nvalue = 1", nullptr, false, {}},
        {"type = VarSet\nv = 1\nfv = 128\nvalue = 1", nullptr, false, {}},
        {"type = VarSet\nv = \"12abc\"\nvalue = 1", nullptr, true, {At(S::kVar, 12, IsInt(1))}},
        {"type = VarSet\nv = 1\nvalue = 1 / 0", nullptr, true, {At(S::kVar, 1, IsInt(0))}},
        {"type = VarSet\nv = 1", nullptr, true, {}},
        {"type = VarSet\nvar(5) = 1.5", nullptr, true, {At(S::kVar, 5, IsInt(1))}},
        {"type = VarSet\nfvar(5) = 1.5", nullptr, true, {At(S::kFVar, 5, IsFloat(1.5))}},
        {"type = VarSet\nfvar(5) = 2", nullptr, true, {At(S::kFVar, 5, IsFloat(2.0))}},
        {"type = VarSet\nsysvar(2) = 7.9", nullptr, true, {At(S::kSysVar, 2, IsInt(7))}},
        {"type = VarSet\nsysfvar(2) = 7", nullptr, true, {At(S::kSysFVar, 2, IsFloat(7.0))}},
        {"type = VarSet\nvar(1) = \"text\"", nullptr, true, {At(S::kVar, 1, IsText("text"))}},
        {"type = VarSet\nfvar(1) = \"1.5\"", nullptr, true, {At(S::kFVar, 1, IsText("1.5"))}},
        {"type = VarSet\nvar(1) = 1 / 0", nullptr, true, {At(S::kVar, 1, IsInt(0))}},
        {"type = VarSet\nfvar(1) = 1 / 0", nullptr, true, {At(S::kFVar, 1, IsFloat(0.0))}},
        {"type = VarSet\nvar(\"combo\") = 3.5", nullptr, true, {Named(S::kNamedVar, "combo", IsInt(3))}},
        {"type = VarSet\nfvar(\"combo\") = 3", nullptr, true, {Named(S::kNamedFVar, "combo", IsFloat(3.0))}},
        {"type = VarSet\nsysvar(\"own\") = 4", nullptr, true, {Named(S::kNamedSysVar, "own", IsInt(4))}},
        {"type = VarSet\nsysvar(\"#shared\") = 4", nullptr, true, {Named(S::kNamedSysVar, "#shared", IsInt(4))}},
        {"type = VarSet\nsysfvar(\"$f\") = 2", nullptr, true, {Named(S::kNamedSysFVar, "$f", IsFloat(2.0))}},
        {"type = VarSet\nvar(128) = 1", nullptr, false, {}},
        {"type = VarSet\nsysfvar(-1) = 1", nullptr, false, {}},
        // Steps already applied keep their effect; lines go SYSVAR, SYSFVAR, VAR, FVAR.
        {"type = VarSet\nv = 1\nvalue = 9\nvar(200) = 1", nullptr, false, {At(S::kVar, 1, IsInt(9))}},
        {"type = VarSet\nfvar(300) = 1\nsysvar(1) = 5\nvar(2) = 2", nullptr, false,
         {At(S::kSysVar, 1, IsInt(5)), At(S::kVar, 2, IsInt(2))}},
        {"type = VarSet\nvar(999) = 1\nsysfvar(1) = 5", nullptr, false, {At(S::kSysFVar, 1, IsFloat(5.0))}},
        {"type = VarSet\nv = 4\nvalue = 1\nsysvar(4) = 2\nsysfvar(4) = 3\nvar(5) = 4\nfvar(6) = 5", nullptr, true,
         {At(S::kVar, 4, IsInt(1)), At(S::kSysVar, 4, IsInt(2)), At(S::kSysFVar, 4, IsFloat(3.0)),
          At(S::kVar, 5, IsInt(4)), At(S::kFVar, 6, IsFloat(5.0))}},
    });
}

// One known value for each kind of variable, so that an addition can be told from a plain store.
// Var 5 and fvar 0 stay unset, to show that adding to nothing starts from 0.
void SetUpNumbers(Character& c) {
    c.vars[3] = Value::MakeInt(10);
    // The largest int, so that adding 1 shows what happens on overflow.
    c.vars[4] = Value::MakeInt(INT_MAX);
    // Text that reads as a number: adding 1 must leave the integer 13.
    c.vars[6] = Value::MakeString("12");
    c.fvars[3] = Value::MakeFloat(1.5f);
    c.sysVars[1] = Value::MakeInt(-3);
    c.sysFVars[1] = Value::MakeFloat(0.25f);
    c.SetNamedVar("known", Value::MakeInt(40));
    c.SetNamedSysVar("#g", Value::MakeInt(5));
}

TEST_F(VariableControllers, VarAddAddsTheNumberReadings) {
    // What SetUpNumbers left, unless a row changes it.
    const std::vector<VarIs> kept = {
        At(S::kVar, 3, IsInt(10)), At(S::kVar, 4, IsInt(INT_MAX)), At(S::kVar, 6, IsText("12")),
        At(S::kFVar, 3, IsFloat(1.5)), At(S::kSysVar, 1, IsInt(-3)), At(S::kSysFVar, 1, IsFloat(0.25)),
        Named(S::kNamedVar, "known", IsInt(40)), Named(S::kNamedSysVar, "#g", IsInt(5))};
    // Tells whether two entries mean the same variable. Comparing only `first` is enough because
    // the kept entries and the changes in this table each cover a single number.
    auto same = [](const VarIs& a, const VarIs& b) {
        if (a.slot != b.slot) return false;
        // Names are compared by content, since equal literals need not share an address. A named
        // and a numbered entry never match.
        if (a.name || b.name) return a.name && b.name && std::string(a.name) == b.name;
        return a.first == b.first;
    };
    // Completes a row's changes with the kept values they do not replace. ExpectOnly demands none
    // for whatever is not listed, so even a row that changes nothing needs with({}) to list what
    // SetUpNumbers left.
    auto with = [&](std::vector<VarIs> changes) {
        for (const VarIs& k : kept) {
            bool replaced = false;
            for (const VarIs& c : changes) replaced |= same(c, k);
            if (!replaced) changes.push_back(k);
        }
        return changes;
    };
    // Integer results drop the fraction: 10 + 2.9 leaves 12 and 10 + 1.5 leaves 11. INT_MAX + 1
    // wraps to INT_MIN. Text on the right is read as a number, so "7" added to the unset var 5
    // gives 7. A number of 128 fails and leaves all values as they were.
    RunTable({
        {"type = VarAdd\nv = 3\nvalue = 2.9", SetUpNumbers, true, with({At(S::kVar, 3, IsInt(12))})},
        {"type = VarAdd\nfv = 3\nvalue = 1", SetUpNumbers, true, with({At(S::kFVar, 3, IsFloat(2.5))})},
        {"type = VarAdd\nvalue = 5", SetUpNumbers, true, with({At(S::kFVar, 0, IsFloat(5.0))})},
        {"type = VarAdd\nv = 4\nvalue = 1", SetUpNumbers, true, with({At(S::kVar, 4, IsInt(INT_MIN))})},
        {"type = VarAdd\nv = 6\nvalue = 1", SetUpNumbers, true, with({At(S::kVar, 6, IsInt(13))})},
        {"type = VarAdd\nv = 128\nvalue = 1", SetUpNumbers, false, with({})},
        {"type = VarAdd\nvar(3) = 1.5", SetUpNumbers, true, with({At(S::kVar, 3, IsInt(11))})},
        {"type = VarAdd\nvar(5) = \"7\"", SetUpNumbers, true, with({At(S::kVar, 5, IsInt(7))})},
        {"type = VarAdd\nfvar(3) = 1.5", SetUpNumbers, true, with({At(S::kFVar, 3, IsFloat(3.0))})},
        {"type = VarAdd\nsysvar(1) = 4", SetUpNumbers, true, with({At(S::kSysVar, 1, IsInt(1))})},
        {"type = VarAdd\nsysfvar(1) = 1", SetUpNumbers, true, with({At(S::kSysFVar, 1, IsFloat(1.25))})},
        {"type = VarAdd\nvar(\"known\") = 2", SetUpNumbers, true, with({Named(S::kNamedVar, "known", IsInt(42))})},
        {"type = VarAdd\nvar(\"new\") = 2", SetUpNumbers, true, with({Named(S::kNamedVar, "new", IsInt(2))})},
        {"type = VarAdd\nfvar(\"new\") = \"1.5\"", SetUpNumbers, true,
         with({Named(S::kNamedFVar, "new", IsFloat(1.5))})},
        {"type = VarAdd\nsysvar(\"#g\") = 2", SetUpNumbers, true, with({Named(S::kNamedSysVar, "#g", IsInt(7))})},
        {"type = VarAdd\nsysfvar(\"@h\") = 0.5", SetUpNumbers, true,
         with({Named(S::kNamedSysFVar, "@h", IsFloat(0.5))})},
        {"type = VarAdd\nfvar(128) = 1", SetUpNumbers, false, with({})},
    });
}

TEST_F(VariableControllers, VarRangeSetCopiesTheValueOverTheClampedRange) {
    // Output is captured around the whole table, so one stray message from any row fails the check
    // at the end.
    testing::internal::CaptureStdout();
    // Without LAST the range ends at 59 for VALUE and 39 for FVALUE, though the arrays reach 127.
    // The ends are limited to 0..127: 100 to 200 fills 100..127. An empty range succeeds and
    // writes nothing, as with first = 126 and the default last of 59. The value is copied
    // unchanged, so a var can hold the float 2.5 and an fvar the integer 1. When both are given,
    // VALUE wins.
    RunTable({
        {"type = VarRangeSet\nvalue = 0", nullptr, true, {Range(S::kVar, 0, 59, IsInt(0))}},
        {"type = VarRangeSet\nfvalue = 1", nullptr, true, {Range(S::kFVar, 0, 39, IsInt(1))}},
        {"type = VarRangeSet\nvalue = 2.5\nfirst = 3\nlast = 4", nullptr, true, {Range(S::kVar, 3, 4, IsFloat(2.5))}},
        {"type = VarRangeSet\nfvalue = 1.0\nfirst = 100\nlast = 200", nullptr, true,
         {Range(S::kFVar, 100, 127, IsFloat(1.0))}},
        {"type = VarRangeSet\nvalue = 7\nfirst = -5\nlast = 2", nullptr, true, {Range(S::kVar, 0, 2, IsInt(7))}},
        {"type = VarRangeSet\nvalue = 7\nfirst = -2147483647\nlast = 2147483647", nullptr, true,
         {Range(S::kVar, 0, 127, IsInt(7))}},
        {"type = VarRangeSet\nvalue = 7\nfirst = 5\nlast = 2", nullptr, true, {}},
        {"type = VarRangeSet\nvalue = 1\nfvalue = 2", nullptr, true, {Range(S::kVar, 0, 59, IsInt(1))}},
        {"type = VarRangeSet\nvalue = \"s\"\nfirst = 126", nullptr, true, {}},
        {"type = VarRangeSet\nvalue = \"s\"\nlast = 1", nullptr, true, {Range(S::kVar, 0, 1, IsText("s"))}},
    });
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "") << "the message belongs to a missing value only";
}

TEST_F(VariableControllers, VarRangeSetWithoutAValueSaysSoAndChangesNothing) {
    // The text holds a second controller in the same state, which sets var 9 only if the first one
    // lets the run go on.
    ConvertedStates states({"type = VarRangeSet\nfirst = 1\n[State 0, 2]\ntype = VarSet\ntrigger1 = 1\nv = 9\nvalue = 1"});
    ASSERT_TRUE(states.Ok());
    Character c;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(states.Run(c, 0));
    // The literal is UTF-8 in the source while the message is printed in Shift-JIS, so it is
    // converted before the bytes are compared.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), Utf8ToShiftJis("valueまたはfvalueがない\n"));
    EXPECT_EQ(c.vars[1].Type(), ValueType::None);
    EXPECT_TRUE(Matches(c.vars[9], IsInt(1))) << "the result is 1: the next controller runs";
}

TEST_F(VariableControllers, AFailedNumberEndsTheStatesRun) {
    // The same two-controller layout as in the test above, but the first one now fails on number
    // 128.
    ConvertedStates states({"type = VarSet\nv = 128\nvalue = 1\n[State 0, 2]\ntype = VarSet\ntrigger1 = 1\nv = 9\nvalue = 1"});
    ASSERT_TRUE(states.Ok());
    Character c;
    EXPECT_FALSE(states.Run(c, 0));
    EXPECT_EQ(c.vars[9].Type(), ValueType::None) << "the controller after it did not run";
}

// VARRANDOM draws one number per run, with or without V, from low to high inclusive.
TEST_F(VariableControllers, VarRandomDrawsWithinItsBounds) {
    // `low` and `high` are the bounds each line must come down to. Without RANGE they are 0 and
    // 1000; a single number is paired with 0, so -5 gives -5..0; reversed bounds are swapped; and
    // 3.9 is cut to 3.
    const struct {
        const char* lines;
        int low, high;
    } rows[] = {
        {"type = VarRandom\nv = 2", 0, 1000},
        {"type = VarRandom\nv = 2\nrange = -5", -5, 0},
        {"type = VarRandom\nv = 2\nrange = 10, 3", 3, 10},
        {"type = VarRandom\nv = 2\nrange = 4, 4", 4, 4},
        {"type = VarRandom\nv = 2\nrange = 3.9, 5", 3, 5},
        {"type = VarRandom\nv = 2\nrange = -2147483647 - 1, 2147483647", INT_MIN, INT_MAX},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(r.lines);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A fixed seed makes the 400 draws the same on every run, so the counts of distinct values
        // below cannot fail by chance.
        SeedGameRandom(12345);
        std::set<int32_t> seen;
        for (int draw = 0; draw < 400; ++draw) {
            Character c;
            ASSERT_TRUE(states.Run(c, static_cast<int>(i))) << rows[i].lines;
            ASSERT_TRUE(c.vars[2].IsInt()) << rows[i].lines;
            const int32_t v = c.vars[2].IntPayload();
            EXPECT_GE(v, rows[i].low) << rows[i].lines;
            EXPECT_LE(v, rows[i].high) << rows[i].lines;
            seen.insert(v);
        }
        // Widened before subtracting, because the full int range spans 4294967296 values, which
        // does not fit in 32 bits.
        const int64_t span = static_cast<int64_t>(rows[i].high) - rows[i].low + 1;
        // Spans of up to 8 must be covered completely in 400 draws. For 0..1000, repeats are
        // expected and about 330 distinct values are likely, so the limit is set at 300.
        if (span <= 8) EXPECT_EQ(seen.size(), static_cast<size_t>(span)) << "every value is reached: " << rows[i].lines;
        else EXPECT_GT(seen.size(), 300u) << rows[i].lines;
    }

    // The first draw after a seed decides the value: low + r mod (high - low + 1).
    SeedGameRandom(777);
    const int r = GameRandom();
    // Seeding again makes the controller draw the same number that was just read into `r`.
    SeedGameRandom(777);
    Character c;
    // State 2 has the range 10, 3, so low is 3 and the span is 8. If r were 13, the value would be
    // 3 + 13 % 8 = 8.
    ASSERT_TRUE(states.Run(c, 2));
    EXPECT_TRUE(Matches(c.vars[2], IsInt(3 + r % 8)));
}

TEST_F(VariableControllers, VarRandomStoresByNameOrNumberAndAlwaysDraws) {
    // The rows give no V, a number too high, a name, and a negative number. Only the name stores
    // anything, but all four succeed, unlike VARSET with a bad number.
    ConvertedStates states({"type = VarRandom\nrange = 5, 5", "type = VarRandom\nv = 128\nrange = 5, 5",
                            "type = VarRandom\nv = \"roll\"\nrange = 5, 5", "type = VarRandom\nv = -1"});
    ASSERT_TRUE(states.Ok());
    for (int state = 0; state < 4; ++state) {
        SeedGameRandom(99);
        // The first number of the sequence is thrown away and the second kept. After reseeding, a
        // run that draws exactly once leaves the second as the next one; no draw, or two, would
        // leave a different place in the sequence.
        GameRandom();
        const int second = GameRandom();
        SeedGameRandom(99);
        Character c;
        EXPECT_TRUE(states.Run(c, state)) << state;
        EXPECT_EQ(GameRandom(), second) << "one draw per run: state " << state;
        for (int n = 0; n < kCharacterVarCount; ++n) EXPECT_TRUE(c.vars[n].IsNone()) << state << " var " << n;
        if (state == 2) {
            EXPECT_EQ(c.namedVars.Size(), 1u);
            EXPECT_TRUE(Matches(ReadNamed(c, S::kNamedVar, "roll"), IsInt(5)));
        } else {
            EXPECT_EQ(c.namedVars.Size(), 0u) << state;
        }
    }
}

// A root player with a helper, which has a helper of its own, in a running match.
class RelativeVariableControllers : public VariableControllers {
protected:
    // The base set-up comes first because it registers the handlers. The scene is made current
    // before the characters are added to it.
    void SetUp() override {
        VariableControllers::SetUp();
        scene_.MakeCurrent();
        auto root = std::make_unique<Character>();
        // The player is its own root. This is set before any helper is made, so that the chain of
        // helpers leads back to the player.
        root->root = ObjectHandle(root.get());
        root_ = Add(std::move(root));
        helper_ = Add(root_->MakeHelper());
        grandHelper_ = Add(helper_->MakeHelper());
    }
    void TearDown() override {
        // The scene is ended before the base class clears the global variables, the reverse of the
        // set-up order.
        scene_.Finish();
        VariableControllers::TearDown();
    }
    // The raw pointer is read before the move, since `c` is empty afterwards. The scene owns the
    // character, and the pointer is good until the scene deletes it.
    Character* Add(std::unique_ptr<Character> c) {
        Character* raw = c.get();
        scene_.AddObject(std::move(c));
        return raw;
    }

    FightScene scene_;
    Character* root_ = nullptr;
    Character* helper_ = nullptr;
    Character* grandHelper_ = nullptr;
};

TEST_F(RelativeVariableControllers, HelpersReachTheirParentAndRoot) {
    // State 4 repeats VARSET's out-of-range case through the parent, to show that the failure is
    // passed on once a parent is found.
    ConvertedStates states({
        "type = ParentVarSet\nv = 3\nvalue = 5\nsysvar(\"own\") = 1",
        "type = ParentVarAdd\nfv = 3\nvalue = 1.5",
        "type = RootVarSet\nvar(7) = 2",
        "type = RootVarAdd\nvar(7) = 2\nsysvar(\"#g\") = 3",
        "type = ParentVarSet\nv = 128\nvalue = 1",
    });
    ASSERT_TRUE(states.Ok());
    helper_->fvars[3] = Value::MakeFloat(1.0f);
    root_->vars[7] = Value::MakeInt(40);

    // Run by the innermost helper, so that parent and root are different characters and a mix-up
    // of the two would show.
    EXPECT_TRUE(states.Run(*grandHelper_, 0));
    EXPECT_TRUE(Matches(helper_->vars[3], IsInt(5))) << "the parent of the helper's helper is the helper";
    EXPECT_TRUE(Matches(ReadNamed(*helper_, S::kNamedSysVar, "own"), IsInt(1)));
    EXPECT_TRUE(grandHelper_->vars[3].IsNone());
    EXPECT_TRUE(root_->vars[3].IsNone());

    EXPECT_TRUE(states.Run(*grandHelper_, 1));
    EXPECT_TRUE(Matches(helper_->fvars[3], IsFloat(2.5)));

    // State 3 runs before state 2 on purpose: 40 + 2 = 42 shows the addition, and then the set
    // replaces it with 2. In the other order the sum would be 4.
    EXPECT_TRUE(states.Run(*grandHelper_, 3));
    EXPECT_TRUE(Matches(root_->vars[7], IsInt(42))) << "the root of every helper is the player";
    EXPECT_TRUE(Matches(ReadNamed(*root_, S::kNamedSysVar, "#g"), IsInt(3)));
    EXPECT_TRUE(states.Run(*helper_, 2));
    EXPECT_TRUE(Matches(root_->vars[7], IsInt(2)));

    EXPECT_FALSE(states.Run(*helper_, 4)) << "an out-of-range number fails as VARSET does";
    EXPECT_TRUE(root_->vars[1].IsNone());
}

TEST_F(RelativeVariableControllers, NonHelpersAndOrphansChangeNothing) {
    ConvertedStates states({"type = ParentVarSet\nv = 3\nvalue = 5", "type = RootVarAdd\nv = 3\nvalue = 5",
                            "type = ParentVarSet\nv = 128\nvalue = 5"});
    ASSERT_TRUE(states.Ok());
    // State 2 has the bad number 128 and still succeeds here, because a character that is not a
    // helper is passed over before the number is looked at.
    for (int state : {0, 1, 2})
        EXPECT_TRUE(states.Run(*root_, state)) << "a player passes over state " << state;
    EXPECT_TRUE(root_->vars[3].IsNone());

    helper_->Kill();  // dead but still held until the end of the tick
    EXPECT_TRUE(states.Run(*grandHelper_, 0));
    EXPECT_TRUE(states.Run(*grandHelper_, 2)) << "no parent: nothing is read, not even the bad number";
    // Read before the sweep below, because after it `helper_` points to a deleted character and
    // must not be used.
    EXPECT_TRUE(helper_->vars[3].IsNone());
    scene_.DeleteDeadObjects();
    EXPECT_TRUE(states.Run(*grandHelper_, 0)) << "a deleted parent";

    // The root is killed but not swept, so `root_` can still be read afterwards. The dead root
    // must not receive the addition.
    root_->Kill();
    EXPECT_TRUE(states.Run(*grandHelper_, 1));
    EXPECT_TRUE(root_->vars[3].IsNone());
}

TEST_F(RelativeVariableControllers, OutsideAMatchNothingIsReached) {
    ConvertedStates states({"type = RootVarSet\nv = 3\nvalue = 5"});
    ASSERT_TRUE(states.Ok());
    // The scene still owns its characters, so both pointers stay good; only the lookup through the
    // current match stops working. The helper's run succeeds all the same, as it does for a
    // missing parent.
    scene_.StopBeingCurrent();
    EXPECT_TRUE(states.Run(*helper_, 0));
    EXPECT_TRUE(root_->vars[3].IsNone());
}

}  // namespace
