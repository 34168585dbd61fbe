// Named variables: per-character maps and the global '#', '$', '@' maps.
#include "engine/actors/characters/Character.h"
#include "engine/script/NamedVarMap.h"
#include "tests/script/ScriptTestUtil.h"

// The '#', '$' and '@' maps are global, so they outlive the characters of a single test; tests
// that write them run on this fixture.
class NamedVars : public ::testing::Test {
protected:
    // Without it, "#wins" or "$speed" from one test would still be set in the next, and the zero
    // Size() check would depend on test order.
    void TearDown() override { ResetGlobalNamedVars(); }
};

TEST_F(NamedVars, OwnVariablesArePrivateAndReadsCreateNothing) {
    Character a, helper;
    a.SetNamedVar("count", Value::MakeInt(3));
    Value out;
    a.GetNamedVar("count", out);
    EXPECT_TRUE(Matches(out, IsInt(3)));
    // `out` still holds 3, so None here proves that a failed read overwrites it.
    helper.GetNamedVar("count", out);
    EXPECT_TRUE(out.IsNone());
    EXPECT_FALSE(helper.namedVars.Contains("count"));
    a.GetNamedVar("Count", out);  // case matters
    EXPECT_TRUE(out.IsNone());
    // Without a prefix, even the system setter keeps the value on the character.
    a.SetNamedSysVar("mine", Value::MakeInt(1));
    helper.GetNamedSysVar("mine", out);
    EXPECT_TRUE(out.IsNone());
    EXPECT_EQ(GlobalIntVars().Size(), 0u);
}

TEST_F(NamedVars, PrefixedSystemNamesAreShared) {
    Character a, b;
    a.SetNamedSysVar("#wins", Value::MakeInt(2));
    a.SetNamedSysFVar("$speed", Value::MakeFloat(1.5f));
    // Int and float values live apart: "$speed" holds 7 and 1.5 at once.
    a.SetNamedSysVar("$speed", Value::MakeInt(7));
    Value out;
    b.GetNamedSysVar("#wins", out);
    EXPECT_TRUE(Matches(out, IsInt(2)));
    b.GetNamedSysFVar("$speed", out);
    EXPECT_TRUE(Matches(out, IsFloat(1.5)));
    b.GetNamedSysVar("$speed", out);
    EXPECT_TRUE(Matches(out, IsInt(7)));
    b.GetNamedSysVar("@never", out);
    EXPECT_TRUE(Matches(out, IsInt(0)));
    b.GetNamedSysFVar("@never", out);
    EXPECT_TRUE(Matches(out, IsFloat(0.0)));
    EXPECT_FALSE(GlobalIntVars().Contains("@never"));
    // Not-system named variables stay private whatever their first byte.
    a.SetNamedVar("#own", Value::MakeInt(1));
    b.GetNamedVar("#own", out);
    EXPECT_TRUE(out.IsNone());
}
