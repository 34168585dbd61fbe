// Key tree insertion: N sibling keys under one section, so the cost per key shows whether
// finding a child depends on how many siblings it has (it should not).
#include "engine/match/elements/KeyTreeNode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_KeyTreeInsertSiblings(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(keys));
    for (int i = 0; i < keys; ++i) lines.push_back("p" + std::to_string(i) + ".spr = 1, 2");
    for (auto _ : state) {
        KeyTreeNode root;
        for (const std::string& line : lines) KeyTreeNode::InsertLine(&root, line);
        benchmark::DoNotOptimize(root.children.size());
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_KeyTreeInsertSiblings)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
