// ScriptTestUtil.h -- running hand-assembled code on the script machine in tests.
#pragma once

#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "engine/actors/characters/Character.h"
#include "engine/script/CompiledScript.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/Value.h"
#include "tests/support/ScriptImageBuilder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Code words built from pieces: Code({Int(5), Int(2), {scFUNC_ADD}}).
using Words = std::vector<uint16_t>;

inline Words Int(int32_t v) {
    uint16_t out[3];
    const int n = EncodeIntLiteral(v, out);
    return Words(out, out + n);
}
inline Words Flt(float f) {
    const uint32_t bits = FloatBits(f);
    return {scFUNC_PUSH_FLOAT, static_cast<uint16_t>(bits & 0xFFFF), static_cast<uint16_t>(bits >> 16)};
}
inline Words Str(uint16_t index) { return {scFUNC_PUSH_STRING, index}; }
inline Words Omit() { return {scFUNC_PUSH_OMITTED}; }
inline Words NoneV() { return {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT_ZERO, scFUNC_DIV}; }  // 1 / 0
inline Words Op(uint16_t opcode) { return {opcode}; }
// A full 32-bit integer literal, whatever its size.
inline Words Int32(int32_t v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    return {scFUNC_PUSH_INT32, static_cast<uint16_t>(bits & 0xFFFF), static_cast<uint16_t>(bits >> 16)};
}

// One operand of an operator table: how a block pushes it, and the value itself.
struct Operand {
    const char* what;
    Words push;
    Value value;
};
inline Words Code(std::initializer_list<Words> parts) {
    Words all;
    for (const Words& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A loaded image whose statedef 0 holds one block of the given code.
struct LoadedScript {
    std::string image;
    CompiledScript script;

    bool Load(const DecodedScript& decoded) {
        image = BuildScriptImage(decoded);
        return script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size()) != nullptr;
    }
};

// Runs `code` as one block on a context with a 256-value stack.
struct BlockRun {
    bool ok = false;
    std::vector<Value> stack;  // what the block left, bottom first
};

class CodeRunner {
public:
    explicit CodeRunner(std::vector<std::string> strings = {"abc", "10", "0", "x", "12abc", "1", "1.5"}) : strings_(std::move(strings)) {}

    BlockRun Run(const Words& code, Character* self = nullptr) {
        DecodedScript decoded;
        decoded.strings = strings_;
        decoded.records.push_back(StatedefRecord(0, {Block(768, code)}));
        loaded_ = std::make_unique<LoadedScript>();
        BlockRun run;
        if (!loaded_->Load(decoded)) {
            ADD_FAILURE() << "image did not load";
            return run;
        }
        context_ = std::make_unique<ScriptContext>();
        context_->code = loaded_->script.code;
        context_->strings = &loaded_->script.stringPool;
        context_->stack = stack_;
        context_->stackCapacity = 256;
        context_->self = self;
        context_->cur = static_cast<uint32_t>(loaded_->script.states.FindStatedef(0));
        run.ok = context_->RunBlock();
        for (int i = 0; i < context_->top; ++i) run.stack.push_back(stack_[i]);
        return run;
    }

    ScriptContext& Context() { return *context_; }

private:
    std::vector<std::string> strings_;
    std::unique_ptr<LoadedScript> loaded_;
    std::unique_ptr<ScriptContext> context_;
    Value stack_[256];
};

// Expected result of an expression.
struct Expect {
    ValueType type;
    double number = 0;
    std::string text;
};
inline Expect IsNone() { return {ValueType::None, 0, {}}; }
inline Expect IsInt(int64_t v) { return {ValueType::Int, static_cast<double>(v), {}}; }
inline Expect IsFloat(double v) { return {ValueType::Float, v, {}}; }
inline Expect IsText(std::string t) { return {ValueType::String, 0, std::move(t)}; }
inline Expect IsOmitted() { return {ValueType::Omitted, 0, {}}; }

inline ::testing::AssertionResult Matches(const Value& v, const Expect& e) {
    if (v.Type() != e.type)
        return ::testing::AssertionFailure() << "type " << int(v.Type()) << ", expected " << int(e.type);
    if (e.type == ValueType::Int && v.IntPayload() != static_cast<int32_t>(e.number))
        return ::testing::AssertionFailure() << "int " << v.IntPayload() << ", expected " << e.number;
    if (e.type == ValueType::Float && static_cast<double>(v.FloatPayload()) != static_cast<double>(static_cast<float>(e.number)))
        return ::testing::AssertionFailure() << "float " << v.FloatPayload() << ", expected " << static_cast<float>(e.number);
    if (e.type == ValueType::String && std::string(v.Text()) != e.text)
        return ::testing::AssertionFailure() << "text \"" << std::string(v.Text()) << "\", expected \"" << e.text << "\"";
    return ::testing::AssertionSuccess();
}

// One row of an opcode table: a block and the single value it must leave.
struct OpCase {
    const char* what;
    Words code;
    Expect result;
};

// Runs every row on a fresh context with an acting character (string literals need one)
// and checks the one value left on the stack.
inline void RunTable(const std::vector<OpCase>& cases) {
    for (const OpCase& c : cases) {
        CodeRunner runner;
        Character self;
        const BlockRun run = runner.Run(c.code, &self);
        ASSERT_TRUE(run.ok) << c.what;
        ASSERT_EQ(run.stack.size(), 1u) << c.what;
        EXPECT_TRUE(Matches(run.stack[0], c.result)) << c.what;
    }
}
