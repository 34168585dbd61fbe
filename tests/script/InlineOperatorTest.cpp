// The logic, division and interval operators the dispatch loop runs itself give exactly
// what their handlers give, over every kind of operand and with a 16-bit literal as the
// right operand (the path that applies it without a push).
#include "engine/actors/characters/Character.h"
#include "engine/script/OpcodeHandlerTable.h"
#include "tests/script/ScriptTestUtil.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Strings of the runner's default table: 1 is "10", 0 is "abc".
std::vector<Operand> Operands() {
    // Each entry pairs the words that push a value with the value itself, and the two must stay in
    // step, since one feeds the loop and the other the handler. "literal 3" is there for its
    // 16-bit push, which takes another path through the loop than the 32-bit ones.
    return {
        {"none", NoneV(), Value()},
        {"int 7", Int32(7), Value::MakeInt(7)},
        {"int -7", Int32(-7), Value::MakeInt(-7)},
        {"int -1", Int32(-1), Value::MakeInt(-1)},
        {"int min", Int32(INT32_MIN), Value::MakeInt(INT32_MIN)},
        {"literal 3", {scFUNC_PUSH_INT16, 3}, Value::MakeInt(3)},
        {"zero", {scFUNC_PUSH_INT_ZERO}, Value::MakeInt(0)},
        {"float 2.5", Flt(2.5f), Value::MakeFloat(2.5f)},
        {"float 0", Flt(0.0f), Value::MakeFloat(0.0f)},
        {"float nan", Flt(std::nanf("")), Value::MakeFloat(std::nanf(""))},
        {"omitted", Omit(), Value::MakeOmitted()},
        {"string 10", Str(1), Value::MakeString("10")},
    };
}

::testing::AssertionResult Same(const Value& got, const Value& want) {
    // Types are compared first, so an int 0 never passes for a float 0.
    if (got.Type() != want.Type())
        return ::testing::AssertionFailure() << "type " << int(got.Type()) << ", the handler gives " << int(want.Type());
    if (got.IsString() && got.Text() != want.Text()) return ::testing::AssertionFailure() << "another text";
    if (got.IsInt() && got.IntPayload() != want.IntPayload())
        return ::testing::AssertionFailure() << "int " << got.IntPayload() << ", the handler gives " << want.IntPayload();
    const float a = got.FloatPayload(), b = want.FloatPayload();
    // The bits are compared because == would reject a NaN that equals its twin and would accept -0
    // for +0.
    if (got.IsFloat() && std::memcmp(&a, &b, sizeof a) != 0)
        return ::testing::AssertionFailure() << "float " << a << ", the handler gives " << b;
    return ::testing::AssertionSuccess();
}

// The handler of `opcode` run on its own over `operands` (the last on top).
Value HandlerResult(uint16_t opcode, const std::vector<Value>& operands) {
    // Four slots are enough for the three operands of an interval.
    Value stack[4];
    for (size_t i = 0; i < operands.size(); ++i) stack[i] = operands[i];
    ScriptContext context;
    context.stack = stack;
    context.stackCapacity = 4;
    context.top = static_cast<int>(operands.size());
    // Calling the table entry directly bypasses the dispatch loop, which makes this result the
    // reference.
    EXPECT_NE(kOpcodeHandlerTable[opcode](context), 0);
    EXPECT_EQ(context.top, 1);
    return stack[0];
}

// Runs one operator through the dispatch loop and through its handler and compares the two. The
// operands are given bottom first, so the last one is the right operand.
void ExpectLikeHandler(uint16_t op, const std::vector<const Operand*>& operands) {
    Words code;
    std::vector<Value> values;
    std::string what = "op" + std::to_string(op);
    for (const Operand* operand : operands) {
        code.insert(code.end(), operand->push.begin(), operand->push.end());
        values.push_back(operand->value);
        what += std::string(" ") + operand->what;
    }
    code.push_back(op);
    Character self;
    CodeRunner runner;
    const BlockRun run = runner.Run(code, &self);
    // A failed ASSERT leaves only this helper, so the callers' loops go on with the next
    // combination.
    ASSERT_TRUE(run.ok) << what;
    ASSERT_EQ(run.stack.size(), 1u) << what;
    EXPECT_TRUE(Same(run.stack[0], HandlerResult(op, values))) << what;
}

}  // namespace

// Covers 4 operators over 12 x 12 operands, 576 runs. Among them are division by zero and
// INT32_MIN by -1, whose quotient does not fit in 32 bits.
TEST(InlineOperators, LogicAndDivisionMatchTheirHandlers) {
    const std::vector<Operand> operands = Operands();
    for (const uint16_t op : {scFUNC_LAND, scFUNC_LOR, scFUNC_MOD, scFUNC_DIV})
        for (const Operand& a : operands)
            for (const Operand& b : operands) ExpectLikeHandler(op, {&a, &b});
}

// Every operand takes each of the three places, 8 x 12 x 12 x 12 = 13824 runs, so bounds in the
// wrong order and bounds of mixed types are included.
TEST(InlineOperators, IntervalsMatchTheirHandlers) {
    const std::vector<Operand> operands = Operands();
    const uint16_t intervals[] = {scFUNC_EQ_OO,    scFUNC_EQ_OC,    scFUNC_EQ_CO,    scFUNC_EQ_CC,
                                  scFUNC_NOTEQ_OO, scFUNC_NOTEQ_OC, scFUNC_NOTEQ_CO, scFUNC_NOTEQ_CC};
    for (const uint16_t op : intervals)
        for (const Operand& x : operands)
            for (const Operand& lo : operands)
                for (const Operand& hi : operands) ExpectLikeHandler(op, {&x, &lo, &hi});
}

// The ends themselves, where open and closed differ.
TEST(InlineOperators, IntervalEnds) {
    // The field inside holds the expected answer of the operator. For the NOTEQ forms true
    // therefore means that x lies outside the interval.
    struct Case {
        uint16_t op;
        int32_t x;
        bool inside;
    };
    // The interval runs from 5 to 9. The first letter of the suffix governs the low end and the
    // second the high end: OC refuses 5 and accepts 9. NOTEQ_OO is true at 9, because an open end
    // does not contain it.
    const Case cases[] = {
        {scFUNC_EQ_OO, 5, false}, {scFUNC_EQ_OO, 9, false}, {scFUNC_EQ_OO, 7, true},
        {scFUNC_EQ_CO, 5, true},  {scFUNC_EQ_CO, 9, false}, {scFUNC_EQ_OC, 5, false},
        {scFUNC_EQ_OC, 9, true},  {scFUNC_EQ_CC, 5, true},  {scFUNC_EQ_CC, 9, true},
        {scFUNC_NOTEQ_CC, 9, false}, {scFUNC_NOTEQ_OO, 9, true}, {scFUNC_NOTEQ_CO, 4, true},
    };
    for (const Case& c : cases) {
        Character self;
        CodeRunner runner;
        const BlockRun run = runner.Run(Code({Int(c.x), Int(5), Int(9), Op(c.op)}), &self);
        ASSERT_TRUE(run.ok);
        ASSERT_EQ(run.stack.size(), 1u);
        EXPECT_TRUE(Matches(run.stack[0], IsInt(c.inside ? 1 : 0))) << "op" << c.op << " x " << c.x;
    }
}
