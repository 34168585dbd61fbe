// ExpressionCompilerTest.cpp -- precedence, the assignment and interval trials with
// their traces, nesting bounds and the keyword token mapping.
#include "converter/KeywordMaps.h"
#include "converter/StringTable.h"
#include "converter/TriggerKeywords.h"
#include "tests/converter/ExpressionTestLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles single expression lines and compares the postfix words and, where trials matter, the
// printed trace. CompileExpressionLine returns whether the line was accepted along with both.
// Assignments and intervals share their beginnings with ordinary expressions, so the compiler
// tries them first and rolls back when the attempt does not fit; the tests pin down when that
// happens, what it leaves in the trace and that it stays cheap when nested. The last tests look
// below the compiler, at the tokens and at the cursor that walks over them. The keyword setup
// comes from the base fixture.
class ExpressionCompilerTest : public KeywordMapsTest {};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// Operands come before their operator, so the order of the opcodes shows how a line was grouped.
// In "1 + 2 * 3" the multiplication (2) precedes the addition (0). Unary minus binds tighter than
// the power, so "-2 ** 2" squares -2, and "2 ** 3 ** 2" groups from the left as (2 ** 3) ** 2.
TEST_F(ExpressionCompilerTest, LevelsCompileInPrecedenceOrder) {
    const WordCase cases[] = {
        {"1 + 2 * 3", {192, 31, 2, 31, 3, 2, 0}},
        {"-2 ** 2", {31, 2, 8, 31, 2, 5}},
        {"1 - 2 - 3", {192, 31, 2, 1, 31, 3, 1}},
        {"2 ** 3 ** 2", {31, 2, 31, 3, 5, 31, 2, 5}},
        {"6 / 3 % 2", {31, 6, 31, 3, 3, 31, 2, 4}},
        {"1 || 0 ^^ 1 && 0 | 1 ^ 0 & 1", {192, 191, 192, 191, 192, 191, 192, 18, 20, 19, 15, 17, 16}},
        {"1 << 2 > 3 + 4 % 5", {192, 31, 2, 210, 31, 3, 31, 4, 31, 5, 4, 0, 12}},
        {"8 >> 1 <= 2 < 3 >= 4", {31, 8, 192, 211, 31, 2, 13, 31, 3, 11, 31, 4, 14}},
        {"1 = 2 != 3", {192, 31, 2, 9, 31, 3, 10}},
        {"!~-1", {192, 8, 7, 6}},
        {"(1)!", {192, 6}},
        {"(1 + 2) * 3", {192, 31, 2, 0, 31, 3, 2}},
        {"1.5", {33, 0x0000, 0x3FC0}},
        {"100000", {32, 0x86A0, 0x0001}},
        {"\"abc\"", {205, 0}},
    };
    ExpectCompiles(cases);
}

// An interval emits both bounds and a single opcode: 21 to 24 for "=" and 25 to 28 for "!=",
// chosen by which ends are open. In "time = [10, 20]" the bounds 10 and 20 are followed by 24, as
// both ends are closed.
TEST_F(ExpressionCompilerTest, IntervalFormsAndTheirFallback) {
    const WordCase cases[] = {
        {"time = (1, 2)", {176, 192, 31, 2, 21}},
        {"time = (1, 2]", {176, 192, 31, 2, 22}},
        {"time = [1, 2)", {176, 192, 31, 2, 23}},
        {"time = [10, 20]", {176, 31, 10, 31, 20, 24}},
        {"time != (1, 2)", {176, 192, 31, 2, 25}},
        {"time != (1, 2]", {176, 192, 31, 2, 26}},
        {"time != [1, 2)", {176, 192, 31, 2, 27}},
        {"time != [1, 2]", {176, 192, 31, 2, 28}},
        // A parenthesis holding one expression is a plain comparison with its operand,
        // which goes on up to the relational level.
        {"time = (10)", {176, 31, 10, 9}},
        {"time = (1) + 2 > 3", {176, 192, 31, 2, 0, 31, 3, 12, 9}},
        {"time != (1)! = 0", {176, 192, 6, 10, 191, 9}},
        // Only the first comparison of a chain tries the interval form.
        {"time = 1 = 2", {176, 192, 9, 31, 2, 9}},
        {"time = [1, 2] && 1", {176, 192, 31, 2, 24, 192, 15}},
    };
    for (const WordCase& c : cases) {
        const CompiledLine compiled = CompileExpressionLine(c.line);
        // Checked before the words, so a rejected line shows up as such and not just as different
        // words.
        EXPECT_TRUE(compiled.ok) << c.line;
        EXPECT_EQ(compiled.words, c.words) << c.line;
    }
}

// An assignment emits index, value and then 29 for var or 30 for fvar; a read emits the index and
// then 179 or 75. Chains group from the right, so "var(1) := var(2) := 3" ends in two 29s. The
// value extends over comparisons but stops before "&&": "var(1) := 1 && 0" assigns 1 and then
// combines the result with 0.
TEST_F(ExpressionCompilerTest, AssignmentsAndTheirFallback) {
    const WordCase cases[] = {
        {"var(3) := var(3) + 1", {31, 3, 31, 3, 179, 192, 0, 29}},
        {"fvar(1) := 2.0", {192, 33, 0x0000, 0x4000, 30}},
        {"var(1) := var(2) := 3", {192, 31, 2, 31, 3, 29, 29}},
        {"var(1) := 1 = 2", {192, 192, 31, 2, 9, 29}},
        {"var(1) := 1 && 0", {192, 192, 29, 191, 15}},
        {"var(1) := time = [1, 2]", {192, 176, 192, 31, 2, 24, 29}},
        {"var(3) = 1", {31, 3, 179, 192, 9}},
        {"fvar(3) * 2 > 1", {31, 3, 75, 31, 2, 2, 192, 12}},
        {"var(1)! = 0", {192, 179, 6, 191, 9}},
        {"var(1) = [1, 2]", {192, 179, 192, 31, 2, 24}},
        {"var(time = [1, 2]) = 3", {176, 192, 31, 2, 24, 179, 31, 3, 9}},
        {"var(var(1) := 2) = 3", {192, 31, 2, 29, 179, 31, 3, 9}},
        {"1 + var(1) := 2", {}},
    };
    for (const WordCase& c : cases) {
        const CompiledLine compiled = CompileExpressionLine(c.line);
        // An empty word list marks a line that must fail: an assignment cannot be the right
        // operand of "+".
        if (c.words.empty()) {
            EXPECT_FALSE(compiled.ok) << c.line;
            continue;
        }
        EXPECT_TRUE(compiled.ok) << c.line;
        EXPECT_EQ(compiled.words, c.words) << c.line;
    }
}

// Rolling back takes the words out of the block but not the lines out of the trace. For "var(3) =
// 1" the index 3 therefore appears twice, once inside the trial and once in the ordinary compile
// after it, although the block holds it once.
TEST_F(ExpressionCompilerTest, TrialsTraceBeginCommitAndRollback) {
    const struct {
        const char* line;
        const char* trace;
    } cases[] = {
        {"time = [10, 20]",
         "scFUNC_TIME\nBEGIN[\nscFUNC_PUSH_INT16(10)\nscFUNC_PUSH_INT16(20)\nscFUNC_EQ_CC\n] COMMIT!\n"},
        {"time = (10)", "scFUNC_TIME\nBEGIN[\nscFUNC_PUSH_INT16(10)\n] ROLLBACK!\nscFUNC_PUSH_INT16(10)\nscFUNC_EQ\n"},
        {"var(3) = 1",
         "BEGIN[\nscFUNC_PUSH_INT16(3)\n] ROLLBACK!\nscFUNC_PUSH_INT16(3)\nscFUNC_VAR\nscFUNC_PUSH_INT_ONE\n"
         "scFUNC_EQ\n"},
        {"var(3) := var(3) + 1",
         "BEGIN[\nscFUNC_PUSH_INT16(3)\nBEGIN[\nscFUNC_PUSH_INT16(3)\n] ROLLBACK!\nscFUNC_PUSH_INT16(3)\n"
         "scFUNC_VAR\nscFUNC_PUSH_INT_ONE\nscFUNC_ADD\nscFUNC_VAR_ASSIGN\n] COMMIT!\n"},
        // A trial inside the index that commits is compiled again with it.
        {"var(var(1) := 2) = 0",
         "BEGIN[\nBEGIN[\nscFUNC_PUSH_INT_ONE\nscFUNC_PUSH_INT16(2)\nscFUNC_VAR_ASSIGN\n] COMMIT!\n] ROLLBACK!\n"
         "BEGIN[\nscFUNC_PUSH_INT_ONE\nscFUNC_PUSH_INT16(2)\nscFUNC_VAR_ASSIGN\n] COMMIT!\nscFUNC_VAR\n"
         "scFUNC_PUSH_INT_ZERO\nscFUNC_EQ\n"},
        {"-2 ** 2", "scFUNC_PUSH_INT16(2)\nscFUNC_MINUS\nscFUNC_PUSH_INT16(2)\nscFUNC_POW\n"},
        {"(1)!", "scFUNC_PUSH_INT_ONE\nscFUNC_LNOT - post\n"},
    };
    for (const auto& c : cases) {
        const CompiledLine compiled = CompileExpressionLine(c.line);
        EXPECT_TRUE(compiled.ok) << c.line;
        EXPECT_EQ(compiled.trace, c.trace) << c.line;
    }
}

// Covers operands, brackets and bounds that are missing, text left over after a complete
// expression, and an assignment to something that is not a variable. A half-matched interval such
// as "time = [1)" must fail too, as the fallback cannot read "[" either.
TEST_F(ExpressionCompilerTest, MalformedLinesFail) {
    const char* const lines[] = {
        "",           "1 +",          "(1",          "1)",         "time := 1",   "var(1) :=",
        "var 1",      "var(1",        "time = [1, 2", "time = [1)", "time = (1, 2", "time = [1]",
        "1 2",        "fvar(1) := )", "!",            "* 1",        "time = (1 2)", "parent",
    };
    for (const char* line : lines) EXPECT_FALSE(CompileExpressionLine(line).ok) << line;
}

// Nested trials compile each token a bounded number of times: the trace of a deeply
// nested line stays proportional to its length instead of doubling with each level.
TEST_F(ExpressionCompilerTest, NestedTrialsStayLinear) {
    // Each line nests 20 to 40 levels. If every level compiled its contents twice, 40 levels would
    // mean about 2 to the power of 40 passes.
    const std::string lines[] = {
        Repeat("var(", 40) + "1" + Repeat(")", 40) + " = 1",
        Repeat("var(", 40) + "1" + Repeat(") = 1", 40),
        "time" + Repeat(" = (time", 40) + Repeat(")", 40),
        Repeat("var(time = (", 20) + "1" + Repeat("))", 20) + " = 1",
        Repeat("var(1) := ", 40) + "1",
    };
    for (const std::string& line : lines) {
        const CompiledLine compiled = CompileExpressionLine(line);
        EXPECT_TRUE(compiled.ok) << line;
        // Allows three trace lines per character. The first line has 205 characters, so its limit
        // is 615.
        EXPECT_LT(TraceLines(compiled.trace), 12 * line.size() / 4) << line;
    }
}

// The compiler recurses, so unlimited nesting could exhaust the stack. Moderate depth has to pass,
// and excessive depth must be an ordinary failure through each construct that nests: parentheses,
// signs, variable indexes, assignments, function calls and animelem comparisons.
TEST_F(ExpressionCompilerTest, NestingDepthIsBounded) {
    EXPECT_TRUE(CompileExpressionLine(Repeat("(", 50) + "1" + Repeat(")", 50)).ok);
    EXPECT_TRUE(CompileExpressionLine(Repeat("-", 100) + "1").ok);
    const std::string tooDeep[] = {
        Repeat("(", 200) + "1" + Repeat(")", 200),
        Repeat("-", 200) + "1",
        Repeat("var(", 200) + "1" + Repeat(")", 200),
        Repeat("var(1) := ", 200) + "1",
        Repeat("abs(", 100) + "1" + Repeat(")", 100),
        Repeat("animelem = ", 200) + "1",
        Repeat("(", 100000),
    };
    // Only the first 40 characters go into the message, as one of the lines is 100000 long.
    for (const std::string& line : tooDeep) EXPECT_FALSE(CompileExpressionLine(line).ok) << line.substr(0, 40);
}

// A leading S is split off when a trigger keyword or a number follows: STIME gives S and TIME, S5
// gives S and 5. SFOO stays whole because FOO is no keyword. PARENT remains a plain identifier,
// while FVAR gets its trigger number as its kind.
TEST_F(ExpressionCompilerTest, KeywordTokensFromIdentifiers) {
    const std::vector<ScriptToken> tokens = TokenizeExpression("STIME + FVAR(1) + PARENT + S5 + SFOO");
    const struct {
        int kind;
        const char* text;
    } expected[] = {
        {kLexIdentifier, "S"}, {scTRIGGER_TIME, "TIME"}, {kLexPlus, "+"},      {scTRIGGER_FVAR, "FVAR"},
        {kLexOpenParen, "("},  {kLexInteger, "1"},       {kLexCloseParen, ")"}, {kLexPlus, "+"},
        {kLexIdentifier, "PARENT"}, {kLexPlus, "+"},     {kLexIdentifier, "S"}, {kLexInteger, "5"},
        {kLexPlus, "+"},       {kLexIdentifier, "SFOO"}, {kLexEnd, ""},
    };
    // Must be fatal, since the loop indexes the expected table by the number of tokens produced.
    ASSERT_EQ(tokens.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(tokens[i].kind, expected[i].kind) << i;
        EXPECT_EQ(tokens[i].text, expected[i].text) << i;
    }
}

// A cursor over a whole token stream stops at the end of its line.
TEST_F(ExpressionCompilerTest, CursorStaysInsideItsLine) {
    // The joined stream is 1, +, end, 2, end. Without the stop at the first end token, the 2 would
    // complete the addition.
    std::vector<ScriptToken> stream = TokenizeExpression("1 +");
    const std::vector<ScriptToken> next = TokenizeExpression("2");
    stream.insert(stream.end(), next.begin(), next.end());
    TokenCursor cursor(stream);
    // The 1 is emitted before the failure, so a block must be open to receive it.
    BeginBlock();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CompileLogicalOr(cursor));
    testing::internal::GetCapturedStdout();
    // Position 2 is the first end token; the failed compile did not step over it.
    EXPECT_EQ(cursor.Position(), 2u);
    // Looking further ahead also yields the end token, not the 2 of the next line or something
    // beyond the stream.
    EXPECT_EQ(cursor.Peek(5).kind, kLexEnd);
}
