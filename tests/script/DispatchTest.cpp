// The dispatch loop: its inline paths give exactly what the table handlers give, and
// its bounds hold.
#include "engine/actors/characters/Character.h"
#include "engine/script/OpcodeHandlerTable.h"
#include "tests/script/ScriptTestUtil.h"

#include <cmath>
#include <cstring>

namespace {

// Strings of the runner's default table: 1 is "10", 0 is "abc".
std::vector<Operand> Operands() {
    return {
        {"none", NoneV(), Value()},
        {"int 7", Int32(7), Value::MakeInt(7)},
        {"int max", Int32(INT32_MAX), Value::MakeInt(INT32_MAX)},
        {"int min", Int32(INT32_MIN), Value::MakeInt(INT32_MIN)},
        {"literal 5", {scFUNC_PUSH_INT16, 5}, Value::MakeInt(5)},
        {"literal 65535", {scFUNC_PUSH_INT16, 0xFFFF}, Value::MakeInt(65535)},
        {"zero", {scFUNC_PUSH_INT_ZERO}, Value::MakeInt(0)},
        {"float 2.5", Flt(2.5f), Value::MakeFloat(2.5f)},
        {"float -0", Flt(-0.0f), Value::MakeFloat(-0.0f)},
        {"float nan", Flt(std::nanf("")), Value::MakeFloat(std::nanf(""))},
        {"omitted", Omit(), Value::MakeOmitted()},
        {"string 10", Str(1), Value::MakeString("10")},
        {"string abc", Str(0), Value::MakeString("abc")},
    };
}

::testing::AssertionResult Same(const Value& got, const Value& want) {
    if (got.Type() != want.Type())
        return ::testing::AssertionFailure() << "type " << int(got.Type()) << ", handler gives " << int(want.Type());
    if (got.IsString() && got.Text() != want.Text())
        return ::testing::AssertionFailure() << "text " << std::string(got.Text()) << ", handler gives "
                                             << std::string(want.Text());
    if (got.IsInt() && got.IntPayload() != want.IntPayload())
        return ::testing::AssertionFailure() << "int " << got.IntPayload() << ", handler gives " << want.IntPayload();
    const float gotFloat = got.FloatPayload(), wantFloat = want.FloatPayload();
    if (got.IsFloat() && std::memcmp(&gotFloat, &wantFloat, sizeof gotFloat) != 0)
        return ::testing::AssertionFailure() << "float " << gotFloat << ", handler gives " << wantFloat;
    return ::testing::AssertionSuccess();
}

// The handler of `opcode` run on its own with `a` and `b` on the stack.
Value HandlerResult(uint16_t opcode, const Value& a, const Value& b) {
    Value stack[4] = {a, b};
    ScriptContext context;
    context.stack = stack;
    context.stackCapacity = 4;
    context.top = 2;
    EXPECT_NE(kOpcodeHandlerTable[opcode](context), 0);
    EXPECT_EQ(context.top, 1);
    return stack[0];
}

}  // namespace

// Every operator the loop runs inline, over every pair of operand kinds; a 16-bit
// literal as right operand goes through the path that applies it without a push.
TEST(Dispatch, InlineOperatorsMatchTheirHandlers) {
    const uint16_t operators[] = {scFUNC_ADD, scFUNC_SUB, scFUNC_MUL, scFUNC_EQ, scFUNC_NOTEQ,
                                  scFUNC_LT, scFUNC_GT, scFUNC_LTEQ, scFUNC_GTEQ};
    const std::vector<Operand> operands = Operands();
    Character self;
    for (uint16_t op : operators) {
        for (const Operand& a : operands) {
            for (const Operand& b : operands) {
                CodeRunner runner;
                const BlockRun run = runner.Run(Code({a.push, b.push, Op(op)}), &self);
                const std::string what = std::string(a.what) + " op" + std::to_string(op) + " " + b.what;
                ASSERT_TRUE(run.ok) << what;
                ASSERT_EQ(run.stack.size(), 1u) << what;
                EXPECT_TRUE(Same(run.stack[0], HandlerResult(op, a.value, b.value))) << what;
            }
        }
    }
}

TEST(Dispatch, LiteralPushesMatchTheirHandlers) {
    Character self;
    for (const Operand& a : Operands()) {
        CodeRunner runner;
        const BlockRun run = runner.Run(a.push, &self);
        ASSERT_TRUE(run.ok) << a.what;
        ASSERT_EQ(run.stack.size(), 1u) << a.what;
        EXPECT_TRUE(Same(run.stack[0], a.value)) << a.what;
    }
}

// The bounds of the loop: a full stack, a literal without its word, opcode words
// without a handler.
TEST(Dispatch, BoundsFailTheBlock) {
    struct Case {
        const char* what;
        Words code;
        int capacity;
        bool ok;
        int top;
    };
    const Case cases[] = {
        {"a literal before an operator on a full stack", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT16, 3, scFUNC_ADD}, 2, false, 2},
        {"the same literal with room", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT16, 3, scFUNC_ADD}, 2, true, 1},
        {"int32 on a full stack", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT32, 1, 0}, 1, false, 1},
        {"zero on a full stack", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT_ZERO}, 1, false, 1},
        {"a literal whose word is past the block", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT16}, 4, false, 1},
        {"a float missing its high half", {scFUNC_PUSH_FLOAT, 0}, 4, false, 0},
        {"an operator with one operand", {scFUNC_PUSH_INT_ONE, scFUNC_LT}, 4, false, 1},
        {"opcode 241", {scFUNC_PUSH_INT_ONE, 241}, 4, false, 1},
        {"opcode 255", {scFUNC_PUSH_INT_ONE, 255}, 4, false, 1},
        {"opcode 256", {scFUNC_PUSH_INT_ONE, 256}, 4, false, 1},
        {"opcode 0xFFFF", {scFUNC_PUSH_INT_ONE, 0xFFFF}, 4, false, 1},
        {"opcode 0x0100 after a literal", {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT16, 2, 0x0100}, 4, false, 2},
    };
    for (const Case& c : cases) {
        DecodedScript decoded;
        decoded.records.push_back(StatedefRecord(0, {Block(768, c.code)}));
        LoadedScript loaded;
        ASSERT_TRUE(loaded.Load(decoded)) << c.what;
        Value stack[4];
        ScriptContext context;
        context.code = loaded.script.code;
        context.stack = stack;
        context.stackCapacity = c.capacity;
        const uint32_t at = static_cast<uint32_t>(loaded.script.states.FindStatedef(0));
        context.cur = at;
        EXPECT_EQ(context.RunBlock(), c.ok) << c.what;
        EXPECT_EQ(context.top, c.top) << c.what;
        EXPECT_EQ(context.cur, at + 2 + c.code.size()) << c.what;  // the next block, by the length word
    }
}

// A push over a slot that still holds an earlier block's string frees that string
// (the sanitizer build reports a leak otherwise) and leaves a plain number.
TEST(Dispatch, PushesReplaceLeftoverStrings) {
    CodeRunner runner;
    Character self;
    ASSERT_TRUE(runner.Run(Code({Str(0), Str(1), Op(scFUNC_ADD)}), &self).ok);
    ASSERT_TRUE(runner.Context().stack[0].IsString());
    const BlockRun again = runner.Run(Code({Int(4), Int(3), Op(scFUNC_MUL)}), &self);
    ASSERT_TRUE(again.ok);
    ASSERT_EQ(again.stack.size(), 1u);
    EXPECT_TRUE(Matches(again.stack[0], IsInt(12)));
}

// A block whose length word is 0 or runs past the code fails without running, and the
// values of the block before it are forgotten as for any block.
TEST(Dispatch, BrokenBlocksFailAndForgetTheStack) {
    const uint8_t words[][6] = {
        {0, 0, 0, 0, 0, 0},           // length 0
        {9, 0, 0, 0, 192, 0},         // length 9 in a 3-word code
        {2, 0, 0, 0, 192, 0},         // length 2: id and one opcode, fits
    };
    for (int i = 0; i < 3; ++i) {
        Value stack[4] = {Value::MakeInt(1)};
        ScriptContext context;
        context.code = ScriptCode{words[i], 3};
        context.stack = stack;
        context.stackCapacity = 4;
        context.top = 1;
        context.redirectKind = 4;
        context.cur = 0;
        EXPECT_EQ(context.RunBlock(), i == 2) << i;
        EXPECT_EQ(context.top, i == 2 ? 1 : 0) << i;  // the good block pushed its 1
        EXPECT_EQ(context.redirectKind, 0u) << i;
    }
}
