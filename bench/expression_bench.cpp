// expression_bench.cpp -- compile time of expression lines, ordinary and deeply nested.
// The nested lines show whether time grows linearly with their nesting (the argument).
// The compiler prints its trace as it compiles; that printing is part of its work, but
// the trace goes to a stream that discards it, so no output I/O is measured.
#include "converter/CodeEmitter.h"
#include "converter/ExpressionCompiler.h"
#include "converter/KeywordMaps.h"
#include "converter/StringTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

#if defined(__GLIBC__)
// A stream whose writes go nowhere (nothing reaches a file or the system).
FILE* OpenDiscardingStream() {
    cookie_io_functions_t functions{};
    functions.write = [](void*, const char*, size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
    return fopencookie(nullptr, "w", functions);
}
#else
FILE* OpenDiscardingStream() { return std::fopen("/dev/null", "w"); }
#endif

// Compiles `line` once per iteration, the trace going to a discarding stream put in
// place of standard output for the loop (the C library's stdout is a variable).
void CompileRepeatedly(benchmark::State& state, const std::string& line) {
    BuildKeywordMaps();
    const std::vector<ScriptToken> tokens = TokenizeExpression(line);
    FILE* sink = OpenDiscardingStream();
    if (!sink) return state.SkipWithError("no stream to discard the trace");
    std::setvbuf(sink, nullptr, _IOFBF, 1 << 16);
    std::fflush(stdout);
    FILE* const saved = stdout;
    stdout = sink;
    for (auto _ : state) {
        TokenCursor cursor(tokens);
        BeginBlock();
        benchmark::DoNotOptimize(CompileLogicalOr(cursor));
    }
    stdout = saved;
    std::fclose(sink);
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
