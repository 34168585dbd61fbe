// TriggerCompilerTest.cpp -- trigger keyword forms, redirections and their traces.
#include "converter/KeywordMaps.h"
#include "converter/ScriptOpcodes.h"
#include "converter/StringTable.h"
#include "converter/TriggerCompiler.h"
#include "converter/TriggerKeywords.h"
#include "tests/converter/ExpressionTestLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Adds nothing to the base fixture; it gives these tests their own suite name.
class TriggerCompilerTest : public KeywordMapsTest {};

}  // namespace

TEST_F(TriggerCompilerTest, CommonForms) {
    // Code is postfix: "log(2, 8)" pushes 2 and 8, then writes opcode 94. The numbers 0 and 1 have
    // one-word pushes, 191 and 192, while other small ones take 31 and the value. Keywords with a
    // free number of arguments write the count after the opcode, so max ends in 223, 3. String
    // comparisons write the string's index there instead. A value too wide for 16 bits uses 32 and
    // two words, low word first, as for assertspecial(noko); floats use 33 in the same order.
    const WordCase cases[] = {
        {"playingmusic", {206}},
        {"statetime", {176}},
        {"playingsnd(3)", {31, 3, 207}},
        {"ishelper", {89}},
        {"ishelper(3)", {31, 3, 90}},
        {"numtarget(1)", {192, 118}},
        {"log(2, 8)", {31, 2, 31, 8, 94}},
        {"ifelse(1, 2, 3)", {192, 31, 2, 31, 3, 87}},
        {"max(1, 2, 3)", {192, 31, 2, 31, 3, 223, 3}},
        {"randompick(5)", {31, 5, 227, 1}},
        {"pos y", {141}},
        {"vel z", {235}},
        {"screenpos x", {162}},
        {"camera z", {230}},
        {"name = \"abc\"", {107, 0}},
        {"command != \"x\"", {65, 0}},
        {"teammode != simul", {31, 1, 173}},
        {"teammode = single", {31, 0, 172}},
        {"movetype != h", {31, 72, 105}},
        {"p2statetype = l", {31, 76, 131}},
        {"physics = n", {31, 78, 186}},
        {"const(size.xscale)", {31, 32, 66}},
        {"const(data.airjuggle)", {191, 66}},
        {"gethitvar(hitcount)", {31, 7, 77}},
        {"gethitvar(fall.damage)", {31, 24, 77}},
        {"assertspecial(intro)", {31, 2, 188}},
        {"assertspecial(noko)", {32, 0x0000, 0x0010, 188}},
        {"e", {33, 0xF854, 0x402D}},
        {"pi", {33, 0x0FDB, 0x4049}},
    };
    ExpectCompiles(cases);
    // These cover missing or surplus arguments, names or letters the keyword does not take, and
    // comparisons it does not allow. "movetype = u" fails here although a [Statedef] accepts U for
    // MOVETYPE.
    const char* const failing[] = {
        "pos w",         "screenpos z",       "pos",            "pos \"x\"",    "movetype = u",
        "movetype = ah", "teammode = double", "name = abc",     "name > \"a\"", "const(size.foo)",
        "const size",    "gethitvar(life)",   "assertspecial(nothing)",          "sndexist(1)",
        "ailevel",       "max()",             "ifelse(1, 2)",   "atan2(1, 2, 3)", "abs",
        "abs(1",         "ishelper(1, 2)",    "time(1)",
    };
    ExpectFails(failing);
}

TEST_F(TriggerCompilerTest, SpecialForms) {
    // The comparison opcode comes after the keyword's own, and a part after the comma without an
    // operator is compared with "=" (53). A projectile keyword without an id pushes 1 and negates
    // it (8), so its id is -1. HITDEFATTR adds S = 1, C = 2 and A = 4 for the first part, so "sc"
    // is 3. An attribute has N, S, H, A as 1, 2, 4, 8 in the low digit and A, T, P as 1, 2, 4 in
    // the high one, so "sp" is 0x42. The last word is the number of attributes.
    const WordCase cases[] = {
        {"animelem = 3", {31, 3, 50, 53}},
        {"animelem <= 3", {31, 3, 50, 61}},
        {"animelem = 3, >= 2", {31, 3, 31, 2, 51, 60}},
        {"animelem = 3, -2", {31, 3, 31, 2, 8, 51, 53}},
        {"animelem = 3, 2", {31, 3, 31, 2, 51, 53}},
        {"animelem = (1 + 2)", {192, 31, 2, 0, 50, 53}},
        {"animelem(2) = 3", {31, 2, 31, 3, 189}},
        {"projhit12 = 1, > 5", {31, 12, 192, 31, 5, 154, 50}},
        {"projhit = 1", {192, 8, 192, 153}},
        {"projhit(var(1)) = 1", {192, 179, 192, 153}},
        {"projcontact = 0, <= 3", {192, 8, 191, 31, 3, 148, 61}},
        {"projguarded7 = 1", {31, 7, 192, 150}},
        {"hitdefattr = sc, na, sp", {31, 3, 31, 0x11, 31, 0x42, 79, 53, 2}},
        {"hitdefattr != , at", {31, 0, 31, 0x28, 79, 59, 1}},
        {"hitdefattr = sca, ha, ap, nt", {31, 7, 31, 0x14, 31, 0x48, 31, 0x21, 79, 53, 3}},
        {"timemod = 4, 0", {31, 4, 191, 177, 53}},
        {"getstagevar(\"info\", \"name\", 1, 2)", {192, 31, 2, 204, 0, 1}},
    };
    ExpectCompiles(cases);
    // A minus is accepted in "animelem = 3, -2" but not after an operator or for the element
    // number itself. HITDEFATTR needs at least one attribute and no trailing comma.
    const char* const failing[] = {
        "animelem",           "animelem 3",          "animelem = -3",      "animelem = 3, > -2",
        "animelem(1) != 2",   "animelem(1)",         "projcontact(1) = 1", "projhit > 1",
        "projhit = 1, 5",     "projhit = 1, >",      "hitdefattr = s",     "hitdefattr = x, na",
        "hitdefattr = s, nq", "hitdefattr = s, nap", "hitdefattr > s, na", "hitdefattr = s, na,",
        "timemod 4, 0",       "timemod = 4",         "getstagevar(info, \"a\", 1, 2)",
        "getstagevar(\"a\", \"b\", 1)",
    };
    ExpectFails(failing);
}

TEST_F(TriggerCompilerTest, RedirectionsComeJustBeforeTheKeywordOpcode) {
    // The redirection's argument is pushed first, then the keyword's, and the redirection opcode
    // follows both: "helper(5), var(3)" gives 5, 3, 41, 179. The forms with and without an
    // argument have different opcodes, 41 and 37 for HELPER. A redirection covers a single
    // keyword, so each side of "parent, time + root, time" carries its own.
    const WordCase cases[] = {
        {"parent, time", {34, 176}},
        {"root, pos x", {35, 140}},
        {"partner, numhelper(2)", {31, 2, 36, 113}},
        {"helper, ctrl", {37, 68}},
        {"target, life", {38, 92}},
        {"enemy, name = \"K\"", {39, 107, 0}},
        {"enemynear, p2dist y", {40, 124}},
        {"helper(5), var(3)", {31, 5, 31, 3, 41, 179}},
        {"target(1), life", {192, 42, 92}},
        {"enemy(1), statetype = a", {192, 31, 65, 43, 167}},
        {"enemynear(0), ctrl", {191, 44, 68}},
        {"playerid(var(1)), alive", {192, 179, 45, 48}},
        {"player(2), name = \"abc\"", {31, 2, 226, 107, 0}},
        {"parent, animelem = 2, > 1", {31, 2, 192, 34, 51, 50}},
        {"root, hitdefattr = s, na", {31, 1, 31, 0x11, 35, 79, 53, 1}},
        {"parent, time + root, time", {34, 176, 35, 176, 0}},
    };
    ExpectCompiles(cases);
    // Only a trigger keyword may follow the comma: numbers, strings, brackets, pi, e and a second
    // redirection fail, and so does an assignment. ROOT takes no argument and PLAYER must have
    // one.
    const char* const failing[] = {
        "parent time",          "parent, 1",   "parent, parent, time", "parent, (time)",
        "foo, time",            "root(1), time", "player, time",       "helper(1) time",
        "parent, pi",           "helper(2), e",  "parent, \"a\"",      "parent, var(1) := 1",
        "parent,",              "helper(, time",
    };
    ExpectFails(failing);
}

TEST_F(TriggerCompilerTest, TracesNameTheOpcodes) {
    // The trace does not always mirror the source: GROUPNO appears as SPRITENO, STATETIME shows
    // the opcode it maps to, and "!=" shows in the name for NAME but not for MOVETYPE or TEAMMODE.
    const struct {
        const char* line;
        const char* trace;
    } cases[] = {
        {"player(2), name = \"abc\"", "scFUNC_PUSH_INT16(2)\nscFUNC_REDIR_PLAYER\nscFUNC_NAME\n"},
        {"movetype != a", "scFUNC_PUSH_INT16(65)\nscFUNC_MOVETYPE\n"},
        {"teammode != turns", "scFUNC_PUSH_INT16(2)\nscFUNC_TEAMMODE\n"},
        {"numhelper(1)", "scFUNC_PUSH_INT_ONE\nscFUNC_NUMHELPER\n"},
        {"groupno", "scFUNC_SPRITENO\n"},
        {"parent, statetime", "scFUNC_REDIR_PARENT\nscFUNC_STATETIME -> scFUNC_TIME\n"},
        {"name != \"a\"", "scFUNC_NAME_NOTEQ\n"},
        {"pi", "scFUNC_PI\nscFUNC_PUSH_FLOAT(3.141593)\n"},
        {"e", "scFUNC_E : scFUNC_PUSH_FLOAT(2.718282)\n"},
        {"\"a%sb\"", "scFUNC_PUSH_STRING(a%sb)\n"},
    };
    for (const auto& c : cases) {
        const CompiledLine compiled = CompileExpressionLine(c.line);
        EXPECT_TRUE(compiled.ok) << c.line;
        EXPECT_EQ(compiled.trace, c.trace) << c.line;
    }
    // A keyword that cannot be compiled leaves this placeholder in the trace; SampleCharacterTest
    // searches for it to find refused triggers.
    EXPECT_EQ(CompileExpressionLine("ailevel").trace, "scFUNC_???????????????\n");
    EXPECT_EQ(CompileExpressionLine("foo").trace, "scFUNC_???????????????\n");
}

TEST_F(TriggerCompilerTest, StringsAreInternedOnce) {
    const CompiledLine compiled = CompileExpressionLine("name = \"Kfm\" || p2name = \"Kfm\" || \"kfm\"");
    ASSERT_TRUE(compiled.ok);
    // Both uses of "Kfm" share index 0, even under different keywords. "kfm" differs in case and
    // gets index 1, pushed by 205. Each 16 is a "||", written once both its sides are done.
    EXPECT_EQ(compiled.words, (Words{107, 0, 128, 0, 16, 205, 1, 16}));
    EXPECT_EQ(StringAt(0), "Kfm");
    EXPECT_EQ(StringAt(1), "kfm");
}

// Every opcode of the form table is the keyword's own: its name starts with the keyword
// (STATETIME reads TIME), so a wrong number in the table shows here.
TEST_F(TriggerCompilerTest, FormTableOpcodesMatchTheirKeywords) {
    for (const NumberedName& keyword : kTriggerKeywordTable) {
        const TriggerForm* form = FindTriggerForm(keyword.number);
        // Stops the test at the first keyword without a form, since `form` is read just below.
        ASSERT_NE(form, nullptr) << keyword.name;
        const std::string expected =
            std::string("scFUNC_") + (keyword.number == scTRIGGER_STATETIME ? "TIME" : keyword.name);
        for (int op : {form->op, form->op2, form->op3}) {
            // A negative number marks a slot of the form that has no opcode.
            if (op < 0) continue;
            const std::string name = FindOpcode(op)->name;
            EXPECT_EQ(name.compare(0, expected.size(), expected), 0) << keyword.name << " -> " << name;
            // The prefix check alone would let TIME pass with an opcode named scFUNC_TIMEMOD. The
            // name must therefore end after the keyword or go on with "_", as in
            // scFUNC_NAME_NOTEQ.
            const char next = name.size() > expected.size() ? name[expected.size()] : '\0';
            EXPECT_TRUE(next == '\0' || next == '_') << keyword.name << " -> " << name;
        }
    }
}
