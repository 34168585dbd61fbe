// Literal pushes, redirection prefixes and the math and conversion opcodes.
#include "engine/actors/characters/Character.h"
#include "engine/platform/system/GameRandom.h"
#include "tests/script/ScriptTestUtil.h"

#include <cmath>

namespace {

// Joins the pushes of the arguments in order and puts the opcode behind them, so the last argument
// is on top of the stack when it runs.
Words Call(std::initializer_list<Words> args, uint16_t op) {
    Words all = Code(args);
    all.push_back(op);
    return all;
}

// For opcodes that take any number of arguments: the count follows the opcode as one more word in
// the code and is not a value on the stack.
Words CallN(std::initializer_list<Words> args, uint16_t op) {
    Words all = Call(args, op);
    all.push_back(static_cast<uint16_t>(args.size()));
    return all;
}

}  // namespace

// Wide literals are stored low word first: 0x0000, 0x4000 is 0x40000000, the float 2.0. A 16-bit
// literal is not sign-extended, and a string index equal to the table's size gives an empty text
// without failing the block.
TEST(LiteralOpcodes, Pushes) {
    RunTable({
        {"int16 0xFFFF is unsigned", {scFUNC_PUSH_INT16, 0xFFFF}, IsInt(65535)},
        {"int32 -1", {scFUNC_PUSH_INT32, 0xFFFF, 0xFFFF}, IsInt(-1)},
        {"float 2.0", {scFUNC_PUSH_FLOAT, 0x0000, 0x4000}, IsFloat(2.0)},
        {"omitted", {scFUNC_PUSH_OMITTED}, IsOmitted()},
        {"zero", {scFUNC_PUSH_INT_ZERO}, IsInt(0)},
        {"one", {scFUNC_PUSH_INT_ONE}, IsInt(1)},
        {"string 0", {scFUNC_PUSH_STRING, 0}, IsText("abc")},
        {"string at the count", {scFUNC_PUSH_STRING, 7}, IsText("")},
    });
}

// The same push gives "abc" when there is an acting character. Without one the block still
// succeeds, but the value is none.
TEST(LiteralOpcodes, StringWithoutActingCharacterIsNone) {
    CodeRunner runner;
    const BlockRun run = runner.Run({scFUNC_PUSH_STRING, 0}, nullptr);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.stack.at(0).IsNone());
}

// Each block ends before the words its last opcode needs; the 32-bit push has one of its two. MAX
// has a value on the stack but lacks its count word.
TEST(LiteralOpcodes, OperandsPastTheBlockEndFailTheOpcode) {
    for (Words code : {Words{scFUNC_PUSH_INT16}, Words{scFUNC_PUSH_INT32, 1}, Words{scFUNC_PUSH_FLOAT},
                       Words{scFUNC_PUSH_STRING}, Code({Int(1), Words{scFUNC_MAX}})}) {
        CodeRunner runner;
        Character self;
        EXPECT_FALSE(runner.Run(code, &self).ok) << "opcode " << code.back();
    }
}

// A prefix only records its kind in the context. The 3 stays on the stack even for the kinds that
// take an argument, because the opcode after the prefix is the one to consume it.
TEST(LiteralOpcodes, RedirectionsSetTheKindOnly) {
    const struct {
        uint16_t opcode;
        uint32_t kind;
    } cases[] = {{scFUNC_REDIR_PARENT, 1}, {scFUNC_REDIR_ROOT, 2}, {scFUNC_REDIR_HELPER, 3},
                 {scFUNC_REDIR_HELPER_ID, 4}, {scFUNC_REDIR_TARGET, 5}, {scFUNC_REDIR_TARGET_ID, 6},
                 {scFUNC_REDIR_PARTNER, 7}, {scFUNC_REDIR_ENEMY, 8}, {scFUNC_REDIR_ENEMY_ID, 9},
                 {scFUNC_REDIR_ENEMYNEAR, 10}, {scFUNC_REDIR_ENEMYNEAR_ID, 11}, {scFUNC_REDIR_PLAYERID, 12},
                 {scFUNC_REDIR_PLAYER, 13}};
    for (const auto& c : cases) {
        CodeRunner runner;
        Character self;
        const BlockRun run = runner.Run(Code({Int(3), Op(c.opcode)}), &self);
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.stack.size(), 1u);
        EXPECT_EQ(runner.Context().redirectKind, c.kind);
    }
}

TEST(ScriptContext, EveryRedirectionResolvesToNothingOutsideAMatch) {
    Character self;
    Value stack[4];
    ScriptContext context;
    context.stack = stack;
    context.stackCapacity = 4;
    context.self = &self;
    // Goes from 0 to 14, one past each end of the kinds 1 to 13, so numbers that name no
    // redirection are covered too.
    for (uint32_t kind = 0; kind <= 14; ++kind) {
        // Some kinds pop the argument and others leave it, so the stack is emptied before each
        // round.
        context.top = 0;
        context.Push(Value::MakeInt(1));
        context.redirectKind = kind;
        EXPECT_EQ(context.ResolveRedirect(), nullptr) << "kind " << kind;
        // The kind is cleared even though nothing was found; otherwise the next trigger would be
        // redirected as well.
        EXPECT_EQ(context.redirectKind, 0u);
        // The argument is popped only for the kinds that take one, whether or not a character was
        // found. If it stayed, it would shift the operands of everything after it.
        EXPECT_EQ(context.top, RedirectTakesArgument(kind) ? 0 : 1) << "kind " << kind;
    }
}

TEST(ScriptContext, MathDropsARedirectionWithItsArgument) {
    // helper(7), abs(-3): ABS takes -3 and drops the redirection's 7 below it.
    CodeRunner runner;
    Character self;
    const BlockRun run = runner.Run(Code({Int(7), Int(-3), Op(scFUNC_REDIR_HELPER_ID), Op(scFUNC_ABS)}), &self);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.stack.size(), 1u);
    EXPECT_TRUE(Matches(run.stack[0], IsInt(3)));
    EXPECT_EQ(runner.Context().redirectKind, 0u);
}

// Fixes the edge cases of each function. Strings are not treated alike: tan and cosh read '1' and
// '0' as numbers, while sin, atan, ceil and log give none. In log the base comes first, so
// log(2,8) is 3. The right shift fills with zeros, which turns -1 >> 28 into 15, and a shift count
// of 33 acts as 1.
TEST(MathOpcodes, Functions) {
    RunTable({
        {"abs INT_MIN", Call({Int(INT32_MIN)}, scFUNC_ABS), IsInt(INT32_MIN)},
        {"abs -2.5", Call({Flt(-2.5f)}, scFUNC_ABS), IsFloat(2.5)},
        {"abs string", Call({Str(1)}, scFUNC_ABS), IsNone()},
        {"ceil 1.2", Call({Flt(1.2f)}, scFUNC_CEIL), IsInt(2)},
        {"floor -1.2", Call({Flt(-1.2f)}, scFUNC_FLOOR), IsInt(-2)},
        {"ceil '1.5'", Call({Str(6)}, scFUNC_CEIL), IsNone()},
        {"floor 1e30 saturates", Call({Flt(1e30f)}, scFUNC_FLOOR), IsInt(INT32_MAX)},
        {"acos 2", Call({Int(2)}, scFUNC_ACOS), IsNone()},
        {"acos omitted", Call({Omit()}, scFUNC_ACOS), IsFloat(1.5707963267948966)},
        {"asin 1", Call({Int(1)}, scFUNC_ASIN), IsFloat(1.5707963267948966)},
        {"atan string", Call({Str(5)}, scFUNC_ATAN), IsNone()},
        {"log(2,8)", Call({Int(2), Int(8)}, scFUNC_LOG), IsFloat(3.0)},
        {"log(0,8)", Call({Int(0), Int(8)}, scFUNC_LOG), IsNone()},
        {"log(1,8)", Call({Int(1), Int(8)}, scFUNC_LOG), IsNone()},
        {"log('2',8)", Call({Str(1), Int(8)}, scFUNC_LOG), IsNone()},
        {"ln 0", Call({Int(0)}, scFUNC_LN), IsNone()},
        {"ln 1", Call({Int(1)}, scFUNC_LN), IsFloat(0.0)},
        {"tan '1'", Call({Str(5)}, scFUNC_TAN), IsFloat(static_cast<float>(std::tan(1.0)))},
        {"sin '1'", Call({Str(5)}, scFUNC_SIN), IsNone()},
        {"cos 0", Call({Int(0)}, scFUNC_COS), IsFloat(1.0)},
        {"exp none", Call({NoneV()}, scFUNC_EXP), IsNone()},
        {"cosh '0'", Call({Str(2)}, scFUNC_COSH), IsFloat(1.0)},
        {"sinh 0", Call({Int(0)}, scFUNC_SINH), IsFloat(0.0)},
        {"tanh 0", Call({Int(0)}, scFUNC_TANH), IsFloat(0.0)},
        {"sqrt 4", Call({Int(4)}, scFUNC_SQRT), IsFloat(2.0)},
        {"sqrt -1", Call({Int(-1)}, scFUNC_SQRT), IsNone()},
        {"fmod(7.5,2)", Call({Flt(7.5f), Int(2)}, scFUNC_FMOD), IsFloat(1.5)},
        {"fmod by 0", Call({Int(7), Int(0)}, scFUNC_FMOD), IsNone()},
        {"atan2(1,1)", Call({Int(1), Int(1)}, scFUNC_ATAN2), IsFloat(0.78539816)},
        {"atan2 none", Call({NoneV(), Int(1)}, scFUNC_ATAN2), IsNone()},
        {"-1 >> 28 is logical", Call({Int(-1), Int(28)}, scFUNC_SHIFT_R), IsInt(15)},
        {"1 << 33 counts modulo 32", Call({Int(1), Int(33)}, scFUNC_SHIFT_L), IsInt(2)},
        {"shift of a float", Call({Flt(1), Int(1)}, scFUNC_SHIFT_L), IsNone()},
    });
}

// Numbers are cut towards zero, and a string is read up to its first non-digit, so '12abc' gives
// 12. None stays none when converted to a number but becomes an empty text when converted to a
// string.
TEST(MathOpcodes, Conversions) {
    RunTable({
        {"atoi 3.9", Call({Flt(3.9f)}, scFUNC_ATOI), IsInt(3)},
        {"atoi '12abc'", Call({Str(4)}, scFUNC_ATOI), IsInt(12)},
        {"atoi none", Call({NoneV()}, scFUNC_ATOI), IsNone()},
        {"atof 3", Call({Int(3)}, scFUNC_ATOF), IsFloat(3.0)},
        {"ftoa 0.5", Call({Flt(0.5f)}, scFUNC_FTOA), IsText("0.500000")},
        {"ftoa none", Call({NoneV()}, scFUNC_FTOA), IsText("")},
        {"itoa 2.7", Call({Flt(2.7f)}, scFUNC_ITOA), IsText("2")},
        {"itoa none", Call({NoneV()}, scFUNC_ITOA), IsText("")},
    });
}

// An int lower bound makes clamp work in ints and cut 2.5 to 2. The low bound is tested first, so
// with bounds 10 and 0 a 5 becomes 10 and a 12 becomes 0. Argument order matters for max and min:
// a tie goes to the later one, and none wins only when it comes after a number. As a condition for
// ifelse, 0.5 is true and 'abc' is false.
TEST(MathOpcodes, Selection) {
    RunTable({
        {"clamp(15,0,10)", Call({Int(15), Int(0), Int(10)}, scFUNC_CLAMP), IsInt(10)},
        {"clamp(2.5,0,10)", Call({Flt(2.5f), Int(0), Int(10)}, scFUNC_CLAMP), IsInt(2)},
        {"clamp(2.5,0.0,10)", Call({Flt(2.5f), Flt(0), Int(10)}, scFUNC_CLAMP), IsFloat(2.5)},
        {"clamp lo above hi: below lo", Call({Int(5), Int(10), Int(0)}, scFUNC_CLAMP), IsInt(10)},
        {"clamp lo above hi: others", Call({Int(12), Int(10), Int(0)}, scFUNC_CLAMP), IsInt(0)},
        {"clamp none", Call({Int(5), NoneV(), Int(0)}, scFUNC_CLAMP), IsNone()},
        {"max(1,2.5,2)", CallN({Int(1), Flt(2.5f), Int(2)}, scFUNC_MAX), IsFloat(2.5)},
        {"max(3,3.0) keeps the last", CallN({Int(3), Flt(3)}, scFUNC_MAX), IsFloat(3.0)},
        {"min(5,none)", CallN({Int(5), NoneV()}, scFUNC_MIN), IsNone()},
        {"min(none,5)", CallN({NoneV(), Int(5)}, scFUNC_MIN), IsInt(5)},
        {"max of one string", CallN({Str(0)}, scFUNC_MAX), IsText("abc")},
        {"max(4,'0') takes the int reading", CallN({Int(4), Str(2)}, scFUNC_MAX), IsInt(4)},
        {"min(4,'0') keeps the string", CallN({Int(4), Str(2)}, scFUNC_MIN), IsText("0")},
        {"max of none args", {scFUNC_MAX, 0}, IsNone()},
        {"ifelse(none,1,2)", Call({NoneV(), Int(1), Int(2)}, scFUNC_IFELSE), IsNone()},
        {"ifelse(0.5,1,2)", Call({Flt(0.5f), Int(1), Int(2)}, scFUNC_IFELSE), IsInt(1)},
        {"ifelse(0,1,'x')", Call({Int(0), Int(1), Str(3)}, scFUNC_IFELSE), IsText("x")},
        {"ifelse('abc',1,2)", Call({Str(0), Int(1), Int(2)}, scFUNC_IFELSE), IsInt(2)},
        {"lerp(0,10,0.25)", Call({Int(0), Int(10), Flt(0.25f)}, scFUNC_LERP), IsFloat(2.5)},
        {"lerp none", Call({Int(0), NoneV(), Flt(0.25f)}, scFUNC_LERP), IsNone()},
    });
}

// The stack runs short in two ways: the count word promises more values than were pushed, or an
// opcode with a fixed number of operands finds too few.
TEST(MathOpcodes, CountedArgumentsUnderflow) {
    CodeRunner runner;
    Character self;
    EXPECT_FALSE(runner.Run(Code({Int(1), Words{scFUNC_MAX, 2}}), &self).ok);
    EXPECT_FALSE(runner.Run(Code({Int(1), Int(2), Op(scFUNC_CLAMP)}), &self).ok);
}

TEST(MathOpcodes, RandomDrawsTheGameGeneratorOncePerRun) {
    SeedGameRandom(12345);
    // Notes the first three draws; seeding again with the same number makes the script's draws
    // repeat them in the same order.
    const int first = GameRandom(), second = GameRandom(), third = GameRandom();
    SeedGameRandom(12345);
    CodeRunner runner;
    Character self;
    // Both opcodes sit in one block and must get different draws, which would fail if the value
    // were drawn once and reused.
    BlockRun run = runner.Run({scFUNC_RANDOM, scFUNC_RANDOM}, &self);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.stack.size(), 2u);
    EXPECT_TRUE(Matches(run.stack[0], IsInt(first % 1000)));
    EXPECT_TRUE(Matches(run.stack[1], IsInt(second % 1000)));
    // randompick(10, 20, 30) keeps the value r mod 3 counted from the last argument.
    run = runner.Run(CallN({Int(10), Int(20), Int(30)}, scFUNC_RANDOMPICK), &self);
    ASSERT_TRUE(run.ok);
    // The arguments in reverse, because a remainder of 0 selects the last one. This is the third
    // draw since seeding, after the two RANDOM opcodes.
    const int picked[] = {30, 20, 10};
    EXPECT_TRUE(Matches(run.stack.at(0), IsInt(picked[third % 3])));
    // A count of 0 still draws, and pushes none.
    SeedGameRandom(12345);
    // The empty pick uses up the first draw, so the RANDOM behind it must see the second one.
    run = runner.Run({scFUNC_RANDOMPICK, 0, scFUNC_RANDOM}, &self);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.stack.at(0).IsNone());
    EXPECT_TRUE(Matches(run.stack.at(1), IsInt(second % 1000)));
    // The generator is shared with other code in the process, so the fixed seed should not outlive
    // this test.
    ResetGameRandom();
}
