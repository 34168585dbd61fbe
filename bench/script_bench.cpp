// Script machine speed: one arithmetic block, and one tick of a large state -1.
#include "bench/support/AllocationCount.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/script/CompiledScript.h"
#include "engine/script/ScriptContext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// An image without strings whose states section is `states` (records and end words).
std::string BuildImage(const std::vector<uint16_t>& states) {
    std::vector<uint16_t> words = {kEndWord, kEndWord};  // empty info and constants
    words.insert(words.end(), states.begin(), states.end());
    words.push_back(kEndWord);
    std::string image(kScriptMagic, kScriptMagicSize);
    // The stored length is 16 plus two bytes per word, the three end words included: 5 words of
    // states make 8 words, so 32.
    const uint32_t length = static_cast<uint32_t>(16 + 2 * words.size());
    // Low byte first: a length of 32 is written as 20 00 00 00.
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<char>(length >> (8 * i)));
    // The explicit count of 4 is needed because a plain C string would end at the first zero byte.
    image += std::string("\0\0\xaa\xaa", 4);
    for (uint16_t w : words) {
        image.push_back(static_cast<char>(w & 0xFF));
        image.push_back(static_cast<char>(w >> 8));
    }
    return image;
}

// Braces reject narrowing, so callers must cast computed words to uint16_t.
void Append(std::vector<uint16_t>& out, std::initializer_list<uint16_t> words) { out.insert(out.end(), words); }

// A block whose code is `code`.
void AppendBlock(std::vector<uint16_t>& out, uint16_t id, const std::vector<uint16_t>& code) {
    // The size word counts the id and the code but not itself: three words of code store 4.
    out.push_back(static_cast<uint16_t>(code.size() + 1));
    out.push_back(id);
    out.insert(out.end(), code.begin(), code.end());
}

// Does nothing with the context and returns 1, so the measured tick holds no controller work of
// its own.
int CountingHandler(ScriptContext&) { return 1; }

void BM_ArithmeticBlock(benchmark::State& state) {
    // 100 opcodes: 1, then 16 times ((x + n) * 3 - 5) with integer literals, then three
    // zeros pushed.
    std::vector<uint16_t> code = {scFUNC_PUSH_INT_ONE};
    int opcodes = 1;
    // Each pass adds nine words but six opcodes, as the three literals are operands. The count
    // goes 1, 7, 13 up to 97, where another six would pass 100.
    while (opcodes + 6 <= 100) {
        Append(code, {scFUNC_PUSH_INT16, static_cast<uint16_t>(opcodes), scFUNC_ADD,
                      scFUNC_PUSH_INT16, 3, scFUNC_MUL, scFUNC_PUSH_INT16, 5, scFUNC_SUB});
        opcodes += 6;
    }
    while (opcodes < 100) {
        Append(code, {scFUNC_PUSH_INT_ZERO});
        ++opcodes;
    }
    std::vector<uint16_t> states = {kRecordStatedef, 0, 0};
    AppendBlock(states, scSTATEDEF_CTRL, code);
    states.push_back(kEndWord);
    const std::string image = BuildImage(states);
    CompiledScript script;
    if (!script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size())) {
        state.SkipWithError("image did not load");
        return;
    }
    Value stack[256];
    ScriptContext context;
    // The context points into the script here and at its string pool below, so the script must
    // outlive it.
    context.code = script.code;
    context.strings = &script.stringPool;
    context.stack = stack;
    context.stackCapacity = 256;
    const uint32_t at = static_cast<uint32_t>(script.states.FindStatedef(0));
    for (auto _ : state) {
        // Set back before each run so that every iteration executes the same block from its start.
        context.cur = at;
        benchmark::DoNotOptimize(context.RunBlock());
    }
    // The rate is opcodes per second and the inversion makes it seconds per opcode: 100 opcodes in
    // 2 microseconds show as 20n.
    state.counters["ns/opcode"] = benchmark::Counter(static_cast<double>(state.iterations()) * opcodes,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArithmeticBlock);

void BM_StateMinusOneTick(benchmark::State& state) {
    // 200 controllers with 2 to 4 triggers; most fail in their first line.
    std::vector<uint16_t> states = {kRecordState, 0xFFFF, 0xFFFF};
    for (int i = 0; i < 200; ++i) {
        states.push_back(scCTRL_VARSET);
        // Multiples of 10 push 3 and pass triggerall, which is 20 of the 200. Others with i % 7 ==
        // 3 push 4 instead, so i = 17 compares 4 with 3 and fails.
        const bool holds = i % 10 == 0;
        // triggerall = (i mod 7) = 3 (false for most), trigger1 = 1 < 2, trigger1 = 5 > 4
        AppendBlock(states, kLineTypeTriggerAll,
                    {scFUNC_PUSH_INT16, static_cast<uint16_t>(holds ? 3 : i % 7 == 3 ? 4 : i % 7), scFUNC_PUSH_INT16, 3, scFUNC_EQ});
        AppendBlock(states, TriggerLineType(1), {scFUNC_PUSH_INT_ONE, scFUNC_PUSH_INT16, 2, scFUNC_LT});
        if (i % 3) AppendBlock(states, TriggerLineType(1), {scFUNC_PUSH_INT16, 5, scFUNC_PUSH_INT16, 4, scFUNC_GT});
        // This trigger2 is false, and it falls on odd i only, where triggerall has already failed.
        if (i % 4 == 1) AppendBlock(states, TriggerLineType(2), {scFUNC_PUSH_INT_ZERO});
        AppendBlock(states, scPARAM_VALUE, {scFUNC_PUSH_INT16, static_cast<uint16_t>(i)});
        AppendBlock(states, scPARAM_V, {scFUNC_PUSH_INT_ONE});
        states.push_back(kEndWord);
    }
    // The end word above closes one controller; this one closes the list of them.
    states.push_back(kEndWord);
    const std::string image = BuildImage(states);
    CompiledScript script;
    if (!script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size())) {
        state.SkipWithError("image did not load");
        return;
    }
    StateControllerTable table;
    // Fills every slot, so whichever controller code the image names finds a handler.
    for (auto& handler : table.handlers) handler = CountingHandler;
    Character self;
    Value stack[256];
    self.context.stack = stack;
    self.context.stackCapacity = 256;
    self.context.controllers = &table;
    script.RunStateControllers(self.context, -1);  // first run: the parameter map grows
    // Taken after the warm-up run, so the growth of the parameter map is not counted.
    const uint64_t before = AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(script.RunStateControllers(self.context, -1));
    state.counters["allocs/tick"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StateMinusOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
