// expression_bench.cpp -- compile time of expression lines, ordinary and deeply nested.
// The nested lines show whether time grows linearly with their nesting (the argument).
#include "converter/CodeEmitter.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/StringTable.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Compiles `line` once per iteration with the trace going to a scratch file.
void CompileRepeatedly(benchmark::State& state, const std::string& line) {
    BuildKeywordMaps();
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    FILE* scratch = std::tmpfile();
    if (scratch) dup2(fileno(scratch), fileno(stdout));
    const std::vector<ScriptToken> tokens = TokenizeExpression(line);
    for (auto _ : state) {
        TokenCursor cursor(tokens);
        BeginBlock();
        benchmark::DoNotOptimize(CompileLogicalOr(cursor));
        std::rewind(stdout);
    }
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, fileno(stdout)), close(saved);
    if (scratch) std::fclose(scratch);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tokens.size()));
    FreeKeywordMaps();
}

void BM_OrdinaryTrigger(benchmark::State& state) {
    CompileRepeatedly(state, "TIME = [10, 20] && VAR(3) := VAR(3) + 1 && P2BODYDIST X < 40 && HELPER(5), VAR(2) = 1");
}
BENCHMARK(BM_OrdinaryTrigger);

void BM_NestedVarIndex(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CompileRepeatedly(state, Repeat("VAR(", n) + "1" + Repeat(")", n) + " = 1");
}
BENCHMARK(BM_NestedVarIndex)->Arg(15)->Arg(30)->Arg(60);

void BM_NestedIntervalFallback(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CompileRepeatedly(state, "TIME" + Repeat(" = (TIME", n) + Repeat(")", n));
}
BENCHMARK(BM_NestedIntervalFallback)->Arg(15)->Arg(30)->Arg(60);

}  // namespace
