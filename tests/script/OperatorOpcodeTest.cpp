// The operator opcodes 0-28, as (code, result) tables over every operand type.
#include "engine/actors/characters/Character.h"
#include "tests/script/ScriptTestUtil.h"

namespace {

// Pushes a, then b, so b is on top when the opcode runs and a is the left operand: Bin(Int(7),
// Int(2), scFUNC_DIV) computes 7/2, not 2/7.
Words Bin(Words a, Words b, uint16_t op) { return Code({a, b, Op(op)}); }

}  // namespace

// Two ints stay int: division truncates toward zero (-7/2 is -3) and overflow wraps modulo 2^32,
// so 65536*65536 gives 0. A float operand makes the result float, but a zero divisor gives None
// for both kinds. Modulo takes ints only, and an int power with a negative base or exponent gives
// None.
TEST(OperatorOpcodes, Arithmetic) {
    // Str(n) indexes CodeRunner's default strings: 0 is "abc", 1 is "10" and 3 is "x". So
    // "string*int" is 10*3 = 30 as a float, while adding a string joins text. An omitted operand
    // counts as a float zero next to a number, hence 1+omitted is the float 1.
    RunTable({
        {"7/2", Bin(Int(7), Int(2), scFUNC_DIV), IsInt(3)},
        {"-7/2", Bin(Int(-7), Int(2), scFUNC_DIV), IsInt(-3)},
        {"7/0", Bin(Int(7), Int(0), scFUNC_DIV), IsNone()},
        {"7.0/0", Bin(Flt(7), Int(0), scFUNC_DIV), IsNone()},
        {"7/2.0", Bin(Int(7), Flt(2), scFUNC_DIV), IsFloat(3.5)},
        {"7/omitted", Bin(Int(7), Omit(), scFUNC_DIV), IsNone()},
        {"INT_MIN/-1", Bin(Int(INT32_MIN), Int(-1), scFUNC_DIV), IsInt(INT32_MIN)},
        {"-7%3", Bin(Int(-7), Int(3), scFUNC_MOD), IsInt(-1)},
        {"7%0", Bin(Int(7), Int(0), scFUNC_MOD), IsNone()},
        {"7.5%2", Bin(Flt(7.5f), Int(2), scFUNC_MOD), IsNone()},
        {"INT_MIN%-1", Bin(Int(INT32_MIN), Int(-1), scFUNC_MOD), IsInt(0)},
        {"2**10", Bin(Int(2), Int(10), scFUNC_POW), IsInt(1024)},
        {"2**-1", Bin(Int(2), Int(-1), scFUNC_POW), IsNone()},
        {"-2**2", Bin(Int(-2), Int(2), scFUNC_POW), IsNone()},
        {"2**0.5", Bin(Int(2), Flt(0.5f), scFUNC_POW), IsFloat(1.41421356f)},
        {"0**0", Bin(Int(0), Int(0), scFUNC_POW), IsInt(1)},
        {"3**2000000001 wraps fast", Bin(Int(3), Int(2000000001), scFUNC_POW), IsInt(1897082883)},
        {"INT_MAX+1 wraps", Bin(Int(INT32_MAX), Int(1), scFUNC_ADD), IsInt(INT32_MIN)},
        {"int*int wraps", Bin(Int(65536), Int(65536), scFUNC_MUL), IsInt(0)},
        {"1.5-omitted", Bin(Flt(1.5f), Omit(), scFUNC_SUB), IsFloat(1.5)},
        {"string*int converts", Bin(Str(1), Int(3), scFUNC_MUL), IsFloat(30)},
        {"none+1", Bin(NoneV(), Int(1), scFUNC_ADD), IsNone()},
        {"none-string", Bin(NoneV(), Str(0), scFUNC_SUB), IsNone()},
        {"5+string", Bin(Int(5), Str(0), scFUNC_ADD), IsText("5abc")},
        {"string+1.5", Bin(Str(3), Flt(1.5f), scFUNC_ADD), IsText("x1.500000")},
        {"string+omitted", Bin(Str(3), Omit(), scFUNC_ADD), IsText("xSFalse")},
        {"string+none", Bin(Str(3), NoneV(), scFUNC_ADD), IsNone()},
        {"1+omitted", Bin(Int(1), Omit(), scFUNC_ADD), IsFloat(1)},
    });
}

// Logical not accepts ints and floats and yields an int, while the bitwise operators need ints:
// even 5.0, a whole number, gives None. Negating INT_MIN wraps back to itself.
TEST(OperatorOpcodes, UnaryAndBits) {
    RunTable({
        {"!0", Code({Int(0), Op(scFUNC_LNOT)}), IsInt(1)},
        {"!2.5", Code({Flt(2.5f), Op(scFUNC_LNOT)}), IsInt(0)},
        {"!string", Code({Str(0), Op(scFUNC_LNOT)}), IsNone()},
        {"!omitted", Code({Omit(), Op(scFUNC_LNOT)}), IsNone()},
        {"~5", Code({Int(5), Op(scFUNC_ANOT)}), IsInt(-6)},
        {"~5.0", Code({Flt(5), Op(scFUNC_ANOT)}), IsNone()},
        {"-INT_MIN", Code({Int(INT32_MIN), Op(scFUNC_MINUS)}), IsInt(INT32_MIN)},
        {"-1.5", Code({Flt(1.5f), Op(scFUNC_MINUS)}), IsFloat(-1.5)},
        {"-string", Code({Str(0), Op(scFUNC_MINUS)}), IsNone()},
        {"12&10", Bin(Int(12), Int(10), scFUNC_AAND), IsInt(8)},
        {"12|3", Bin(Int(12), Int(3), scFUNC_AOR), IsInt(15)},
        {"12^10", Bin(Int(12), Int(10), scFUNC_AXOR), IsInt(6)},
        {"12&1.0", Bin(Int(12), Flt(1), scFUNC_AAND), IsNone()},
    });
}

// Results are int 0 or 1, unless a None operand makes the result None; even none=none is not 1. A
// string paired with a number is converted, so "10" > 9 holds, but two strings compare by bytes:
// "abc" sorts before "x" because 'a' is less than 'x'.
TEST(OperatorOpcodes, ComparisonsAndLogic) {
    RunTable({
        {"1=1.0", Bin(Int(1), Flt(1), scFUNC_EQ), IsInt(1)},
        {"'10'>9 as floats", Bin(Str(1), Int(9), scFUNC_GT), IsInt(1)},
        {"'abc'>'x' bytes", Bin(Str(0), Str(3), scFUNC_GT), IsInt(0)},
        {"'abc'!='abc'", Bin(Str(0), Str(0), scFUNC_NOTEQ), IsInt(0)},
        {"3<=3", Bin(Int(3), Int(3), scFUNC_LTEQ), IsInt(1)},
        {"3>=4", Bin(Int(3), Int(4), scFUNC_GTEQ), IsInt(0)},
        {"2<3", Bin(Int(2), Int(3), scFUNC_LT), IsInt(1)},
        {"omitted=0", Bin(Omit(), Int(0), scFUNC_EQ), IsInt(1)},
        {"none=none", Bin(NoneV(), NoneV(), scFUNC_EQ), IsNone()},
        {"0.5&&2", Bin(Flt(0.5f), Int(2), scFUNC_LAND), IsInt(1)},
        {"'0'&&1 reads the string as 0", Bin(Str(2), Int(1), scFUNC_LAND), IsInt(0)},
        {"omitted||0", Bin(Omit(), Int(0), scFUNC_LOR), IsInt(0)},
        {"1^^1", Bin(Int(1), Int(1), scFUNC_LXOR), IsInt(0)},
        {"1^^0", Bin(Int(1), Int(0), scFUNC_LXOR), IsInt(1)},
        {"none&&1", Bin(NoneV(), Int(1), scFUNC_LAND), IsNone()},
    });
}

TEST(OperatorOpcodes, Intervals) {
    // The value goes first, then the lower and the upper bound. In the opcode suffix the first
    // letter is for the lower bound and the second for the upper, with O excluding the bound and C
    // including it: 5 in 5..10 is 0 for OO and 1 for CO.
    auto in = [](Words x, Words lo, Words hi, uint16_t op) { return Code({x, lo, hi, Op(op)}); };
    RunTable({
        {"5 in (5,10)", in(Int(5), Int(5), Int(10), scFUNC_EQ_OO), IsInt(0)},
        {"5 in [5,10)", in(Int(5), Int(5), Int(10), scFUNC_EQ_CO), IsInt(1)},
        {"10 in (5,10]", in(Int(10), Int(5), Int(10), scFUNC_EQ_OC), IsInt(1)},
        {"10 in [5,10]", in(Int(10), Int(5), Int(10), scFUNC_EQ_CC), IsInt(1)},
        {"10.5 in [5,10]", in(Flt(10.5f), Int(5), Int(10), scFUNC_EQ_CC), IsInt(0)},
        {"5 not in (5,10)", in(Int(5), Int(5), Int(10), scFUNC_NOTEQ_OO), IsInt(1)},
        {"7 not in (5,10]", in(Int(7), Int(5), Int(10), scFUNC_NOTEQ_OC), IsInt(0)},
        {"5 not in [5,10)", in(Int(5), Int(5), Int(10), scFUNC_NOTEQ_CO), IsInt(0)},
        {"11 not in [5,10]", in(Int(11), Int(5), Int(10), scFUNC_NOTEQ_CC), IsInt(1)},
        {"none bound", in(Int(7), NoneV(), Int(10), scFUNC_EQ_CC), IsNone()},
    });
}

// RunTable can't be used here, since it asserts that each block succeeds.
TEST(OperatorOpcodes, UnderflowFailsTheBlock) {
    // Covers the opcodes by number, so it relies on the operators being numbered without gaps from
    // ADD to FVAR_ASSIGN.
    for (uint16_t op = scFUNC_ADD; op <= scFUNC_FVAR_ASSIGN; ++op) {
        CodeRunner runner;
        // Operand count per opcode: one for the three unary operators, three for the interval
        // tests (value and two bounds), two for the rest. A new operator with another count must
        // be added here.
        const int needs = (op == scFUNC_LNOT || op == scFUNC_ANOT || op == scFUNC_MINUS) ? 1
                          : (op >= scFUNC_EQ_OO && op <= scFUNC_NOTEQ_CC) ? 3 : 2;
        Words code;
        // Pushes one operand too few: a unary opcode meets an empty stack, a binary one a single
        // value, an interval test two.
        for (int i = 0; i < needs - 1; ++i) code.push_back(scFUNC_PUSH_INT_ONE);
        code.push_back(op);
        EXPECT_FALSE(runner.Run(code).ok) << "opcode " << op;
    }
}

// The character is shared by all three runs, whereas Run builds a new context each time.
TEST(OperatorOpcodes, AssignmentsOutsideAMatchStoreNothing) {
    Character c;
    CodeRunner runner;
    // var(1) := 2.7 yields the float 2.7 unconverted; no match, so nothing is stored.
    BlockRun run = runner.Run(Code({Int(1), Flt(2.7f), Op(scFUNC_VAR_ASSIGN)}), &c);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(Matches(run.stack.at(0), IsFloat(2.7f)));
    EXPECT_TRUE(c.vars[1].IsNone());
    // Context() is the context of the latest Run, so this must be checked before the next call
    // replaces it.
    EXPECT_EQ(runner.Context().undoCount, 0);
    // var(200) := 1 yields 1.
    run = runner.Run(Code({Int(200), Int(1), Op(scFUNC_FVAR_ASSIGN)}), &c);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(Matches(run.stack.at(0), IsInt(1)));
    // A none index fails the block.
    EXPECT_FALSE(runner.Run(Code({NoneV(), Int(1), Op(scFUNC_VAR_ASSIGN)}), &c).ok);
}
