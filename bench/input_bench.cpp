// History reads as command recognition makes them: 40 commands of 8 steps, each step
// looking back over the whole 300-frame history of one of the two players.
#include "engine/platform/input/InputManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HistoryWindow(benchmark::State& state) {
    InputManager& manager = GetInputManager();
    for (int frame = 0; frame < InputManager::kHistoryLength; ++frame) manager.Poll();
    manager.State(1).facing = -1;
    manager.Poll();
    for (auto _ : state) {
        uint32_t seen = 0;
        for (int command = 0; command < 40; ++command) {
            for (int step = 0; step < 8; ++step) {
                for (int n = 0; n < InputManager::kHistoryLength; ++n) {
                    seen |= manager.Held(command & 1, n) | manager.Pressed(command & 1, n) |
                            manager.Released(command & 1, n);
                }
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * 40 * 8 * InputManager::kHistoryLength * 3);
}
BENCHMARK(BM_HistoryWindow);

}  // namespace
