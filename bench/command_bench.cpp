// Command recognition per tick for a typical command file: 40 commands (specials,
// supers, dashes, button combinations, two charges and holds) against the 300-frame
// history of random input, one new frame each tick.
#include "engine/actors/commands/CommandFile.h"
#include "engine/platform/input/InputManager.h"
#include "tests/actors/commands/CommandTestUtil.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kElements[] = {
    "~D, DF, F, x", "~D, DF, F, y", "~D, DF, F, z", "~D, DB, B, a", "~D, DB, B, b",
    "~D, DB, B, c", "~F, D, DF, x", "~F, D, DF, y", "~B, D, DB, a", "~B, D, DB, b",
    "~D, DF, F, D, DF, F, x", "~D, DF, F, D, DF, F, y", "~D, DB, B, D, DB, B, a",
    "~D, DF, F, DF, D, DB, B, x", "~30$B, F, x", "~30$D, U, a", "F, F", "B, B",
    "x+y", "a+b", "x+a", "y+b", "z+c", "/$F, x", "/$B, a", "D, D", "x, x", ">~F, >F, a",
    "/F", "/B", "/U", "/D", "x", "y", "z", "a", "b", "c", "s", "/DF",
};
static_assert(sizeof kElements / sizeof kElements[0] == 40, "a typical file of 40 commands");

std::unique_ptr<CommandFile> TypicalCommands() {
    std::string text = "[Defaults]\ncommand.time = 15\ncommand.buffer.time = 1\n";
    int n = 0;
    for (const char* elements : kElements) {
        const std::string name = "c" + std::to_string(n++);
        text += CommandBlock(name, elements, n % 7 == 0 ? "time = 30\n" : "");
    }
    return CommandsFromText(text);
}

// Random presses of directions and buttons, each held for a few frames.
class RandomInput : public InputDevice {
public:
    uint32_t Read(int) override {
        if (hold_-- <= 0) {
            state_ = (random_() & 0xF) & ~(random_() & 0x5);  // never up with down mostly
            state_ |= (random_() & 0x3F0) & (random_() & 0x3F0);
            hold_ = static_cast<int>(random_() % 4);
        }
        return state_;
    }
    bool IsLocal() const override { return true; }

private:
    std::mt19937 random_{20240611u};
    uint32_t state_ = 0;
    int hold_ = 0;
};

void BM_MatchCommands(benchmark::State& state) {
    ResetInputManager();
    InputManager& input = GetInputManager();
    input.SetInputDevice(0, std::make_unique<RandomInput>());
    for (int frame = 0; frame < InputManager::kHistoryLength; ++frame) input.Poll();
    auto commands = TypicalCommands();
    size_t active = 0;
    for (auto _ : state) {
        input.Poll();  // a new frame each tick, as in a match
        commands->MatchCommands(1);
        active += commands->activeNames.size();
    }
    benchmark::DoNotOptimize(active);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchCommands);

}  // namespace
